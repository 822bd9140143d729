/*
 * Turns lengths of the 96-DPI layout into pixels and makes fonts to match. The fixed DPI is one
 * value for the whole program, and only `DpiOf` reads it: `Scale` and `Fonts` follow it when the
 * caller passes on what `DpiOf` gave. A `Fonts` object owns its three GDI handles and hands them
 * over when moved.
 */
#include "dpi.h"

#include <cmath>
#include <cwchar>
#include <utility>

namespace tonkari::win32 {
namespace {

UINT fixedDpi = 0;

// The message font at `dpi`: the system gives it at its own DPI, and a
// window on another monitor (or at a fixed DPI) scales its height.
LOGFONTW MessageFont(UINT dpi) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  LOGFONTW font{};
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    font = metrics.lfMessageFont;
    const UINT systemDpi = GetDpiForSystem();
    // A height of -12 at a system DPI of 96 becomes -24 for 192.
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(systemDpi ? systemDpi : kBaseDpi));
  } else {
    // 9 points at 72 to the inch, so -12 at 96 DPI; the minus sign asks for character height
    // rather than cell height.
    font.lfHeight = -MulDiv(9, static_cast<int>(dpi), 72);
    std::wcscpy(font.lfFaceName, L"Segoe UI");
  }
  font.lfQuality = CLEARTYPE_QUALITY;
  return font;
}

}  // namespace

UINT DpiOf(HWND window) {
  if (fixedDpi != 0) return fixedDpi;
  const UINT dpi = window ? GetDpiForWindow(window) : GetDpiForSystem();
  return dpi ? dpi : kBaseDpi;
}

void FixDpi(UINT dpi) { fixedDpi = dpi; }

RECT FrameAround(HWND window, SIZE client, bool menu) {
  RECT frame{0, 0, client.cx, client.cy};
  // The system's DPI for the window, also when the layout has a fixed one.
  const UINT dpi = GetDpiForWindow(window);
  AdjustWindowRectExForDpi(&frame, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), menu,
                           static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)), dpi ? dpi : kBaseDpi);
  return frame;
}

// Halves round away from zero: 25 at 144 DPI is 37.5 and gives 38.
int Scale(double base, UINT dpi) { return static_cast<int>(std::lround(base * dpi / kBaseDpi)); }

Fonts::Fonts(UINT dpi) : dpi_(dpi) {
  LOGFONTW font = MessageFont(dpi);
  normal_ = CreateFontIndirectW(&font);
  font.lfWeight = FW_BOLD;
  bold_ = CreateFontIndirectW(&font);
  // The weight is still bold here; a height of -12 becomes -16.8, rounded to -17.
  font.lfHeight = static_cast<LONG>(std::lround(font.lfHeight * 1.4));
  title_ = CreateFontIndirectW(&font);
}

Fonts::~Fonts() { release(); }

// The handles start as null, so the `release` in the assignment finds nothing to delete.
Fonts::Fonts(Fonts&& other) noexcept { *this = std::move(other); }

Fonts& Fonts::operator=(Fonts&& other) noexcept {
  if (this != &other) {
    release();
    dpi_ = other.dpi_;
    // The source is left with null handles, so its destructor cannot delete fonts that now belong
    // here.
    normal_ = std::exchange(other.normal_, nullptr);
    bold_ = std::exchange(other.bold_, nullptr);
    title_ = std::exchange(other.title_, nullptr);
  }
  return *this;
}

void Fonts::release() {
  for (HFONT font : {normal_, bold_, title_}) {
    if (font) DeleteObject(font);
  }
  normal_ = bold_ = title_ = nullptr;
}

SIZE TextSize(HFONT font, const wchar_t* text, int length) {
  HDC dc = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text, length < 0 ? static_cast<int>(std::wcslen(text)) : length, &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size;
}

}  // namespace tonkari::win32
