#pragma once

#include <QObject>
#include <vector>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;
class RollView;

namespace tonkari {
class Form1;
}

// The visible controls of the main window, named as the form names them.
// Each widget's objectName is its control name, so tests can find it.
struct MainWindowWidgets {
  // The preview below the adjustments: the piano roll with its buttons.
  RollView* roll;
  QPushButton* cmdplay;
  QPushButton* cmdplayoriginal;
  QPushButton* cmdstop;
  QPushButton* cmdzoomin;
  QPushButton* cmdzoomout;

  QMenu* mnu_file;
  QAction* mnuOpen;
  QAction* mnuSave;
  std::vector<QAction*> mnuRecent;  // one per recent file the model may list
  QAction* mnuRecentBar;
  QAction* mnuQuit;
  QAction* mnuAbout;

  QGroupBox* Frame4;
  QListWidget* lsttracks;
  QListWidget* lsttracks2;
  QPushButton* cmdAdd;
  QPushButton* cmddel;

  QGroupBox* Frame3;
  std::vector<QRadioButton*> modeOptions;  // one per PolyNotes mode, named opt1, opt2, ...
  QLineEdit* txtarpeggio;

  QGroupBox* Frame1;
  QLineEdit* txttempo1;
  QLineEdit* txttempo2;
  QLineEdit* txtduree;
  QLineEdit* txtoct;
  QLineEdit* txtfrom;
  QLineEdit* txtto;
  QCheckBox* chkseparate;
  QGroupBox* Frame2;
  QLabel* txtlose;
  QLabel* txtheard;
  QLabel* txtrepeats;

  QGroupBox* Frame5;
  std::vector<QRadioButton*> formatOptions;  // one per channel format, named opt_asm, opt_c, ...
  QLineEdit* txtsize;

  QPushButton* cmdconvert;
  QPushButton* cmdfit;
  QLabel* lblfit;
  QLabel* lbllimit;
  QPushButton* cmdplayer;
  QWidget* progress;  // holds lblprogress and ProgressBar, in the place of the two buttons above
  QLabel* lblprogress;
  QLabel* lblsettings;
  QLabel* lblwarnings;
  QProgressBar* ProgressBar;
};

// Creates the menus and controls of the main window inside `window`, laid
// out in their frames, with the captions and labels of `form`. The changing
// state (texts, enabling, lists) is the view's to show.
MainWindowWidgets BuildMainWindowWidgets(QMainWindow* window, const tonkari::Form1& form);
