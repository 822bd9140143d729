// The Qt host's own dialogs: message boxes and file dialogs as the steps ask
// for them, answered by a timer that inspects the open dialog.

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>

#include <fstream>
#include <functional>

#include "dialog_filter.h"
#include "qt_host.h"

namespace {

// Runs `check` on the modal dialog once it is open (before `show` returns).
void WhenModalOpens(std::function<void(QWidget*)> check) {
  // The caller's next call blocks in the dialog's own event loop, and that loop is what fires this
  // timer. So the check has to be queued before the dialog is asked for. It is captured by copy
  // because this function has returned by then.
  QTimer::singleShot(0, [check] {
    QWidget* modal = QApplication::activeModalWidget();
    QVERIFY(modal);
    check(modal);
  });
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table of rows for
// the test of the same name. The tests share one host without a main window, so its dialogs have
// no parent.
class QtHostTest : public QObject {
  Q_OBJECT

 private:
  tonkari::QtHost host_{QDir::tempPath().toStdString()};

 private slots:
  void nameFilters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("names");
    // The pattern *.* becomes a plain *, in the description too, since as a glob it would miss
    // names without a dot.
    QTest::newRow("open midi") << "MIDI files (*.mid)|*.mid|All files (*.*)|*.*"
                               << QStringList{"MIDI files (*.mid)", "All files (*)"};
    // QFileDialog reads the patterns from the parentheses, so they are added when the description
    // lacks them.
    QTest::newRow("pattern not in description") << "Channel|*.asm" << QStringList{"Channel (*.asm)"};
    QTest::newRow("several patterns") << "Sources (*.asm;*.h)|*.asm;*.h" << QStringList{"Sources (*.asm *.h)"};
    // Pieces are taken in pairs of description and pattern. The third piece here has no partner
    // and gives no filter.
    QTest::newRow("odd piece ignored") << "Assembly files (*.asm)|*.asm|Orphan" << QStringList{"Assembly files (*.asm)"};
    QTest::newRow("empty") << "" << QStringList{};
  }
  void nameFilters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, names);
    QCOMPARE(NameFilters(filter.toStdString()), names);
  }

  void messageBoxHasIconTitleAndOneOkButton_data() {
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("shownIcon");
    QTest::addColumn<QString>("shownTitle");
    QTest::newRow("stop, application title") << int(tonkari::Icon::Stop) << "" << int(QMessageBox::Critical)
                                             << "Tonkari MIDI Converter";
    QTest::newRow("exclamation, own title") << int(tonkari::Icon::Exclamation) << "No item selected"
                                            << int(QMessageBox::Warning) << "No item selected";
    QTest::newRow("information") << int(tonkari::Icon::Information) << "" << int(QMessageBox::Information)
                                 << "Tonkari MIDI Converter";
    QTest::newRow("no icon") << int(tonkari::Icon::None) << "" << int(QMessageBox::NoIcon) << "Tonkari MIDI Converter";
  }
  void messageBoxHasIconTitleAndOneOkButton() {
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(int, shownIcon);
    QFETCH(QString, shownTitle);
    // Set after the last comparison, because a failed QVERIFY or QCOMPARE only leaves the lambda.
    // It stays false when the timer found no dialog or a check stopped early.
    bool checked = false;
    WhenModalOpens([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      QCOMPARE(int(box->icon()), shownIcon);
      QCOMPARE(box->windowTitle(), shownTitle);
      // The accented letters show that the text is read as UTF-8.
      QCOMPARE(box->text(), QString::fromUtf8("Données écrites."));
      QCOMPARE(box->buttons().size(), 1);
      QCOMPARE(box->standardButton(box->buttons().constFirst()), QMessageBox::Ok);
      checked = true;
      // Return presses the only button, which ends the box's loop and lets messageBox return.
      QTest::keyClick(box, Qt::Key_Return);
    });
    host_.messageBox("Données écrites.", tonkari::Icon(icon), title.toStdString());
    QVERIFY(checked);
  }

  // A message names files and tracks: one that looks like markup shows as it is.
  void messageBoxShowsMarkupAsText() {
    // Read as rich text, the tags would vanish and the name would show as a bold x followed by
    // .asm.
    const QString text = "The file '<b>x</b>.asm' could not be written; nothing was saved in it.";
    QString shown;
    // Starts as a value other than the expected one, so the test fails if the label is never
    // found.
    Qt::TextFormat format = Qt::AutoText;
    WhenModalOpens([&](QWidget* modal) {
      // Found by the object name Qt gives the label inside a message box, so the format checked is
      // that of the widget drawing the text.
      if (const auto* label = modal->findChild<QLabel*>("qt_msgbox_label")) {
        shown = label->text();
        format = label->textFormat();
      }
      QTest::keyClick(modal, Qt::Key_Return);
    });
    host_.messageBox(text.toStdString(), tonkari::Icon::Stop);
    QCOMPARE(shown, text);
    QCOMPARE(format, Qt::PlainText);
  }

  void openDialogTakesEverySetting() {
    QTemporaryDir dir;
    const QString song = dir.filePath("Song.mid");
    // The open dialog accepts only an existing file, so one is written first. Its content does not
    // matter, as the dialog only returns its name.
    std::ofstream(song.toStdString()) << "MThd";
    bool checked = false;
    WhenModalOpens([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      QCOMPARE(dialog->windowTitle(), QString("Open MIDI file"));
      QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptOpen);
      QCOMPARE(dialog->nameFilters(), QStringList({"MIDI files (*.mid)", "All files (*)"}));
      QCOMPARE(dialog->selectedNameFilter(), QString("MIDI files (*.mid)"));
      QCOMPARE(dialog->defaultSuffix(), QString("mid"));
      QCOMPARE(dialog->directory().absolutePath(), QDir(dir.path()).absolutePath());
      dialog->selectFile(song);
      checked = true;
      // accept is protected in QFileDialog but public in QDialog. It is virtual, so the call
      // through the base still runs the file dialog's version.
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as its button does
    });
    // The folder is a new one below the temporary folder, not the host's program folder itself, so
    // the request is not redirected to the start folder.
    const auto choice = host_.openFileDialog(
        {"Open MIDI file", "MIDI files (*.mid)|*.mid|All files (*.*)|*.*", 1, "mid", dir.path().toStdString(), ""});
    QVERIFY(checked);
    QVERIFY(choice);
    QCOMPARE(QString::fromStdString(choice->path), song);
    QCOMPARE(choice->name, std::string("Song.mid"));
  }

  void saveDialogSuggestsNameAndFilter() {
    QTemporaryDir dir;
    bool checked = false;
    WhenModalOpens([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
      QCOMPARE(dialog->selectedNameFilter(), QString("Header files (*.h)"));
      QCOMPARE(dialog->defaultSuffix(), QString("h"));
      // The suggested name is already joined to the folder before anything is accepted. value(0)
      // gives an empty string instead of failing on an empty list.
      QCOMPARE(dialog->selectedFiles().value(0), dir.filePath("Song.h"));
      checked = true;
      static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, as its button does
    });
    // Index 2 picks the second of the three pairs, the header files. The new folder holds no
    // Song.h, so accepting raises no question about overwriting, which would block the test.
    const auto choice =
        host_.saveFileDialog({"Save data in file...", "Assembly files (*.asm)|*.asm|Header files (*.h)|*.h|All files (*.*)|*.*",
                              2, "h", dir.path().toStdString(), "Song.h"});
    QVERIFY(checked);
    QVERIFY(choice);
    QCOMPARE(choice->name, std::string("Song.h"));
  }

  // The MIDI open dialog asked for the program folder starts where the program
  // started; the channel file dialog starts in the program folder, where Save
  // puts channel files by default.
  void openDialogForTheProgramFolder_data() {
    QTest::addColumn<QString>("defaultExt");
    QTest::addColumn<bool>("inStartFolder");
    QTest::newRow("midi file") << "mid" << true;
    QTest::newRow("channel file") << "asm" << false;
  }

  void openDialogForTheProgramFolder() {
    QFETCH(QString, defaultExt);
    QFETCH(bool, inStartFolder);
    QTemporaryDir start;
    QTemporaryDir program;
    // Declared after the two folders, so it runs before they are removed and the process has left
    // the start folder by then.
    const auto restore = qScopeGuard([before = QDir::currentPath()] { QDir::setCurrent(before); });
    QDir::setCurrent(start.path());
    // Built only after the change of folder, because the constructor is what records the start
    // folder.
    tonkari::QtHost host(program.path().toStdString());
    QString shown;
    WhenModalOpens([&](QWidget* modal) {
      shown = qobject_cast<QFileDialog*>(modal)->directory().absolutePath();
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    // Passing the host's own programFolder() makes the folder comparison in openFileDialog match
    // exactly. The extension alone then decides: mid goes to the start folder, asm stays in the
    // program folder.
    QVERIFY(!host.openFileDialog({"Open", "Files (*.*)|*.*", 1, defaultExt.toStdString(), host.programFolder(), ""}));
    QCOMPARE(shown, QDir(inStartFolder ? start.path() : program.path()).absolutePath());
  }

  void cancelledDialogGivesNothing() {
    WhenModalOpens([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QVERIFY(!host_.openFileDialog({"Open MIDI file", "MIDI files (*.mid)|*.mid", 1, "mid", "", ""}));
  }

  void inputBoxGivesTextOrEmpty() {
    WhenModalOpens([](QWidget* modal) {
      // The keys go to whichever widget has the focus, which is the input field when the box
      // opens.
      QTest::keyClicks(modal->focusWidget(), "120");
      QTest::keyClick(modal, Qt::Key_Return);
    });
    QCOMPARE(host_.inputBox("Tempo?", "", ""), std::string("120"));
    WhenModalOpens([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // Cancelling gives an empty string, not the offered 90.
    QCOMPARE(host_.inputBox("Tempo?", "", "90"), std::string());
  }
};

// Creates the application object before the test object, so the host's members are built with Qt
// running. The include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(QtHostTest)
#include "qt_host_test.moc"
