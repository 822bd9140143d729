// tonkari-window-driver PROGRAM_FOLDER SONG.mid [--png FILE]
// Drives the main window without a user: File > Open of SONG.mid (the
// dialog answered by the driver), every track moved to "Convert tracks",
// Convert. Prints the milliseconds of Open and of Convert; with --png saves
// a picture of the window afterwards. The viewer is not started.
#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include "test_window.h"

namespace {

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const bool withPng = argc == 5 && std::strcmp(argv[3], "--png") == 0;
  if (argc != 3 && !withPng) {
    std::fputs("usage: tonkari-window-driver PROGRAM_FOLDER SONG.mid [--png FILE]\n", stderr);
    return 1;
  }
  TestWindow t(argv[1]);
  QApplication::processEvents();

  const double openMs = Milliseconds([&] { t.open(argv[2]); });
  t.chooseAllTracks();
  const bool converts = t.window.widgets().cmdconvert->isEnabled();
  const double convertMs = converts ? Milliseconds([&] { t.window.widgets().cmdconvert->click(); }) : 0;
  for (const auto& message : t.host.messages) std::fprintf(stderr, "message: %s\n", message.text.c_str());
  if (!converts) {
    std::fputs("tonkari-window-driver: the file gave no track to convert\n", stderr);
    return 1;
  }
  std::printf("open_ms %.1f\nconvert_ms %.1f\n", openMs, convertMs);

  if (withPng) {
    QApplication::processEvents();
    if (!t.window.grab().save(QString::fromLocal8Bit(argv[4]))) {
      std::fprintf(stderr, "tonkari-window-driver: cannot write %s\n", argv[4]);
      return 1;
    }
  }
  return 0;
}
