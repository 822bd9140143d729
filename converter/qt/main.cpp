// tonkari-converter: the window program. It shows the main window and
// nothing else; it reads no command line and no settings.
#include <QApplication>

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
  return app.exec();
}
