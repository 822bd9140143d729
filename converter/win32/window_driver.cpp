// tonkari-window-driver PROGRAM_FOLDER SONG.mid [--bmp FILE] [--scale N] [--scroll N]
// Drives the main window without a user: File > Open of SONG.mid (the
// dialog answered by the driver), every track moved to "Convert tracks",
// Convert. Prints the milliseconds of Open and of Convert; with --bmp saves
// a picture of the window afterwards (24-bit BMP), with --scale laid out at
// N times 96 DPI, with --scroll after N notches of the wheel on the roll.
// The viewer is not started.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dpi.h"
#include "test_window.h"
#include "window_text.h"

namespace {

using namespace tonkari;
using namespace tonkari::win32;

struct Options {
  std::string folder, song, bmp;
  double scale = 0;  // 0: the system's DPI
  int notches = 0;   // of the wheel on the roll
};

bool ReadOptions(int argc, wchar_t** argv, Options& options) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(Utf8(argv[i]));
  if (args.size() < 2) return false;
  options.folder = args[0];
  options.song = args[1];
  for (size_t i = 2; i < args.size(); i += 2) {
    if (i + 1 >= args.size()) return false;
    if (args[i] == "--bmp") options.bmp = args[i + 1];
    else if (args[i] == "--scale") options.scale = std::atof(args[i + 1].c_str());
    else if (args[i] == "--scroll") options.notches = std::atoi(args[i + 1].c_str());
    else return false;
  }
  return options.scale >= 0 && options.scale <= 8 && options.notches >= 0;
}

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A 24-bit BMP: rows from the bottom, each padded to four bytes.
bool SaveBmp(const Picture& picture, const std::string& path) {
  const uint32_t row = (static_cast<uint32_t>(picture.width) * 3 + 3) & ~3u;
  const uint32_t imageSize = row * static_cast<uint32_t>(picture.height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4d42;  // "BM"
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file.bfSize = file.bfOffBits + imageSize;
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = picture.width;
  info.biHeight = picture.height;
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biCompression = BI_RGB;
  info.biSizeImage = imageSize;
  std::vector<unsigned char> pixels(imageSize, 0);
  for (int y = 0; y < picture.height; ++y) {
    unsigned char* out = pixels.data() + static_cast<size_t>(picture.height - 1 - y) * row;
    for (int x = 0; x < picture.width; ++x) {
      const COLORREF colour = picture.at(x, y);
      *out++ = GetBValue(colour);
      *out++ = GetGValue(colour);
      *out++ = GetRValue(colour);
    }
  }
  std::ofstream bmp(std::filesystem::path(Utf16(path)), std::ios::binary);
  bmp.write(reinterpret_cast<const char*>(&file), sizeof(file));
  bmp.write(reinterpret_cast<const char*>(&info), sizeof(info));
  bmp.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  return static_cast<bool>(bmp.flush());
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    std::fputs("usage: tonkari-window-driver PROGRAM_FOLDER SONG.mid [--bmp FILE] [--scale N] [--scroll N]\n", stderr);
    return 1;
  }
  if (options.scale > 0) FixDpi(static_cast<UINT>(kBaseDpi * options.scale + 0.5));
  TestWindow t(options.folder);
  // At the top left of the screen, at the size it opens with there.
  SetWindowPos(t.window.window(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  PumpMessages();

  const double openMs = Milliseconds([&] { t.open(options.song); });
  t.chooseAllTracks();
  const bool converts = IsWindowEnabled(t.window.control(kCmdconvert));
  const double convertMs = converts ? Milliseconds([&] { t.press(kCmdconvert); }) : 0;
  for (const auto& message : t.host.messages) std::fprintf(stderr, "message: %s\n", message.text.c_str());
  if (!converts) {
    std::fputs("tonkari-window-driver: the file gave no track to convert\n", stderr);
    return 1;
  }
  std::printf("open_ms %.1f\nconvert_ms %.1f\n", openMs, convertMs);

  for (int i = 0; i < options.notches; ++i) {
    SendMessageW(t.window.control(kRoll), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  }
  if (!options.bmp.empty()) {
    RedrawWindow(t.window.window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    PumpMessages();
    const Picture picture = ScreenPicture(t.window.window());
    if (picture.pixels.empty()) {
      RECT area{};
      GetWindowRect(t.window.window(), &area);
      std::fprintf(stderr, "tonkari-window-driver: the window (%ldx%ld) does not fit on the screen (%dx%d)\n",
                   area.right - area.left, area.bottom - area.top, GetSystemMetrics(SM_CXSCREEN),
                   GetSystemMetrics(SM_CYSCREEN));
      return 1;
    }
    if (!SaveBmp(picture, options.bmp)) {
      std::fprintf(stderr, "tonkari-window-driver: cannot write %s\n", options.bmp.c_str());
      return 1;
    }
  }
  return 0;
}
