// tonkari-window-driver PROGRAM_FOLDER SONG.mid [--fit] [--repeat N] [--png FILE] [--scroll N]
// Drives the main window without a user: File > Open of SONG.mid (the
// dialog answered by the driver), every track moved to "Convert tracks",
// Convert (with --fit: Fit, which converts). Prints the milliseconds of Open
// and of Convert (with --repeat, the medians of N rounds of the three, which
// a profile of one of them needs); with --png saves a picture of the window
// afterwards, with --scroll after N notches of the wheel on the roll. The
// viewer is not started.
#include <QApplication>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "roll_view.h"
#include "test_window.h"

namespace {

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const char* png = nullptr;
  int notches = 0;
  int rounds = 1;
  bool fit = false;
  bool usable = argc >= 3;
  for (int i = 3; usable && i < argc; ++i) {
    if (std::strcmp(argv[i], "--fit") == 0) fit = true;
    else if (i + 1 == argc) usable = false;
    else if (std::strcmp(argv[i], "--png") == 0) png = argv[++i];
    else if (std::strcmp(argv[i], "--scroll") == 0) notches = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--repeat") == 0) rounds = std::atoi(argv[++i]);
    else usable = false;
  }
  if (!usable || notches < 0 || rounds < 1) {
    std::fputs("usage: tonkari-window-driver PROGRAM_FOLDER SONG.mid [--fit] [--repeat N] [--png FILE] [--scroll N]\n",
               stderr);
    return 1;
  }
  TestWindow t(argv[1]);
  QApplication::processEvents();

  std::vector<double> openMs, convertMs;
  bool converts = true;
  for (int round = 0; round < rounds && converts; ++round) {
    // Each command starts as a user's would, from an event loop that has
    // just processed what was pending.
    QApplication::processEvents();
    openMs.push_back(Milliseconds([&] { t.open(argv[2]); }));
    t.chooseAllTracks();
    converts = t.window.widgets().cmdconvert->isEnabled();
    QPushButton* command = fit ? t.window.widgets().cmdfit : t.window.widgets().cmdconvert;
    QApplication::processEvents();
    if (converts) convertMs.push_back(Milliseconds([&] { command->click(); }));
  }
  for (const auto& message : t.host.messages) std::fprintf(stderr, "message: %s\n", message.text.c_str());
  if (!converts) {
    std::fputs("tonkari-window-driver: the file gave no track to convert\n", stderr);
    return 1;
  }
  std::printf("open_ms %.2f\nconvert_ms %.2f\n", Median(openMs), Median(convertMs));

  QWidget* roll = t.window.widgets().roll->viewport();
  for (int i = 0; i < notches; ++i) {
    QWheelEvent wheel(QPointF(100, 50), roll->mapToGlobal(QPointF(100, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(roll, &wheel);
  }
  if (png) {
    QApplication::processEvents();
    if (!t.window.grab().save(QString::fromLocal8Bit(png))) {
      std::fprintf(stderr, "tonkari-window-driver: cannot write %s\n", png);
      return 1;
    }
  }
  return 0;
}
