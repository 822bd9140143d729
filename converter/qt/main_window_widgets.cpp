#include "main_window_widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/form1.h"
#include "app/preview_player.h"
#include "output/channel_emitter.h"
#include "roll_view.h"
#include "track_list.h"
#include "qt_text.h"

namespace {

using tonkari::Control;
using tonkari::Form1;

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLineEdit* NumberField(const char* name, bool readOnly) {
  auto* field = Named(new QLineEdit, name);
  field->setAlignment(Qt::AlignRight);
  field->setReadOnly(readOnly);
  // A field the user cannot change is no stop of the Tab key.
  if (readOnly) field->setFocusPolicy(Qt::ClickFocus);
  // Wide enough for a tempo or a division, not for a sentence.
  field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("00000000000")));
  return field;
}

// A list box with its caption above it.
QVBoxLayout* CaptionedList(const QString& caption, QListWidget* list) {
  auto* column = new QVBoxLayout;
  column->addWidget(new QLabel(caption));
  column->addWidget(list, 1);
  return column;
}

void BuildMenus(QMainWindow* window, const Form1& f, MainWindowWidgets& w) {
  QMenuBar* bar = window->menuBar();
  w.mnu_file = Named(bar->addMenu(QtText(f.mnu_file.caption)), "mnu_file");
  w.mnuOpen = Named(w.mnu_file->addAction(QtText(f.mnuOpen.caption)), "mnuOpen");
  w.mnuOpen->setShortcut(QKeySequence::Open);
  w.mnuSave = Named(w.mnu_file->addAction(QtText(f.mnuSave.caption)), "mnuSave");
  w.mnuSave->setShortcut(QKeySequence::Save);
  Named(w.mnu_file->addSeparator(), "mnuBarre1");
  // The recent files, shown as the model's list fills, and their separator.
  for (size_t i = 0; i < tonkari::RecentFiles::kMost; ++i) {
    w.mnuRecent.push_back(Named(w.mnu_file->addAction(QString()), ("mnuRecent" + std::to_string(i + 1)).c_str()));
    w.mnuRecent.back()->setVisible(false);
  }
  w.mnuRecentBar = Named(w.mnu_file->addSeparator(), "mnuRecentBar");
  w.mnuRecentBar->setVisible(false);
  w.mnuQuit = Named(w.mnu_file->addAction(QtText(f.mnuQuit.caption)), "mnuQuit");
  // A command on the bar itself: it acts when clicked, it opens no menu.
  w.mnuAbout = Named(bar->addAction(QtText(f.mnuAbout.caption)), "mnuAbout");
}

QGroupBox* BuildTracksFrame(const Form1& f, MainWindowWidgets& w) {
  w.Frame4 = Named(new QGroupBox(QtText(f.Frame4.caption)), "Frame4");
  w.lsttracks = new TrackList("lsttracks");
  w.lsttracks2 = new TrackList("lsttracks2");
  w.cmdAdd = Named(new QPushButton(QtText(f.cmdAdd.caption)), "cmdAdd");
  w.cmddel = Named(new QPushButton(QtText(f.cmddel.caption)), "cmddel");

  auto* buttons = new QVBoxLayout;
  buttons->addStretch();
  buttons->addWidget(w.cmdAdd);
  buttons->addWidget(w.cmddel);
  buttons->addStretch();

  auto* row = new QHBoxLayout;
  row->addLayout(CaptionedList(QtText(Form1::kTracksLabel), w.lsttracks), 1);
  row->addLayout(buttons);
  row->addLayout(CaptionedList(QtText(Form1::kConvertTracksLabel), w.lsttracks2), 1);
  // The file's warnings: one line (its whole text in the tooltip), kept
  // plain since it quotes the file.
  w.lblwarnings = Named(new QLabel, "lblwarnings");
  w.lblwarnings->setTextFormat(Qt::PlainText);
  w.lblwarnings->setStyleSheet(WarningStyle(QStringLiteral("QLabel"), QStringLiteral("padding: 2px; ")));
  w.lblwarnings->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // cut, never widening the window
  auto* column = new QVBoxLayout(w.Frame4);
  column->addLayout(row, 1);
  column->addWidget(w.lblwarnings);
  return w.Frame4;
}

QGroupBox* BuildPolyNotesFrame(const Form1& f, MainWindowWidgets& w) {
  w.Frame3 = Named(new QGroupBox(QtText(f.Frame3.caption)), "Frame3");
  // The modes in two columns, so that the frame is no taller than a few
  // lines of the track lists; the arpeggio time below the last mode.
  auto* grid = new QGridLayout(w.Frame3);
  const int count = static_cast<int>(f.modeOptions.size()), rows = (count + 1) / 2;
  for (int i = 0; i < count; ++i) {
    const std::string name = "opt" + std::to_string(i + 1);
    w.modeOptions.push_back(Named(new QRadioButton(QtText(f.modeOptions[i].caption)), name.c_str()));
    grid->addWidget(w.modeOptions.back(), i % rows, i / rows);
  }
  w.txtarpeggio = NumberField("txtarpeggio", false);
  auto* arpeggio = new QHBoxLayout;
  auto* arpeggioLabel = new QLabel(QtText(f.txtarpeggio.label));
  arpeggioLabel->setBuddy(w.txtarpeggio);
  arpeggio->addWidget(arpeggioLabel);
  arpeggio->addWidget(w.txtarpeggio);
  arpeggio->addStretch();
  const int arpeggioRow = count - rows;  // below the second column's last mode
  grid->addLayout(arpeggio, arpeggioRow, 1);
  grid->setRowStretch(std::max(rows, arpeggioRow + 1), 1);  // the room to spare below them
  return w.Frame3;
}

QGroupBox* BuildAdjustmentsFrame(const Form1& f, MainWindowWidgets& w) {
  w.Frame1 = Named(new QGroupBox(QtText(f.Frame1.caption)), "Frame1");
  w.txttempo1 = NumberField("txttempo1", true);
  w.txttempo2 = NumberField("txttempo2", true);
  w.txtduree = NumberField("txtduree", false);
  w.txtoct = NumberField("txtoct", false);
  w.txtfrom = NumberField("txtfrom", false);
  w.txtto = NumberField("txtto", false);

  w.Frame2 = Named(new QGroupBox(QtText(f.Frame2.caption)), "Frame2");
  const auto figure = [](const char* name) {
    auto* label = Named(new QLabel, name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
  };
  w.txtlose = figure("txtlose");
  w.txtheard = figure("txtheard");
  w.txtrepeats = Named(new QLabel, "txtrepeats");
  auto* figures = new QHBoxLayout(w.Frame2);
  figures->addWidget(new QLabel(QtText(f.txtlose.label)));
  figures->addWidget(w.txtlose, 1);
  figures->addWidget(new QLabel(QtText(f.txtheard.label)));
  figures->addWidget(w.txtheard, 1);

  // Three columns of label + field, labels right-aligned against their fields.
  auto* grid = new QGridLayout(w.Frame1);
  const auto addField = [grid](int row, int column, const Control& control, QLineEdit* field) {
    auto* label = new QLabel(QtText(control.label));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(field);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
  };
  addField(0, 0, f.txttempo1, w.txttempo1);
  addField(1, 0, f.txttempo2, w.txttempo2);
  addField(0, 2, f.txtduree, w.txtduree);
  addField(1, 2, f.txtoct, w.txtoct);
  addField(0, 4, f.txtfrom, w.txtfrom);
  addField(1, 4, f.txtto, w.txtto);
  for (int field : {1, 3, 5}) grid->setColumnStretch(field, 1);
  w.chkseparate = Named(new QCheckBox(QtText(f.chkseparate.caption)), "chkseparate");
  grid->addWidget(w.Frame2, 2, 0, 1, 4);
  // The repeats' figure under their check box, which leaves the figures'
  // frame room for its captions on a narrow screen.
  auto* repeats = new QVBoxLayout;
  repeats->addWidget(w.chkseparate, 0, Qt::AlignRight);
  repeats->addWidget(w.txtrepeats, 0, Qt::AlignRight);
  grid->addLayout(repeats, 2, 4, 1, 2, Qt::AlignVCenter);
  return w.Frame1;
}

QGroupBox* BuildDataTypeFrame(const Form1& f, MainWindowWidgets& w) {
  w.Frame5 = Named(new QGroupBox, "Frame5");
  auto* row = new QHBoxLayout(w.Frame5);
  // A frame without a caption: no taller than its option buttons need.
  const QMargins margins = row->contentsMargins();
  row->setContentsMargins(margins.left(), 4, margins.right(), 4);
  row->addWidget(new QLabel(QtText(f.Frame5.label)));
  for (size_t i = 0; i < f.formatOptions.size(); ++i) {
    const std::string name = "opt_" + std::string(tonkari::kChannelFormats[i].word);
    w.formatOptions.push_back(Named(new QRadioButton(QtText(f.formatOptions[i].caption)), name.c_str()));
    row->addWidget(w.formatOptions.back());
  }
  row->addStretch();
  return w.Frame5;
}

// One exclusive group of option buttons, whatever widgets hold them.
void GroupOptions(QObject* owner, const std::vector<QRadioButton*>& options) {
  auto* group = new QButtonGroup(owner);
  for (QRadioButton* option : options) group->addButton(option);
}

}  // namespace

// The piano roll and the buttons that play and zoom it.
QVBoxLayout* BuildPreview(const Form1& f, MainWindowWidgets& w) {
  const auto button = [](const char* caption, const char* name, const char* tip) {
    auto* b = Named(new QPushButton(QString::fromUtf8(caption)), name);
    b->setToolTip(QString::fromUtf8(tip));
    return b;
  };
  using Tips = tonkari::PreviewTips;
  w.cmdplay = button("Play", "cmdplay", Tips::kPlay);
  w.cmdplayoriginal = button("Play original", "cmdplayoriginal", Tips::kPlayOriginal);
  w.cmdstop = button("Stop", "cmdstop", Tips::kStop);
  w.cmdzoomout = button("\u2212", "cmdzoomout", Tips::kZoomOut);
  w.cmdzoomin = button("+", "cmdzoomin", Tips::kZoomIn);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {w.cmdplay, w.cmdplayoriginal, w.cmdstop}) buttons->addWidget(b);
  // Beside the buttons that play the shown result: it is older than the settings.
  w.lblsettings = Named(new QLabel(QtText(f.lblsettings.caption)), "lblsettings");
  QFont bold = w.lblsettings->font();
  bold.setBold(true);
  w.lblsettings->setFont(bold);
  w.lblsettings->hide();
  buttons->addWidget(w.lblsettings);
  buttons->addStretch();
  for (QPushButton* b : {w.cmdzoomout, w.cmdzoomin}) buttons->addWidget(b);
  w.roll = new RollView;  // it asks for its least height and takes what is left
  auto* column = new QVBoxLayout;
  column->addLayout(buttons);
  column->addWidget(w.roll, 1);
  return column;
}

MainWindowWidgets BuildMainWindowWidgets(QMainWindow* window, const Form1& form) {
  MainWindowWidgets w{};
  BuildMenus(window, form, w);

  auto* central = new QWidget(window);
  auto* page = new QGridLayout(central);
  page->addWidget(BuildTracksFrame(form, w), 0, 0);
  page->addWidget(BuildPolyNotesFrame(form, w), 0, 1);
  page->addWidget(BuildAdjustmentsFrame(form, w), 1, 0, 1, 2);

  w.txtsize = Named(new QLineEdit, "txtsize");
  w.txtsize->setReadOnly(true);
  w.txtsize->setFocusPolicy(Qt::ClickFocus);
  w.txtsize->setAlignment(Qt::AlignCenter);
  auto* size = new QHBoxLayout;
  auto* sizeLabel = new QLabel(QtText(form.txtsize.label));
  sizeLabel->setBuddy(w.txtsize);
  size->addWidget(sizeLabel);
  size->addWidget(w.txtsize);
  page->addWidget(BuildDataTypeFrame(form, w), 2, 0);
  page->addLayout(size, 2, 1);

  w.cmdconvert = Named(new QPushButton(QtText(form.cmdconvert.caption)), "cmdconvert");
  w.cmdfit = Named(new QPushButton(QtText(form.cmdfit.caption)), "cmdfit");
  w.cmdplayer = Named(new QPushButton(QtText(form.cmdplayer.caption)), "cmdplayer");
  auto* convert = new QHBoxLayout;
  convert->addWidget(w.cmdconvert, 1);
  convert->addWidget(w.cmdfit);
  page->addLayout(convert, 3, 0);
  page->addWidget(w.cmdplayer, 3, 1);

  // What Fit chose, and what keeps the channel from a player file: shown
  // only while they have something to say, as plain text.
  w.lblfit = Named(new QLabel, "lblfit");
  w.lbllimit = Named(new QLabel, "lbllimit");
  w.lbllimit->setWordWrap(true);
  w.lbllimit->setStyleSheet(WarningStyle(QStringLiteral("QLabel"), QStringLiteral("padding: 4px; ")));
  for (QLabel* label : {w.lblfit, w.lbllimit}) {
    label->setTextFormat(Qt::PlainText);
    label->hide();
  }
  page->addWidget(w.lblfit, 4, 0, 1, 2);
  page->addWidget(w.lbllimit, 5, 0, 1, 2);

  // The progress display takes the buttons' row while a step runs (the view
  // hides the buttons then), so it needs no room of its own.
  w.progress = Named(new QWidget, "progress");
  auto* progress = new QHBoxLayout(w.progress);
  progress->setContentsMargins(0, 0, 0, 0);
  w.lblprogress = Named(new QLabel, "lblprogress");
  w.lblprogress->setTextFormat(Qt::PlainText);
  w.lblprogress->setAlignment(Qt::AlignCenter);
  // A long message is cut rather than widening the window.
  w.lblprogress->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  w.ProgressBar = Named(new QProgressBar, "ProgressBar");
  w.ProgressBar->setRange(0, 100);
  progress->addWidget(w.lblprogress, 1);
  progress->addWidget(w.ProgressBar, 1);
  w.lblprogress->hide();
  w.ProgressBar->hide();
  w.progress->hide();
  page->addWidget(w.progress, 3, 0, 1, 2);

  page->addLayout(BuildPreview(form, w), 6, 0, 1, 2);
  page->setColumnStretch(0, 2);
  page->setColumnStretch(1, 1);
  // The track lists ask for their rows and the roll for its least: the roll
  // takes whatever the window has beyond that, and gives it back first.
  page->setRowStretch(6, 1);

  GroupOptions(window, w.modeOptions);
  GroupOptions(window, w.formatOptions);
  window->setCentralWidget(central);
  return w;
}
