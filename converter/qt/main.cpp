// tonkari-converter: the window program. It shows the main window; a MIDI
// file named on its command line opens at start.
#include <QApplication>
#include <QFileInfo>

#include "app/form1.h"
#include "form_views.h"
#include "main_window.h"
#include "qt_host.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  tonkari::QtHost host(tonkari::RunningProgramFolder());
  RegisterFormViews(host);
  tonkari::Form1 form(host);
  MainWindow window(form, host);
  window.show();
  if (const QStringList arguments = app.arguments(); arguments.size() >= 2) {
    window.openAtStart(QFileInfo(arguments[1]).absoluteFilePath());
  }
  return app.exec();
}
