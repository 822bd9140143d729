#include "roll_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "dpi.h"
#include "engine/roll.h"

namespace tonkari::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TonkariRollView";
constexpr double kPitchAxis = 34;  // room for the octave labels on the left
constexpr double kTimeAxis = 16;   // room for the seconds below
constexpr double kLeastZoom = 2;   // pixels per second
constexpr double kMostZoom = 2000;
constexpr double kZoomStep = 1.5;
constexpr int kWidest = 16'000'000;  // pixels: beyond it the scroll bar loses its precision

// A light colour per track, the channel in a dark one over them.
constexpr std::array<COLORREF, 8> kTrackColours = {RGB(0x9e, 0xca, 0xe1), RGB(0xa1, 0xd9, 0x9b), RGB(0xfd, 0xae, 0x6b),
                                                   RGB(0xbc, 0xbd, 0xdc), RGB(0xfd, 0xd0, 0xa2), RGB(0xc7, 0xe9, 0xc0),
                                                   RGB(0xfc, 0xbb, 0xa1), RGB(0xd9, 0xd9, 0xd9)};
constexpr COLORREF kChannel = RGB(0x1f, 0x2a, 0x6b);
constexpr COLORREF kUnheard = RGB(0xd7, 0x30, 0x27);
constexpr COLORREF kOctaveLine = RGB(0xe0, 0xe0, 0xe0);
constexpr COLORREF kSecondLine = RGB(0xf0, 0xf0, 0xf0);
constexpr COLORREF kAxisText = RGB(0x80, 0x80, 0x80);
constexpr COLORREF kPosition = RGB(0xff, 0x00, 0x00);

// A rectangle from real coordinates, at least one pixel wide and high.
RECT Cell(double left, double top, double width, double height) {
  RECT cell;
  cell.left = std::lround(left);
  cell.top = std::lround(top);
  cell.right = std::max(cell.left + 1, static_cast<LONG>(std::lround(left + width)));
  cell.bottom = std::max(cell.top + 1, static_cast<LONG>(std::lround(top + height)));
  return cell;
}

void Fill(HDC dc, const RECT& area, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// A line `width` pixels wide, from the top left of its first pixel.
void Line(HDC dc, double x0, double y0, double x1, double y1, COLORREF colour, int width) {
  if (x0 == x1) Fill(dc, RECT{std::lround(x0), std::lround(y0), std::lround(x0) + width, std::lround(y1)}, colour);
  else Fill(dc, RECT{std::lround(x0), std::lround(y0), std::lround(x1), std::lround(y0) + width}, colour);
}

// The outline of a cell, `width` pixels inside it.
void Outline(HDC dc, RECT cell, COLORREF colour, int width) {
  SetDCBrushColor(dc, colour);
  for (int i = 0; i < width && cell.right > cell.left && cell.bottom > cell.top; ++i) {
    FrameRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    InflateRect(&cell, -1, -1);
  }
}

void Text(HDC dc, double x, double y, const std::wstring& text) {
  TextOutW(dc, std::lround(x), std::lround(y), text.c_str(), static_cast<int>(text.size()));
}

// Whole seconds as the axis writes them ("2 s").
std::wstring SecondsText(double seconds) { return std::to_wstring(std::lround(seconds)) + L" s"; }

}  // namespace

HWND RollView::Create(HWND parent, int id) {
  static const ATOM registered = [] {
    WNDCLASSEXW type{};
    type.cbSize = sizeof(type);
    type.lpfnWndProc = Procedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.lpszClassName = kClassName;
    return RegisterClassExW(&type);
  }();
  (void)registered;
  return CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL, 0, 0, 0,
                         0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                         nullptr);
}

RollView* RollView::Of(HWND window) { return reinterpret_cast<RollView*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

LRESULT CALLBACK RollView::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new RollView(window)));
  RollView* view = Of(window);
  if (message == WM_NCDESTROY) {
    delete view;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return view ? view->handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT RollView::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;  // the paint covers everything
    case WM_PAINT: paintWindow(); return 0;
    case WM_PRINTCLIENT: paint(reinterpret_cast<HDC>(wParam)); return 0;
    case WM_SIZE: layOut(); return 0;
    case WM_HSCROLL: scrollBar(LOWORD(wParam)); return 0;
    case WM_MOUSEWHEEL: wheel(GET_WHEEL_DELTA_WPARAM(wParam), GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL); return 0;
    case WM_MOUSEHWHEEL: wheel(-GET_WHEEL_DELTA_WPARAM(wParam), false); return 0;
    case WM_LBUTTONDOWN: SetFocus(window_); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: key(wParam); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(window_, nullptr, FALSE); return 0;
    default: return DefWindowProcW(window_, message, wParam, lParam);
  }
}

double RollView::scale() const { return double(DpiOf(window_)) / kBaseDpi; }

SIZE RollView::client() const {
  RECT area{};
  GetClientRect(window_, &area);
  return SIZE{area.right, area.bottom};
}

int RollView::clientWidth() const { return static_cast<int>(client().cx); }

int RollView::contentWidth() const {
  double span = 0;
  if (roll_) span = std::max(0.0, roll_->extents.end - roll_->extents.start);
  const double wide = (kPitchAxis + span * pixelsPerSecond_ / 1000 + 8) * scale();
  return static_cast<int>(std::min<double>(std::max<double>(wide, clientWidth()), kWidest));
}

void RollView::setRoll(const Roll* roll) {
  roll_ = roll;
  layOut();
}

void RollView::setFont(HFONT font) {
  font_ = font;
  layOut();
}

void RollView::setPosition(double ms) {
  position_ = ms;
  if (roll_ && ms >= 0) {
    // Keeps a third of the view on each side of the position.
    const int at = static_cast<int>((kPitchAxis + (ms - roll_->extents.start) * pixelsPerSecond_ / 1000) * scale());
    const int margin = clientWidth() / 3;
    if (at - margin < scroll_) scrollTo(at - margin);
    else if (at + margin > scroll_ + clientWidth()) scrollTo(at + margin - clientWidth());
  }
  InvalidateRect(window_, nullptr, FALSE);
}

void RollView::zoomIn() { zoomTo(std::min(kMostZoom, pixelsPerSecond_ * kZoomStep)); }
void RollView::zoomOut() { zoomTo(std::max(kLeastZoom, pixelsPerSecond_ / kZoomStep)); }

void RollView::zoomTo(double pixelsPerSecond) {
  const double leftMs = scroll_ / scale() / pixelsPerSecond_ * 1000;
  pixelsPerSecond_ = pixelsPerSecond;
  scroll_ = static_cast<int>(leftMs * pixelsPerSecond_ / 1000 * scale());
  layOut();
}

void RollView::layOut() {
  SCROLLINFO bar{};
  bar.cbSize = sizeof(bar);
  bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  bar.nMax = contentWidth() - 1;
  bar.nPage = static_cast<UINT>(std::max(0, clientWidth()));
  scroll_ = std::clamp(scroll_, 0, std::max(0, contentWidth() - clientWidth()));
  bar.nPos = scroll_;
  SetScrollInfo(window_, SB_HORZ, &bar, TRUE);
  InvalidateRect(window_, nullptr, FALSE);
}

void RollView::scrollTo(int x) {
  scroll_ = std::clamp(x, 0, std::max(0, contentWidth() - clientWidth()));
  SetScrollPos(window_, SB_HORZ, scroll_, TRUE);
  InvalidateRect(window_, nullptr, FALSE);
}

void RollView::scrollBar(int request) {
  const int line = std::lround(20 * scale()), page = clientWidth();
  SCROLLINFO bar{};
  bar.cbSize = sizeof(bar);
  bar.fMask = SIF_TRACKPOS;
  GetScrollInfo(window_, SB_HORZ, &bar);
  switch (request) {
    case SB_LINELEFT: return scrollTo(scroll_ - line);
    case SB_LINERIGHT: return scrollTo(scroll_ + line);
    case SB_PAGELEFT: return scrollTo(scroll_ - page);
    case SB_PAGERIGHT: return scrollTo(scroll_ + page);
    case SB_LEFT: return scrollTo(0);
    case SB_RIGHT: return scrollTo(contentWidth());
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return scrollTo(bar.nTrackPos);
    default: return;
  }
}

void RollView::wheel(int delta, bool zoom) {
  if (zoom) {
    if (delta > 0) zoomIn();
    else if (delta < 0) zoomOut();
    return;
  }
  scrollTo(scroll_ - static_cast<int>(std::lround(delta * scale())));
}

void RollView::key(WPARAM key) {
  switch (key) {
    case VK_LEFT: return scrollBar(SB_LINELEFT);
    case VK_RIGHT: return scrollBar(SB_LINERIGHT);
    case VK_PRIOR: return scrollBar(SB_PAGELEFT);
    case VK_NEXT: return scrollBar(SB_PAGERIGHT);
    case VK_HOME: return scrollBar(SB_LEFT);
    case VK_END: return scrollBar(SB_RIGHT);
    case VK_ADD:
    case VK_OEM_PLUS: return zoomIn();
    case VK_SUBTRACT:
    case VK_OEM_MINUS: return zoomOut();
    default: return;
  }
}

void RollView::paintWindow() {
  PAINTSTRUCT ps;
  HDC screen = BeginPaint(window_, &ps);
  const SIZE size = client();
  if (size.cx > 0 && size.cy > 0) {
    HDC buffer = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    const HGDIOBJ old = SelectObject(buffer, bitmap);
    paint(buffer);
    BitBlt(screen, 0, 0, size.cx, size.cy, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, old);
    DeleteObject(bitmap);
    DeleteDC(buffer);
  }
  EndPaint(window_, &ps);
}

void RollView::paint(HDC dc) const {
  const SIZE size = client();
  const RECT all{0, 0, size.cx, size.cy};
  const int saved = SaveDC(dc);
  if (font_) SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  Fill(dc, all, RGB(0xff, 0xff, 0xff));
  if (!roll_ || !roll_->extents.pitched) {
    SetTextColor(dc, kAxisText);
    RECT area = all;
    DrawTextW(dc, L"Choose tracks to see their notes", -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  } else {
    const double s = scale();
    const double axis = kPitchAxis * s, timeAxis = kTimeAxis * s;
    const RollExtents& extents = roll_->extents;
    const int rows = extents.highest - extents.lowest + 3;
    const double rowHeight = std::max(1.0, (size.cy - timeAxis) / rows);
    const double perMs = pixelsPerSecond_ * s / 1000;
    const int thin = std::max(1, static_cast<int>(std::lround(s)));
    const auto x = [&](double ms) { return axis + (ms - extents.start) * perMs - scroll_; };
    const auto y = [&](int pitch) { return (extents.highest + 1 - pitch) * rowHeight; };
    const auto visible = [&](double start, double end) { return x(end) >= 0 && x(start) <= size.cx; };

    // Octave lines at every c, and seconds below.
    for (int pitch = extents.lowest - 1; pitch <= extents.highest + 1; ++pitch) {
      if (pitch % 12 == 0) Line(dc, axis, y(pitch) + rowHeight, size.cx, y(pitch) + rowHeight, kOctaveLine, thin);
    }
    SetTextColor(dc, kAxisText);
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    const double secondStep = std::max(1.0, std::ceil(60 / pixelsPerSecond_));
    // From the first second whose label can show (the ones before are skipped).
    const double firstShownMs = extents.start + (scroll_ - axis - 40 * s) / perMs;
    const double firstSecond =
        std::max(std::ceil(extents.start / 1000 / secondStep), std::floor(firstShownMs / 1000 / secondStep)) * secondStep;
    for (double second = firstSecond; x(second * 1000) <= size.cx; second += secondStep) {
      const double at = x(second * 1000);
      Line(dc, at, 0, at, size.cy - timeAxis, kSecondLine, thin);
      Text(dc, at + 2 * s, size.cy - 3 * s, SecondsText(second));
    }

    for (const RollNote& note : roll_->notes) {
      if (!visible(note.start, note.end)) continue;
      const RECT bar = Cell(x(note.start), y(note.pitch), (note.end - note.start) * perMs, rowHeight);
      Fill(dc, bar, kTrackColours[note.track % kTrackColours.size()]);
      if (!note.heard) Outline(dc, bar, kUnheard, thin);
    }
    const double inset = rowHeight / 4;
    for (const RollRun& run : roll_->channel.runs) {
      if (!visible(run.start, run.end)) continue;
      Fill(dc, Cell(x(run.start), y(run.pitch) + inset, (run.end - run.start) * perMs, rowHeight - 2 * inset), kChannel);
    }
    if (position_ >= 0) Line(dc, x(position_), 0, x(position_), size.cy - timeAxis, kPosition, thin);

    // The octave labels stay in view at the left edge.
    Fill(dc, RECT{0, 0, static_cast<LONG>(std::lround(axis)), size.cy}, RGB(0xff, 0xff, 0xff));
    for (int pitch = extents.lowest; pitch <= extents.highest; ++pitch) {
      if (pitch % 12 == 0) Text(dc, 2 * s, y(pitch) + rowHeight, L"c" + std::to_wstring(pitch / 12 - 1));
    }
  }
  if (GetFocus() == window_) {
    RECT focus = all;
    InflateRect(&focus, -1, -1);
    DrawFocusRect(dc, &focus);
  }
  RestoreDC(dc, saved);
}

}  // namespace tonkari::win32
