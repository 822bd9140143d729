// Sizes and fonts at a window's DPI. Layouts are written in pixels of a
// 96-DPI screen and scaled here; the fonts are the system's message font at
// that DPI.
#pragma once

#include <windows.h>

namespace tonkari::win32 {

inline constexpr UINT kBaseDpi = 96;

// The DPI a window is shown at: the system's for that window, unless a
// fixed DPI was set for the whole program (tests and pictures at 200 %).
UINT DpiOf(HWND window);
// Sets (or with 0 clears) the fixed DPI.
void FixDpi(UINT dpi);

// The window rectangle (from 0, 0) around a client area of this size: the
// frame and menu bar as the system draws them for this window.
RECT FrameAround(HWND window, SIZE client, bool menu);

// A length of the 96-DPI layout at `dpi`, rounded to whole pixels.
int Scale(double base, UINT dpi);

// The fonts of a window at one DPI, released with it.
class Fonts {
 public:
  Fonts() = default;
  explicit Fonts(UINT dpi);
  ~Fonts();
  Fonts(Fonts&& other) noexcept;
  Fonts& operator=(Fonts&& other) noexcept;
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  HFONT normal() const { return normal_; }
  HFONT bold() const { return bold_; }
  // Bold and 1.4 times as large: the title of the About box.
  HFONT title() const { return title_; }
  UINT dpi() const { return dpi_; }

 private:
  void release();

  UINT dpi_ = kBaseDpi;
  HFONT normal_ = nullptr;
  HFONT bold_ = nullptr;
  HFONT title_ = nullptr;
};

// Width and height of a single line of text in `font`, in pixels.
SIZE TextSize(HFONT font, const wchar_t* text, int length = -1);

}  // namespace tonkari::win32
