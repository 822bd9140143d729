// The main window clicked offscreen: its initial state, Open of a real MIDI
// file through midinote, moving tracks, Convert, Quit and closing.

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>

#include "qt_preferences.h"
#include "roll_view.h"
#include "test_window.h"
#include "track_list.h"

namespace fs = std::filesystem;

class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<tonkari::QtPreferences> store_;  // a test's settings file, outliving its windows
  std::unique_ptr<TestWindow> t_;

  const MainWindowWidgets& w() const { return t_->window.widgets(); }

  static QStringList Entries(const QListWidget* list) {
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->item(i)->text();
    return entries;
  }

  // Usable by the user: enabled itself and inside enabled frames.
  static bool Usable(const QWidget* widget) { return widget->isEnabled(); }

  // The window shown with a client area of `size`.
  void ShowAt(const QSize& size) {
    t_->window.show();
    t_->window.resize(size);
    QApplication::processEvents();
    QCOMPARE(t_->window.size(), size);
  }

  // No visible control lies partly outside the window.
  void VerifyAllInView() {
    const QRect window = t_->window.rect();
    for (const QWidget* widget : t_->window.findChildren<QWidget*>()) {
      if (!widget->isVisible() || widget->objectName().isEmpty() || widget->window() != &t_->window) continue;
      const QRect box(widget->mapTo(&t_->window, QPoint(0, 0)), widget->size());
      QVERIFY2(window.contains(box), qPrintable(widget->objectName()));
    }
  }

  // The text a tooltip shows: Qt renders one that looks like markup.
  static QString Shown(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
  }

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    fs::create_directory(fs::path(folder_->path().toStdString()) / "bin");
    fs::copy_file(MIDINOTE_PATH, fs::path(folder_->path().toStdString()) / "bin" / "midinote");
    t_ = std::make_unique<TestWindow>(folder_->path().toStdString());
  }
  void cleanup() {
    t_.reset();
    store_.reset();
    folder_.reset();
  }

  void initialState() {
    QCOMPARE(t_->window.windowTitle(), QString("Tonkari MIDI Converter v3.2"));
    // Only File (Open, Quit), About, the option frames and the player button can be used.
    QVERIFY(w().mnu_file->menuAction()->isEnabled());
    QVERIFY(w().mnuOpen->isEnabled());
    QVERIFY(w().mnuQuit->isEnabled());
    QVERIFY(!w().mnuSave->isEnabled());
    QVERIFY(w().mnuAbout->isEnabled());
    for (QWidget* usable : std::initializer_list<QWidget*>{w().modeOptions[0], w().modeOptions[3], w().formatOptions[0], w().formatOptions[1], w().cmdplayer})
      QVERIFY2(Usable(usable), qPrintable(usable->objectName()));
    for (QWidget* off : std::initializer_list<QWidget*>{w().cmdAdd, w().cmddel, w().cmdconvert, w().txtduree, w().txtoct,
                                                        w().txtfrom, w().txtto})
      QVERIFY2(!Usable(off), qPrintable(off->objectName()));

    QCOMPARE(w().txttempo1->text(), QString("0"));
    QCOMPARE(w().txttempo2->text(), QString("0"));
    QCOMPARE(w().txtduree->text(), QString("3.0"));
    QCOMPARE(w().txtoct->text(), QString("2"));
    QCOMPARE(w().txtfrom->text(), QString());
    QCOMPARE(w().txtto->text(), QString());
    QCOMPARE(w().txtlose->text(), QString("0"));
    QCOMPARE(w().txtsize->text(), QString("0 octet"));
    QVERIFY(w().modeOptions[0]->isChecked() && !w().modeOptions[1]->isChecked());
    QVERIFY(w().formatOptions[0]->isChecked() && !w().formatOptions[1]->isChecked());
    QVERIFY(w().txttempo1->isReadOnly() && w().txttempo2->isReadOnly() && w().txtsize->isReadOnly());
    QVERIFY(!w().txtduree->isReadOnly() && !w().txtoct->isReadOnly());
    QCOMPARE(w().txtduree->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(w().txtsize->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QVERIFY(w().txtlose->font().bold());
    QVERIFY(w().lblprogress->isHidden() && w().ProgressBar->isHidden());
    QCOMPARE(w().lsttracks->count() + w().lsttracks2->count(), 0);
  }

  void editsAndOptionsReachTheModel() {
    // An option button takes clicks on its circle and caption only.
    const auto clickOption = [](QRadioButton* option) {
      QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(option->height() / 2, option->height() / 2));
    };
    clickOption(w().formatOptions[1]);
    clickOption(w().modeOptions[2]);
    QVERIFY(t_->form.opt_c.checked && !t_->form.opt_asm.checked);
    QVERIFY(t_->form.opt3.checked && !t_->form.opt1.checked);
    t_->form.Frame1.enabled = true;
    t_->window.refresh();
    w().txtduree->selectAll();
    QTest::keyClicks(w().txtduree, "1.5");
    QCOMPARE(t_->form.txtduree.caption, std::string("1.5"));
    QTest::keyClicks(w().txtfrom, "12.5");
    QTest::keyClicks(w().txtto, "30");
    QCOMPARE(t_->form.txtfrom.caption, std::string("12.5"));
    QCOMPARE(t_->form.txtto.caption, std::string("30"));
  }

  void openMoveAndConvertARealFile() {
    t_->open(TONKARI_MIDI_DIR "/test-2-tracks-type-1.mid");
    QVERIFY(t_->host.messages.empty());
    QCOMPARE(t_->window.windowTitle(), QString("Tonkari MIDI Converter (test-2-tracks-type-1)"));
    QCOMPARE(Entries(w().lsttracks), QStringList({"1", "2"}));
    QVERIFY(Usable(w().cmdAdd) && Usable(w().txtduree));
    QVERIFY(!Usable(w().cmddel) && !Usable(w().cmdconvert));

    // The melody track (2) comes selected, and says so; ">" with nothing
    // selected only tells the user.
    QCOMPARE(w().lsttracks->selectedItems().size(), 1);
    QCOMPARE(w().lsttracks->selectedItems()[0]->text(), QString("2"));
    QVERIFY(Shown(w().lsttracks->item(1)->toolTip()).startsWith("Melody track"));
    w().lsttracks->clearSelection();
    QTest::mouseClick(w().cmdAdd, Qt::LeftButton);
    QCOMPARE(t_->host.messages.size(), size_t(1));
    QCOMPARE(t_->host.messages[0].title, std::string("No item selected"));
    QCOMPARE(Entries(w().lsttracks), QStringList({"1", "2"}));

    // Track 2 by ">", track 1 by a double click: both in sorted order.
    TestWindow::clickEntry(w().lsttracks, 1);
    QTest::mouseClick(w().cmdAdd, Qt::LeftButton);
    QCOMPARE(Entries(w().lsttracks2), QStringList({"2"}));
    QVERIFY(Usable(w().cmddel) && Usable(w().cmdconvert));
    TestWindow::clickEntry(w().lsttracks, 0, true);
    QCOMPARE(Entries(w().lsttracks), QStringList());
    QCOMPARE(Entries(w().lsttracks2), QStringList({"1", "2"}));
    QVERIFY(!Usable(w().cmdAdd));
    QVERIFY(w().lsttracks2->selectedItems().isEmpty());

    // A double click moves the entry under the pointer back; "Delete" the other.
    TestWindow::clickEntry(w().lsttracks2, 1, true);
    QCOMPARE(Entries(w().lsttracks), QStringList({"2"}));
    TestWindow::clickEntry(w().lsttracks2, 0);
    QTest::mouseClick(w().cmddel, Qt::LeftButton);
    QCOMPARE(Entries(w().lsttracks), QStringList({"1", "2"}));
    QVERIFY(!Usable(w().cmddel) && !Usable(w().cmdconvert));
    QCOMPARE(t_->host.messages.size(), size_t(1));

    // Convert both tracks. With every yield processed, the window shows the
    // model's progress at each of them, with the commands locked meanwhile.
    t_->chooseAllTracks();
    t_->host.yieldInterval = std::chrono::milliseconds(0);
    int progressShown = 0;
    t_->host.onYield = [&] {
      const tonkari::ProgressBar& bar = t_->form.progressBar;
      QCOMPARE(w().ProgressBar->isVisible(), bar.visible);
      QCOMPARE(w().lblprogress->isVisible(), t_->form.lblprogress.visible);
      // The progress stands in the place of Convert and the player button.
      const bool busy = bar.visible || t_->form.lblprogress.visible;
      QCOMPARE(w().cmdconvert->isVisible() || w().cmdplayer->isVisible(), !busy);
      if (bar.visible) {
        QCOMPARE(w().ProgressBar->value(), bar.value);
        QCOMPARE(w().lblprogress->text(), QString::fromStdString(t_->form.lblprogress.caption));
        ++progressShown;
      }
      QVERIFY(!w().cmdconvert->isEnabled() && !w().Frame4->isEnabled() && !w().Frame1->isEnabled());
      QVERIFY(!w().mnu_file->menuAction()->isEnabled() && !w().mnuAbout->isEnabled());
    };
    QTest::mouseClick(w().cmdconvert, Qt::LeftButton);
    t_->host.onYield = nullptr;
    QVERIFY(progressShown > 0);
    QVERIFY(t_->host.messages.size() == 1);
    QCOMPARE(w().txttempo1->text(), QString("120"));
    QCOMPARE(w().txttempo2->text(), QString("120"));
    QCOMPARE(w().txtlose->text(), QString::fromStdString(t_->form.txtlose.caption));
    QVERIFY(t_->form.txtheard.caption != "0 of 0");
    QCOMPARE(w().txtheard->text(), QString::fromStdString(t_->form.txtheard.caption));
    QCOMPARE(Shown(w().txtsize->toolTip()), QString::fromStdString(t_->form.txtsize.help));  // no warning
    QVERIFY(!t_->form.List3.empty());
    QCOMPARE(w().txtsize->text(), QString("%1 octets").arg(2 * t_->form.List3.size() + 1));
    QVERIFY(w().ProgressBar->isHidden() && w().lblprogress->isHidden());
    QVERIFY(w().cmdconvert->isVisible() && w().cmdplayer->isVisible());
    QVERIFY(w().mnuSave->isEnabled() && Usable(w().cmdconvert) && Usable(w().modeOptions[1]) && Usable(w().txtduree));
    QCOMPARE(t_->host.started.size(), size_t(1));
    QVERIFY(QString::fromStdString(t_->host.started[0]).startsWith("notepad.exe "));
    QVERIFY(QString::fromStdString(t_->host.started[0]).endsWith("/bin/shown/test-2-tracks-type-1.asm"));
    QVERIFY(w().lbllimit->isHidden() && w().lblfit->isHidden());

    // Names beyond the player's octaves: the warning stands in the window,
    // with the advice; Fit takes it away and says what it chose.
    w().txtoct->selectAll();
    QTest::keyClicks(w().txtoct, "8");
    QTest::mouseClick(w().cmdconvert, Qt::LeftButton);
    QVERIFY(w().lbllimit->isVisible());
    QVERIFY(w().lbllimit->text().contains("notes.h does not define"));
    QVERIFY(w().lbllimit->text().endsWith("Press Fit to choose settings that fit."));
    QTest::mouseClick(w().cmdfit, Qt::LeftButton);
    QVERIFY(w().lbllimit->isHidden());
    QVERIFY(w().lblfit->isVisible());
    QVERIFY(w().lblfit->text().startsWith("Fit: "));
    // The shift nearest to 8 that names every note (the highest is c#5).
    QCOMPARE(w().txtoct->text(), QString("5"));
  }

  void theRollShowsTheChannelAndThePreviewPlays() {
    t_->open(TONKARI_MIDI_DIR "/test-c-major-scale.mid");
    // The entry stays the track number; its details stand beside it.
    QCOMPARE(w().lsttracks->item(0)->text(), QString("1"));
    QVERIFY2(w().lsttracks->item(0)->toolTip().contains("8 notes, c4"), qPrintable(w().lsttracks->item(0)->toolTip()));
    t_->chooseAllTracks();
    // Before Convert the roll holds the chosen notes alone.
    QCOMPARE(t_->form.roll.notes.size(), size_t(8));
    QVERIFY(t_->form.roll.channel.runs.empty());
    QVERIFY(!w().cmdplay->isEnabled() && w().cmdplayoriginal->isEnabled());
    QTest::mouseClick(w().cmdconvert, Qt::LeftButton);
    QVERIFY(!t_->form.roll.channel.runs.empty());
    QVERIFY(w().cmdplay->isEnabled() && !w().cmdstop->isEnabled());

    QTest::mouseClick(w().cmdplay, Qt::LeftButton);
    QVERIFY(t_->preview->playing() && w().cmdstop->isEnabled());
    // The channel lasts as long as its steps at 360 / tempo ms.
    QCOMPARE(qRound(t_->preview->playedSeconds() * 1000), qRound(t_->form.roll.channel.end));
    QTest::mouseClick(w().cmdstop, Qt::LeftButton);
    QVERIFY(!t_->preview->playing() && !w().cmdstop->isEnabled());

    QTest::mouseClick(w().cmdplayoriginal, Qt::LeftButton);
    QVERIFY(t_->preview->playing());
    t_->preview->end();
    QTRY_VERIFY(!w().cmdstop->isEnabled());
    QVERIFY(t_->host.messages.size() == 0);
  }

  void changedSettingsShowAHintUntilTheNextConvert() {
    t_->open(TONKARI_MIDI_DIR "/test-c-major-scale.mid");
    t_->chooseAllTracks();
    QTest::mouseClick(w().cmdconvert, Qt::LeftButton);
    QVERIFY(w().lblsettings->isHidden());
    QCOMPARE(t_->form.roll.notes.at(0).pitch, 84);  // c4 with 2 octaves added
    w().txtoct->selectAll();
    QTest::keyClicks(w().txtoct, "4");
    QVERIFY(!w().lblsettings->isHidden());
    QCOMPARE(w().lblsettings->text(), QString("Settings changed: press Convert to update"));
    QCOMPARE(t_->form.roll.notes.at(0).pitch, 84);  // still what was converted
    QTest::mouseClick(w().cmdconvert, Qt::LeftButton);
    QVERIFY(w().lblsettings->isHidden());
    QCOMPARE(t_->form.roll.notes.at(0).pitch, 108);
  }

  // What the roll shows on the screen now, painted as the window system
  // asked for it (scrolled parts copied, exposed parts painted).
  QImage OnScreen(RollView* roll) {
    QApplication::processEvents();
    const QPoint at = roll->viewport()->mapTo(&t_->window, QPoint(0, 0));
    const QPixmap screen = t_->window.screen()->grabWindow(t_->window.winId());
    const qreal ratio = screen.devicePixelRatio();
    return screen.toImage().copy(QRect(at * ratio, roll->viewport()->size() * ratio));
  }

  void theRollKeepsItsLabelsWhileScrolling() {
    t_->open(TONKARI_MIDI_DIR "/music21-k525MIDIMvt1.mid");
    t_->chooseAllTracks();
    t_->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t_->window));
    RollView* roll = w().roll;
    const QImage atStart = OnScreen(roll);
    QCOMPARE(atStart, roll->viewport()->grab().toImage());
    const QFontMetrics font(roll->viewport()->font());
    const int strip = font.horizontalAdvance(QStringLiteral("c-1")) + 12;  // the pitch labels' strip
    for (int notches = 1; notches <= 6; ++notches) {
      QWheelEvent wheel(QPointF(200, 60), roll->viewport()->mapToGlobal(QPointF(200, 60)), QPoint(), QPoint(0, -120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
      QApplication::sendEvent(roll->viewport(), &wheel);
      QCOMPARE(roll->scrolled(), 120 * notches);
      // What the screen shows is the whole view painted afresh: no label
      // scrolled away, repeated or cut; and the pitch labels stay put.
      const QImage now = OnScreen(roll);
      QCOMPARE(now, roll->viewport()->grab().toImage());
      const QRect labels(0, 0, strip, now.height() - font.height() - 8);
      QCOMPARE(now.copy(labels), atStart.copy(labels));
    }
  }

  // Columns of the roll that show the position line from top to bottom of its plot.
  static int PositionColumns(RollView* roll) {
    const QImage image = roll->viewport()->grab().toImage();
    const tonkari::Rgb red = tonkari::ColourOf(tonkari::Ink::Position);
    int columns = 0;
    for (int x = 0; x < image.width(); ++x) {
      int reds = 0;
      for (int y = 0; y < image.height(); ++y) reds += image.pixelColor(x, y) == QColor(red.red, red.green, red.blue);
      columns += reds > image.height() / 2;
    }
    return columns;
  }

  void aClickOnTheRollChoosesWherePlayStarts() {
    t_->open(TONKARI_MIDI_DIR "/test-c-major-scale.mid");
    t_->chooseAllTracks();
    QTest::mouseClick(w().cmdconvert, Qt::LeftButton);
    RollView* roll = w().roll;
    QCOMPARE(PositionColumns(roll), 0);
    const QPoint about1s(roll->viewport()->width() / 8, roll->viewport()->height() / 2);
    QTest::mouseClick(roll->viewport(), Qt::LeftButton, Qt::NoModifier, about1s);
    QCOMPARE(PositionColumns(roll), 1);
    QTest::mouseClick(w().cmdplay, Qt::LeftButton);
    QVERIFY(t_->preview->playing());
    QVERIFY(t_->preview->from() > 0);
    t_->preview->end();
    QTRY_VERIFY(!w().cmdstop->isEnabled());
    QCOMPARE(PositionColumns(roll), 1);  // back where Play starts
  }

  void withoutAnAudioOutputPlaySaysSo() {
    TestHost host(folder_->path().toStdString());
    tonkari::Form1 form(host);
    MainWindow window(form, host);  // the system's output, absent offscreen
    tonkari::Channel channel;
    channel.add("_a4", 10);
    form.roll.channel = tonkari::RunsOfChannel(channel, 3);
    window.refresh();
    QTest::mouseClick(window.widgets().cmdplay, Qt::LeftButton);
    // Either the output played or the user was told why not; nothing hangs.
    if (window.widgets().cmdstop->isEnabled()) return;
    QCOMPARE(host.messages.size(), size_t(1));
    QCOMPARE(host.messages[0].text, std::string("No audio output was found: the preview cannot be played."));
  }

  void aDroppedFileOpens() {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(TONKARI_MIDI_DIR "/test-2-tracks-type-1.mid")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&t_->window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&t_->window, &drop);
    // No answer is queued: a dialog would have cancelled the Open.
    QCOMPARE(Entries(w().lsttracks), QStringList({"1", "2"}));
    QCOMPARE(t_->window.windowTitle(), QString("Tonkari MIDI Converter (test-2-tracks-type-1)"));
  }

  void aFileNamedAtStartOpensOnceTheLoopRuns() {
    t_->window.openAtStart(TONKARI_MIDI_DIR "/test-2-tracks-type-1.mid");
    QVERIFY(Entries(w().lsttracks).isEmpty());
    QTRY_COMPARE(Entries(w().lsttracks), QStringList({"1", "2"}));
    QCOMPARE(t_->window.windowTitle(), QString("Tonkari MIDI Converter (test-2-tracks-type-1)"));
  }

  // The settings file of QSettings keeps the window's size and place and
  // the files it opened; a second window over the same file starts from them.
  void sizePlaceAndRecentFilesSurviveARestart() {
    const QString settings = folder_->filePath("settings.ini");
    const std::string program = folder_->path().toStdString();
    const QString song = TONKARI_MIDI_DIR "/test-2-tracks-type-1.mid";
    QRect left;
    {
      store_ = std::make_unique<tonkari::QtPreferences>(settings);
      t_ = std::make_unique<TestWindow>(program, store_.get());
      for (QAction* entry : w().mnuRecent) QVERIFY(!entry->isVisible());
      t_->open(song.toStdString());
      // Smaller than it opens, within the offscreen screen (800 × 800).
      t_->window.setGeometry(5, 2, 780, 797);
      left = t_->window.geometry();
      QCOMPARE(left, QRect(5, 2, 780, 797));
      t_.reset();
    }
    t_ = std::make_unique<TestWindow>(program, store_.get());
    QCOMPARE(t_->window.geometry(), left);
    QAction* recent = w().mnuRecent[0];
    QVERIFY(recent->isVisible() && recent->isEnabled() && !w().mnuRecent[1]->isVisible());
    QCOMPARE(recent->text(), QString("&1 test-2-tracks-type-1.mid"));
    QCOMPARE(recent->toolTip(), song);
    recent->trigger();
    QCOMPARE(Entries(w().lsttracks), QStringList({"1", "2"}));
    QVERIFY(t_->host.messages.empty());
  }

  // A settings file with values of other types, or damaged, is ignored.
  void aForeignSettingsFileIsIgnored() {
    const QString settings = folder_->filePath("foreign.ini");
    {
      QFile file(settings);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("[Window]\nPlacement=@Variant(\\0\\0\\0\\x7f\\0)\n[RecentFiles]\n1=@ByteArray(/a.mid)\n"
                 "2=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n\x00\xff garbage\n");
    }
    const TestWindow plain(folder_->path().toStdString());
    t_.reset();
    store_ = std::make_unique<tonkari::QtPreferences>(settings);
    t_ = std::make_unique<TestWindow>(folder_->path().toStdString(), store_.get());
    QCOMPARE(t_->window.geometry(), plain.window.geometry());
    for (QAction* entry : w().mnuRecent) QVERIFY(!entry->isVisible());
  }

  void theLeastSizeFitsSmallScreens() {
    // 1366 x 768 at 125 % less a taskbar of 40 pixels: 1092 x 582.
    const QSize least = t_->window.minimumSizeHint();
    QVERIFY2(least.width() <= 1092 && least.height() <= 582, qPrintable(QString("%1 x %2").arg(least.width()).arg(least.height())));
    QVERIFY(t_->window.minimumWidth() <= t_->window.screen()->availableGeometry().width());
    QVERIFY(t_->window.minimumHeight() <= t_->window.screen()->availableGeometry().height());
    // At that size every control is whole, the roll at its least height.
    ShowAt(QSize(1092, 582));
    VerifyAllInView();
    QCOMPARE(w().roll->height(), w().roll->minimumHeight());
  }

  void theRollGivesWayFirstThenTheTrackLists() {
    t_->open(TONKARI_MIDI_DIR "/music21-k525MIDIMvt1.mid");
    const int least = t_->window.minimumSizeHint().height();
    int lists = 0, roll = 0;
    for (int height = t_->window.sizeHint().height() + 100; height >= least; height -= 10) {
      ShowAt(QSize(900, height));
      VerifyAllInView();
      // The lists fill their frame down to its margin.
      QCOMPARE(w().lsttracks->geometry().bottom(), w().Frame4->layout()->contentsRect().bottom());
      QCOMPARE(w().lsttracks2->height(), w().lsttracks->height());
      // The lists give way only once the roll is at its least.
      if (lists && w().lsttracks->height() < lists) QCOMPARE(w().roll->height(), w().roll->minimumHeight());
      else if (roll) QVERIFY(w().roll->height() < roll);
      lists = w().lsttracks->height();
      roll = w().roll->height();
    }
    QCOMPARE(w().roll->height(), w().roll->minimumHeight());
    QVERIFY(w().lsttracks->height() < w().lsttracks->sizeHint().height());
  }

  void theTrackListsShowSixteenRowsOnALaptopScreen() {
    t_->open(TONKARI_MIDI_DIR "/music21-k525MIDIMvt1.mid");
    t_->chooseAllTracks();
    // 1366 x 768 at 100 %, less a taskbar of 40 pixels and a title bar of 30.
    ShowAt(QSize(1366, 698));
    VerifyAllInView();
    for (const QListWidget* list : {w().lsttracks, w().lsttracks2}) {
      const int row = static_cast<const TrackList*>(list)->rowHeight();
      QVERIFY(row > 0);
      if (list->count() > 0) QCOMPARE(list->sizeHintForRow(0), row);
      QVERIFY2(list->viewport()->height() >= tonkari::Form1::kTrackListRows * row,
               qPrintable(QString("%1 rows").arg(double(list->viewport()->height()) / row)));
    }
    QVERIFY(w().roll->height() >= w().roll->minimumHeight());
  }

  void shortcutsHelpAndTabOrder() {
    QCOMPARE(w().mnuOpen->shortcut(), QKeySequence(QKeySequence::Open));
    QCOMPARE(w().mnuSave->shortcut(), QKeySequence(QKeySequence::Save));
    std::vector<QWidget*> helped(w().modeOptions.begin(), w().modeOptions.end());
    helped.insert(helped.end(), w().formatOptions.begin(), w().formatOptions.end());
    for (QWidget* help : helped) QVERIFY2(!help->toolTip().isEmpty(), qPrintable(help->objectName()));
    for (QWidget* help : std::initializer_list<QWidget*>{w().txtduree, w().txtoct, w().txtfrom, w().txtto,
                                                         w().txttempo2}) {
      QVERIFY2(!help->toolTip().isEmpty(), qPrintable(help->objectName()));
    }
    for (QWidget* readOnly : std::initializer_list<QWidget*>{w().txttempo1, w().txttempo2, w().txtsize}) {
      QVERIFY2(!(readOnly->focusPolicy() & Qt::TabFocus), qPrintable(readOnly->objectName()));
    }
    QVERIFY(w().txtduree->focusPolicy() & Qt::TabFocus);
    QCOMPARE(w().lsttracks->selectionMode(), QAbstractItemView::ExtendedSelection);
  }

  void aWarningShowsAsTheTooltipOfItsField() {
    t_->form.txtsize.warning = "too large";
    t_->form.notifyChanged();
    QCOMPARE(Shown(w().txtsize->toolTip()), QString("too large"));
    QVERIFY(!w().txtsize->styleSheet().isEmpty());
    t_->form.txtsize.warning.clear();
    t_->form.notifyChanged();
    QCOMPARE(Shown(w().txtsize->toolTip()), QString::fromStdString(t_->form.txtsize.help));
    QVERIFY(w().txtsize->styleSheet().isEmpty());
    // A field with help shows it again once its warning is gone.
    t_->form.txtoct.warning = "no such octave";
    t_->form.notifyChanged();
    QCOMPARE(Shown(w().txtoct->toolTip()), QString("no such octave"));
    t_->form.txtoct.warning.clear();
    t_->form.notifyChanged();
    QCOMPARE(Shown(w().txtoct->toolTip()), QString::fromStdString(t_->form.txtoct.help));
  }

  // Texts from a song file or a file name that look like markup (a track
  // name with a heading and an image that would load a local file) show as
  // they are, in the track's tooltip and a field's warning.
  void textsFromTheSongShowAsTheyAre() {
    const std::string markup = "<h1><font color=red>HUGE</font></h1><img src=\"/etc/hostname\"> & <b>x</b>.asm";
    tonkari::TrackDetails details;
    details.track = "1";
    details.name = markup;
    details.notes = 2;
    t_->form.trackDetails = {details};
    t_->form.lsttracks.add("1");
    t_->form.txtsize.warning = markup;
    t_->form.notifyChanged();
    const QString tip = Shown(w().lsttracks->item(0)->toolTip());
    QVERIFY2(tip.contains(QString::fromStdString(markup)), qPrintable(tip));
    QCOMPARE(Shown(w().txtsize->toolTip()), QString::fromStdString(markup));
  }

  // A song cut short opens with a line in view that says what midinote
  // found wrong, the whole of it in the tooltip; a sound song's Open takes
  // the line away.
  void aDamagedSongShowsWhatIsWrongInView() {
    std::ifstream whole(TONKARI_MIDI_DIR "/music21-k525MIDIMvt1.mid", std::ios::binary);
    std::string bytes(5000, '\0');
    whole.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::string cut = (fs::path(folder_->path().toStdString()) / "cut.mid").string();
    std::ofstream(cut, std::ios::binary) << bytes;
    t_->open(cut);
    QVERIFY(w().lsttracks->count() > 0);
    QVERIFY(w().lblwarnings->isVisibleTo(&t_->window));
    QVERIFY2(w().lblwarnings->text().startsWith("This file is damaged: "), qPrintable(w().lblwarnings->text()));
    QCOMPARE(Shown(w().lblwarnings->toolTip()), QString::fromStdString(t_->form.lblwarnings.warning));
    QVERIFY(t_->host.messages.empty());
    t_->open(TONKARI_MIDI_DIR "/test-c-major-scale.mid");
    QVERIFY(!w().lblwarnings->isVisibleTo(&t_->window));
  }

  // Every figure's tooltip says what it counts.
  void everyFigureHasItsHelpAsTooltip() {
    const tonkari::Form1& f = t_->form;
    const std::pair<const QWidget*, const tonkari::Control*> figures[] = {
        {w().txttempo1, &f.txttempo1}, {w().txttempo2, &f.txttempo2}, {w().txtlose, &f.txtlose},
        {w().txtheard, &f.txtheard},   {w().txtrepeats, &f.txtrepeats}, {w().txtsize, &f.txtsize}};
    for (const auto& [widget, control] : figures) {
      QVERIFY2(!control->help.empty(), qPrintable(widget->objectName()));
      QCOMPARE(Shown(widget->toolTip()), QString::fromStdString(control->help));
    }
  }

  void cancelledOpenEmptiesTheLists() {
    t_->open(TONKARI_MIDI_DIR "/test-c-major-scale.mid");
    QCOMPARE(Entries(w().lsttracks), QStringList({"1"}));
    w().mnuOpen->trigger();  // no answer queued: the dialog is cancelled
    QCOMPARE(w().lsttracks->count(), 0);
    QVERIFY(!Usable(w().cmdAdd) && !Usable(w().txtduree));
    QCOMPARE(t_->window.windowTitle(), QString("Tonkari MIDI Converter (test-c-major-scale)"));
    QVERIFY(t_->host.messages.empty());
  }

  void quitAndCloseEndAtOnce_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("File > Quit") << true;
    QTest::newRow("closing the window") << false;
  }
  void quitAndCloseEndAtOnce() {
    QFETCH(bool, byMenu);
    bool endedOnTheSpot = false;
    t_->host.endAtOnce = [&] { endedOnTheSpot = true; };
    if (byMenu) w().mnuQuit->trigger();
    else t_->window.close();
    QVERIFY(t_->form.ended());
    QVERIFY(t_->host.ending());
    QVERIFY(!t_->window.isVisible());
    QVERIFY(t_->host.messages.empty());
    QVERIFY(!endedOnTheSpot);  // no step runs: the program ends through main
  }

  void closingWhileConvertRunsEndsOnTheSpot() {
    t_->open(TONKARI_MIDI_DIR "/test-c-major-scale.mid");
    // The entry stays the track number; its details stand beside it.
    QCOMPARE(w().lsttracks->item(0)->text(), QString("1"));
    QVERIFY2(w().lsttracks->item(0)->toolTip().contains("8 notes, c4"), qPrintable(w().lsttracks->item(0)->toolTip()));
    t_->chooseAllTracks();
    t_->host.yieldInterval = std::chrono::milliseconds(0);
    // The user closes the window while a step shows its progress: the close
    // arrives through the step's yield.
    bool closeSent = false, endedOnTheSpot = false;
    t_->host.endAtOnce = [&] { endedOnTheSpot = true; };
    t_->host.onYield = [&] {
      if (closeSent || !t_->form.progressBar.visible) return;
      closeSent = true;
      QTimer::singleShot(0, &t_->window, [this] { t_->window.close(); });
    };
    QTest::mouseClick(w().cmdconvert, Qt::LeftButton);
    t_->host.onYield = nullptr;
    QVERIFY(closeSent);
    QVERIFY(endedOnTheSpot);
    QVERIFY(!t_->window.isVisible());
  }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
