/*
 * Joins the widgets of the main window to the Form1 model in both directions. Widget signals call
 * the form's handlers, and the form answers through onChanged, which leads by way of modelChanged
 * to refresh, where the form's state is written back into the widgets. While refresh writes,
 * refreshing_ keeps the toggles and selections it causes from being taken for user input;
 * refreshPending_ marks a refresh put off until the host yields. Playback has a shorter path:
 * showPlayback updates only the roll's line and the preview buttons, on a timer while a preview
 * plays. The form and the host are held by reference, so the callbacks set on them in the
 * constructor are cleared in the destructor.
 */
#include "main_window.h"

#include "roll_view.h"
#include "track_details_delegate.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QScreen>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <functional>
#include <QTimer>
#include <QWindow>

#include "app/form1.h"
#include "app/window_placement.h"
#include "app/track_details_text.h"
#include "qt_host.h"
#include "qt_text.h"

namespace {

constexpr int kOpeningRoll = 240;  // the roll's height beyond its least when the window opens

using tonkari::Control;
using tonkari::TextList;

// The control's state, shown only when `visible` (the control's own
// visibility unless the view hides it).
void Show(QWidget* widget, const Control& control, bool visible) {
  widget->setEnabled(control.enabled);
  widget->setVisible(visible);
  // A warning takes the place of the help while it stands, in the warning colours.
  const QString tip = PlainTip(control.warning.empty() ? control.help : control.warning);
  // Refresh runs often, and Qt sends the widget a change event for each tip set, even an equal
  // one.
  if (widget->toolTip() != tip) widget->setToolTip(tip);
}

void Show(QWidget* widget, const Control& control) { Show(widget, control, control.visible); }

void Show(QAction* action, const Control& control) {
  action->setEnabled(control.enabled);
  action->setVisible(control.visible);
}

void ShowText(QLineEdit* field, const Control& control) {
  Show(field, control);
  // Only a real change is written, so the cursor of a field being edited stays put.
  if (field->text() != QtText(control.caption)) field->setText(QtText(control.caption));
  const QString style =
      control.warning.empty() ? QString() : WarningStyle(QStringLiteral("QLineEdit"));
  // Setting a style sheet makes Qt work out the widget's style again, so an unchanged one is left
  // alone. The empty sheet takes the warning colours away.
  if (field->styleSheet() != style) field->setStyleSheet(style);
}

void ShowOption(QRadioButton* option, const Control& control) {
  Show(option, control);
  // A change of state emits toggled here too; the handler in connectEdits ignores it while
  // refreshing_ is set.
  option->setChecked(control.checked);
}

void ShowList(QListWidget* view, const TextList& list, const tonkari::Form1& form) {
  // The counts are compared first, so item(i) exists for every row the loop reads. Rows whose
  // texts all match keep their items, and the list its scroll position.
  bool same = view->count() == list.count();
  for (int i = 0; same && i < list.count(); ++i) same = view->item(i)->text() == QtText(list.at(i));
  if (!same) {
    view->clear();
    for (const std::string& entry : list.items()) {
      // Given the view as its parent, the item appends itself to the list and belongs to it;
      // clear() deletes it.
      auto* item = new QListWidgetItem(QtText(entry), view);
      const std::string details = tonkari::TrackDetailsText(form.detailsOf(entry));
      item->setData(TrackDetailsDelegate::kDetailsRole, QtText(details));
      // The details hold the track's name from the song file: never markup.
      item->setToolTip(PlainTip(details));
    }
  }
  // The model's selection is put back in both cases, as rebuilt rows start unselected.
  for (int i = 0; i < view->count(); ++i) view->item(i)->setSelected(list.isSelected(i));
}

std::vector<int> SelectedRows(const QListWidget* view) {
  std::vector<int> rows;
  for (const QListWidgetItem* item : view->selectedItems()) rows.push_back(view->row(item));
  return rows;
}

}  // namespace

// The connections are made before the first refresh, and that refresh comes before the sizing,
// because the size hint depends on the texts and on which widgets are visible.
MainWindow::MainWindow(tonkari::Form1& form, tonkari::QtHost& host, std::unique_ptr<tonkari::AudioOutput> preview)
    : form_(form), host_(host), w_(BuildMainWindowWidgets(this, form)), preview_(form, std::move(preview)) {
  host_.setMainWindow(this);
  setAcceptDrops(true);
  // Shows what modelChanged put off, so a long step's progress appears although the step has not
  // returned.
  host_.beforeYield = [this] {
    if (refreshPending_) refresh();
  };
  form_.onChanged = [this] { modelChanged(); };
  // Mouse events of a list go to its viewport, not to the list widget itself, so the filter has to
  // sit there.
  w_.lsttracks->viewport()->installEventFilter(this);
  w_.lsttracks2->viewport()->installEventFilter(this);
  connectCommands();
  connectPreview();
  connectEdits();
  refresh();
  // Room for the track details and a useful piano roll from the start, as
  // far as the screen holds it, unless the window stood elsewhere when it
  // last closed.
  fitScreen();
  const QSize wanted = sizeHint();
  // A hint of 700 x 500 gives 760 x 740; a screen with 700 pixels of free height cuts that to 760
  // x 700.
  resize(QSize(std::max(wanted.width(), 760), wanted.height() + kOpeningRoll).boundedTo(screen()->availableGeometry().size()));
  restorePlacement();
}

MainWindow::~MainWindow() {
  // Comes first, while the window still has its geometry and its link to the host.
  savePlacement();
  // The callbacks capture this window, and in main the form and the host outlive it.
  form_.onChanged = nullptr;
  host_.beforeYield = nullptr;
  host_.setMainWindow(nullptr);
}

void MainWindow::connectCommands() {
  // The lambdas capture the form itself through this reference, not the local name, so they stay
  // valid after this method returns.
  tonkari::Form1& f = form_;
  connect(w_.mnuOpen, &QAction::triggered, this, [&f] { f.mnuOpen_Click(); });
  connect(w_.mnuSave, &QAction::triggered, this, [&f] { f.mnuSave_Click(); });
  connect(w_.mnuQuit, &QAction::triggered, this, [&f] { f.mnuQuit_Click(); });
  connect(w_.mnuAbout, &QAction::triggered, this, [&f] { f.mnuAbout_Click(); });
  for (size_t i = 0; i < w_.mnuRecent.size(); ++i) {
    // The index is captured by value: each entry keeps its place in the list, while
    // showRecentFiles changes which path stands there.
    connect(w_.mnuRecent[i], &QAction::triggered, this, [&f, i] { f.mnuRecent_Click(i); });
  }
  connect(w_.cmdAdd, &QPushButton::clicked, this, [&f] { f.cmdAdd_Click(); });
  connect(w_.cmddel, &QPushButton::clicked, this, [&f] { f.cmddel_Click(); });
  connect(w_.cmdconvert, &QPushButton::clicked, this, [&f] { f.cmdconvert_Click(); });
  connect(w_.cmdfit, &QPushButton::clicked, this, [&f] { f.cmdfit_Click(); });
  connect(w_.cmdplayer, &QPushButton::clicked, this, [&f] { f.cmdplayer_Click(); });
}

void MainWindow::connectPreview() {
  // Each command updates the line and buttons at once; that same call starts the timer if a
  // preview now plays.
  const auto command = [this](QPushButton* button, std::function<void()> act) {
    connect(button, &QPushButton::clicked, this, [this, act] {
      act();
      showPlayback();
    });
  };
  command(w_.cmdplay, [this] { preview_.play(false); });
  command(w_.cmdplayoriginal, [this] { preview_.play(true); });
  command(w_.cmdstop, [this] { preview_.stop(); });
  connect(w_.cmdzoomin, &QPushButton::clicked, w_.roll, &RollView::zoomIn);
  w_.roll->onTimeChosen = [this](double ms) {
    preview_.setStart(ms);
    showPlayback();
  };
  connect(w_.cmdzoomout, &QPushButton::clicked, w_.roll, &RollView::zoomOut);
  // 40 ms makes 25 updates a second. The timer is only set up here; showPlayback starts and stops
  // it.
  playback_.setInterval(40);
  connect(&playback_, &QTimer::timeout, this, [this] { showPlayback(); });
}

void MainWindow::showPlayback() {
  const bool playing = preview_.follow();
  // The timer ends itself on the first tick that finds nothing playing. A running one is not
  // started again, since that would begin its interval anew.
  if (!playing) playback_.stop();
  else if (!playback_.isActive()) playback_.start();
  w_.roll->setPosition(preview_.lineMs());
  const tonkari::PreviewPlayer::Buttons buttons = preview_.buttons();
  w_.cmdplay->setEnabled(buttons.play);
  w_.cmdplayoriginal->setEnabled(buttons.playOriginal);
  w_.cmdstop->setEnabled(buttons.stop);
}

void MainWindow::connectEdits() {
  const auto field = [this](QLineEdit* edit, Control& control) {
    // textEdited comes only from the user's editing, not from setText, so this handler needs no
    // refreshing_ check, unlike those for toggled and itemSelectionChanged below.
    connect(edit, &QLineEdit::textEdited, this,
            [this, &control](const QString& text) { form_.editField(control, text.toStdString()); });
  };
  field(w_.txtduree, form_.txtduree);
  field(w_.txtoct, form_.txtoct);
  field(w_.txtfrom, form_.txtfrom);
  field(w_.txtto, form_.txtto);
  field(w_.txtarpeggio, form_.txtarpeggio);
  connect(w_.chkseparate, &QCheckBox::toggled, this, [this](bool on) {
    if (!refreshing_) form_.setChecked(form_.chkseparate, on);
  });

  const auto option = [this](QRadioButton* button, Control& control) {
    connect(button, &QRadioButton::toggled, this, [this, &control](bool on) {
      // Choosing another option emits toggled twice, off for the old button and on for the new
      // one; only the second is a choice.
      if (on && !refreshing_) form_.selectOption(control);
    });
  };
  for (size_t i = 0; i < w_.modeOptions.size(); ++i) option(w_.modeOptions[i], form_.modeOptions[i]);
  for (size_t i = 0; i < w_.formatOptions.size(); ++i) option(w_.formatOptions[i], form_.formatOptions[i]);

  const auto list = [this](QListWidget* view, TextList& model) {
    connect(view, &QListWidget::itemSelectionChanged, this, [this, view, &model] {
      // The model's selection is replaced as a whole by the rows now selected, not changed row by
      // row.
      if (!refreshing_) model.selectAll(SelectedRows(view));
    });
  };
  list(w_.lsttracks, form_.lsttracks);
  list(w_.lsttracks2, form_.lsttracks2);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // A double click anywhere on a list box is the list's double click; its
  // first click has already selected the entry under the pointer.
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (watched == w_.lsttracks->viewport()) {
      form_.lsttracks_DblClick();
      // True ends the event here, so the list does not handle the double click as well.
      return true;
    }
    if (watched == w_.lsttracks2->viewport()) {
      form_.lsttracks2_DblClick();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

namespace {

// The local file of a drag that carries exactly one; empty otherwise.
QString DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().constFirst();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Without this acceptance Qt does not offer the drop, so several files or a web link are refused
  // while still being dragged.
  if (!DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString file = DroppedFile(event->mimeData());
  if (file.isEmpty()) return;
  event->acceptProposedAction();
  form_.openDropped(QFile::encodeName(file).toStdString());
}

void MainWindow::openAtStart(const QString& path) {
  // The zero timer fires once the event loop runs, after main has shown the window. The path is
  // copied because the caller's string is gone by then, and with this window as context the call
  // is dropped if the window goes first.
  QTimer::singleShot(0, this, [this, path] { form_.openDropped(QFile::encodeName(path).toStdString()); });
}

void MainWindow::showRecentFiles() {
  const std::vector<std::string>& paths = form_.recentFiles.paths();
  // With two paths, entries 0 and 1 are filled and shown and the others hidden. Paths beyond the
  // last entry are not shown.
  for (size_t i = 0; i < w_.mnuRecent.size(); ++i) {
    QAction* entry = w_.mnuRecent[i];
    entry->setVisible(i < paths.size());
    if (i >= paths.size()) continue;
    entry->setText(QtText(tonkari::RecentFileCaption(i, paths[i])));
    entry->setToolTip(QtText(paths[i]));
    entry->setStatusTip(QtText(paths[i]));
    entry->setEnabled(form_.mnuOpen.enabled);
  }
  w_.mnuRecentBar->setVisible(!paths.empty());
}

void MainWindow::restorePlacement() {
  const std::optional<tonkari::WindowPlacement> saved = tonkari::ReadWindowPlacement(host_.preferences());
  if (!saved) return;
  const tonkari::ScreenRect& frame = saved->frame;
  const QRect wanted(frame.x, frame.y, frame.width, frame.height);
  // The centre of the saved frame picks the screen. If no screen holds that point, as when a
  // second monitor is gone, the primary one is used.
  const QScreen* screen = QGuiApplication::screenAt(wanted.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // Never smaller than the window can be, never larger than the screen.
  const QSize least = minimumSizeHint().boundedTo(area.size());
  const tonkari::ScreenRect fitted = tonkari::FittedInto(
      {frame.x, frame.y, std::max(frame.width, least.width()), std::max(frame.height, least.height())},
      {area.x(), area.y(), area.width(), area.height()});
  // The normal geometry is set before maximizing, so that leaving the maximized state returns to
  // it.
  setGeometry(fitted.x, fitted.y, fitted.width, fitted.height);
  if (saved->maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::savePlacement() {
  // A maximized window stores the size it would return to, with the state kept apart. Like
  // setGeometry in restorePlacement, these rectangles leave out the window's frame, so the window
  // does not shift from one run to the next.
  const QRect normal = isMaximized() ? normalGeometry() : geometry();
  if (!normal.isValid()) return;
  tonkari::WriteWindowPlacement(host_.preferences(),
                                {{normal.x(), normal.y(), normal.width(), normal.height()}, isMaximized()});
}

void MainWindow::fitScreen() {
  // The layout squeezes the roll first when the screen is smaller than it.
  setMinimumSize(minimumSizeHint().boundedTo(screen()->availableGeometry().size()));
}

// windowHandle() is null until the native window exists, so the connection is made here and not in
// the constructor. The unique connection keeps later shows from adding another.
void MainWindow::showEvent(QShowEvent* event) {
  fitScreen();
  // Moved to another screen, it fits that one.
  connect(windowHandle(), &QWindow::screenChanged, this, &MainWindow::fitScreen, Qt::UniqueConnection);
  QMainWindow::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  form_.Form_Unload();
}

void MainWindow::modelChanged() {
  // While a step shows its progress it notifies once per item, and a
  // command may hold the changes: the window shows them at the step's
  // yields (or when the hold ends) instead of after every one.
  if (form_.progressBar.visible || form_.changesHeld()) refreshPending_ = true;
  else refresh();
}

void MainWindow::refresh() {
  // Cleared before the widgets are written, so a refresh put off in the meantime stays pending.
  refreshPending_ = false;
  refreshing_ = true;
  const tonkari::Form1& f = form_;
  setWindowTitle(QtText(f.caption));

  w_.mnu_file->menuAction()->setEnabled(f.mnu_file.enabled);
  Show(w_.mnuOpen, f.mnuOpen);
  Show(w_.mnuSave, f.mnuSave);
  showRecentFiles();
  Show(w_.mnuQuit, f.mnuQuit);
  Show(w_.mnuAbout, f.mnuAbout);

  Show(w_.Frame4, f.Frame4);
  ShowList(w_.lsttracks, f.lsttracks, f);
  ShowList(w_.lsttracks2, f.lsttracks2, f);
  Show(w_.cmdAdd, f.cmdAdd);
  Show(w_.cmddel, f.cmddel);
  Show(w_.lblwarnings, f.lblwarnings);
  w_.lblwarnings->setText(QtText(f.lblwarnings.caption));

  Show(w_.Frame3, f.Frame3);
  for (size_t i = 0; i < w_.modeOptions.size(); ++i) ShowOption(w_.modeOptions[i], f.modeOptions[i]);
  ShowText(w_.txtarpeggio, f.txtarpeggio);

  Show(w_.Frame1, f.Frame1);
  ShowText(w_.txttempo1, f.txttempo1);
  ShowText(w_.txttempo2, f.txttempo2);
  ShowText(w_.txtduree, f.txtduree);
  ShowText(w_.txtoct, f.txtoct);
  ShowText(w_.txtfrom, f.txtfrom);
  ShowText(w_.txtto, f.txtto);
  Show(w_.Frame2, f.Frame2);
  Show(w_.txtlose, f.txtlose);
  w_.txtlose->setText(QtText(f.txtlose.caption));
  Show(w_.txtheard, f.txtheard);
  w_.txtheard->setText(QtText(f.txtheard.caption));
  Show(w_.txtrepeats, f.txtrepeats);
  w_.txtrepeats->setText(QtText(f.txtrepeats.caption));
  Show(w_.chkseparate, f.chkseparate);
  w_.chkseparate->setChecked(f.chkseparate.checked);

  Show(w_.Frame5, f.Frame5);
  for (size_t i = 0; i < w_.formatOptions.size(); ++i) ShowOption(w_.formatOptions[i], f.formatOptions[i]);
  ShowText(w_.txtsize, f.txtsize);

  // These two labels go by their text alone: an empty caption hides them, whatever the control's
  // visible says.
  for (const auto& [label, control] : {std::pair{w_.lblfit, &f.lblfit}, std::pair{w_.lbllimit, &f.lbllimit}}) {
    label->setText(QtText(control->caption));
    label->setVisible(!control->caption.empty());
  }
  // While a step shows its progress, it stands in the place of Convert, Fit
  // and the player button. Each is shown or hidden once: hiding a button
  // just shown would lay the window out again at every yield.
  const bool busy = f.lblprogress.visible || f.progressBar.visible;
  w_.progress->setVisible(busy);
  for (const auto& [button, control] :
       {std::pair{w_.cmdconvert, &f.cmdconvert}, std::pair{w_.cmdfit, &f.cmdfit}, std::pair{w_.cmdplayer, &f.cmdplayer}}) {
    Show(button, *control, control->visible && !busy);
  }
  Show(w_.lblprogress, f.lblprogress);
  w_.lblprogress->setText(QtText(f.lblprogress.caption));
  w_.lblsettings->setVisible(f.lblsettings.visible);
  // The range comes before the value because Qt ignores a value outside the current range. The
  // upper end is never below the lower: min 0 with max -1 gives 0 to 0.
  w_.ProgressBar->setRange(f.progressBar.min, std::max(f.progressBar.min, f.progressBar.max));
  w_.ProgressBar->setValue(f.progressBar.value);
  w_.ProgressBar->setVisible(f.progressBar.visible);

  // The address of the form's roll stays the same, so only the revision tells that its content has
  // changed. Other refreshes leave the roll view's picture alone.
  if (f.rollRevision != shownRollRevision_) {
    shownRollRevision_ = f.rollRevision;
    w_.roll->setRoll(&f.roll);
  }
  // A change in the model can also change which preview buttons apply, so they are updated even
  // when nothing plays.
  showPlayback();
  refreshing_ = false;
}
