// notepad FILE: shows FILE read-only in a monospace font.
#include <QApplication>
#include <QMessageBox>

#include <cstdio>

#include "viewer_text.h"
#include "viewer_window.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: notepad FILE\n", stderr);
    return 1;
  }
  // Read before anything else: the caller may remove the file soon after
  // starting the viewer.
  const QString path = QString::fromLocal8Bit(argv[1]);
  const ViewerText contents = ReadViewerText(path);

  QApplication app(argc, argv);
  if (!contents.ok) {
    std::fprintf(stderr, "notepad: %s\n", qPrintable(contents.error));
    QMessageBox::critical(nullptr, QStringLiteral("notepad"), contents.error);
    return 1;
  }
  ViewerWindow window(path, contents.text);
  window.show();
  return app.exec();
}
