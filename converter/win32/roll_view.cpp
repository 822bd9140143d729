/*
 * Paints a piano roll in a child window and turns the mouse, wheel, keys and scroll bar into
 * scrolling, zooming or a chosen time. The RollView object is made and deleted by Procedure()
 * along with its window. For each operation view() gathers the client size, zoom, scroll and
 * position, metrics() measures the font, and the scene functions work out the plot, scroll range
 * or pieces to draw from them. A change of roll, font, zoom or size must end in layOut(), which
 * brings the scroll and its bar back into step and asks for a repaint.
 */
#include "roll_view.h"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <variant>

#include "dpi.h"
#include "engine/roll.h"
#include "window_text.h"

namespace tonkari::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TonkariRollView";
constexpr double kLineStep = 20;  // pixels of a 96-DPI screen per arrow key or scroll bar arrow

COLORREF Colour(Ink ink, uint32_t track = 0) {
  const Rgb rgb = ColourOf(ink, track);
  return RGB(rgb.red, rgb.green, rgb.blue);
}

// A rectangle from real coordinates, at least one pixel wide and high.
RECT Cell(double left, double top, double width, double height) {
  RECT cell;
  cell.left = std::lround(left);
  cell.top = std::lround(top);
  // The right edge is rounded, not the width, so cells that touch in real coordinates leave no
  // gap. For left 10.2 and width 0.2 both edges round to 10, and the minimum makes the right edge
  // 11.
  cell.right = std::max(cell.left + 1, static_cast<LONG>(std::lround(left + width)));
  cell.bottom = std::max(cell.top + 1, static_cast<LONG>(std::lround(top + height)));
  return cell;
}

void Fill(HDC dc, const RECT& area, COLORREF colour) {
  // The stock DC brush takes its colour from the DC, so there is no brush to create or delete per
  // piece.
  SetDCBrushColor(dc, colour);
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// The outline of a cell, `width` pixels inside it.
void Outline(HDC dc, RECT cell, COLORREF colour, int width) {
  SetDCBrushColor(dc, colour);
  // Each turn draws a frame one pixel thick and shrinks the cell. A tall cell 3 pixels wide takes
  // frames of width 3 and 1 and then stops, even if `width` asks for more.
  for (int i = 0; i < width && cell.right > cell.left && cell.bottom > cell.top; ++i) {
    FrameRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    InflateRect(&cell, -1, -1);
  }
}

// Paints the pieces of a scene with GDI.
struct ScenePainter {
  HDC dc;
  int lineWidth;

  // One overload for each kind of piece; std::visit in paint() picks the one that fits.
  void operator()(const SceneRect& rect) const {
    const RECT cell = Cell(rect.x, rect.y, rect.width, rect.height);
    Fill(dc, cell, Colour(rect.ink, rect.track));
    if (rect.outlined) Outline(dc, cell, Colour(Ink::Unheard), lineWidth);
  }
  void operator()(const SceneLine& line) const {
    const LONG x = std::lround(line.x0), y = std::lround(line.y0);
    // Equal x values make a vertical line. Any other line is drawn horizontally at y0, and y1 is
    // not read.
    if (line.x0 == line.x1) Fill(dc, RECT{x, y, x + lineWidth, std::lround(line.y1)}, Colour(line.ink));
    else Fill(dc, RECT{x, y, std::lround(line.x1), y + lineWidth}, Colour(line.ink));
  }
  void operator()(const SceneLabel& label) const {
    const UINT align = label.anchor == Anchor::Start ? TA_LEFT : label.anchor == Anchor::Middle ? TA_CENTER : TA_RIGHT;
    // TA_BASELINE makes the label's y the line its letters stand on, not the top of the text.
    SetTextAlign(dc, align | TA_BASELINE);
    const std::wstring text = Utf16(label.text);
    TextOutW(dc, std::lround(label.x), std::lround(label.y), text.c_str(), static_cast<int>(text.size()));
  }
};

}  // namespace

HWND RollView::Create(HWND parent, int id) {
  // A static local, so the window class is registered once, at the first call, however many views
  // are made.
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
  // Made without a size; when the parent gives it one, WM_SIZE runs layOut().
  return CreateWindowExW(WS_EX_CLIENTEDGE, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_HSCROLL, 0, 0, 0,
                         0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                         nullptr);
}

RollView* RollView::Of(HWND window) { return reinterpret_cast<RollView*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

LRESULT CALLBACK RollView::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The object is made here so that the messages that follow, including the rest of this one,
  // reach handle().
  if (message == WM_NCCREATE) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new RollView(window)));
  RollView* view = Of(window);
  // The last message of the window. Clearing the pointer makes Of() return null from then on.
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
    // A positive delta means right for this wheel, but wheel() scrolls left for a positive delta,
    // hence the sign.
    case WM_MOUSEHWHEEL: wheel(-GET_WHEEL_DELTA_WPARAM(wParam), false); return 0;
    case WM_LBUTTONDOWN:
      SetFocus(window_);
      click(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      return 0;
    // Keeps a dialog-style message loop from using the arrow keys to move the focus, so that key()
    // receives them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: key(wParam); return 0;
    case WM_SETFOCUS:
    // paint() draws the focus rectangle, so the picture changes with the focus.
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

RollMetrics RollView::metrics() const {
  RollMetrics metrics;
  metrics.unit = scale();
  const HFONT font = font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HDC dc = GetDC(window_);
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW text{};
  GetTextMetricsW(dc, &text);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  metrics.textHeight = text.tmHeight + text.tmExternalLeading;
  metrics.textAscent = text.tmAscent;
  // Captures the font handle by value, so the font must still exist whenever the returned metrics
  // measure a label.
  metrics.textWidth = [font](std::string_view label) {
    const std::wstring wide = Utf16(label);
    return static_cast<double>(TextSize(font, wide.c_str(), static_cast<int>(wide.size())).cx);
  };
  return metrics;
}

RollWindow RollView::view() const {
  const SIZE size = client();
  return RollWindow{double(size.cx), double(size.cy), pixelsPerSecond_, double(scroll_), position_};
}

const Roll& RollView::shown() const {
  // An empty roll in place of null lets the other methods work without testing roll_.
  static const Roll kNoRoll;
  return roll_ ? *roll_ : kNoRoll;
}

// Rounded up so that a last fraction of a pixel can still be scrolled into view.
int RollView::scrollRange() const { return static_cast<int>(std::ceil(ScrollRange(shown(), view(), metrics()))); }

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
  // A position below 0 leaves the scroll alone; the repaint below is then what removes the old
  // mark.
  if (ms >= 0) scrollTo(static_cast<int>(std::lround(ScrollToShow(shown(), view(), metrics(), ms))));
  InvalidateRect(window_, nullptr, FALSE);
}

void RollView::zoomIn() { zoomTo(RollZoom::In(pixelsPerSecond_, shown().extents.end - shown().extents.start)); }
void RollView::zoomOut() { zoomTo(RollZoom::Out(pixelsPerSecond_)); }

void RollView::zoomTo(double pixelsPerSecond) {
  // Taken before the zoom changes, since the time at the left edge depends on the old one.
  const RollPlot before = WindowPlot(shown(), view(), metrics());
  const double leftMs = before.msAt(before.left);
  pixelsPerSecond_ = pixelsPerSecond;
  // For a left edge 10000 ms after the start, 50 pixels per second and 144 DPI this gives 10000 *
  // 50 / 1000 * 1.5 = 750. layOut() then clamps it.
  scroll_ = static_cast<int>(std::lround((leftMs - before.startMs) * pixelsPerSecond_ / 1000 * scale()));
  layOut();
}

void RollView::layOut() {
  const int range = scrollRange();
  const int page = std::max(0, static_cast<int>(WindowPlot(shown(), view(), metrics()).width));
  SCROLLINFO bar{};
  bar.cbSize = sizeof(bar);
  // SIF_DISABLENOSCROLL greys the bar out instead of hiding it, so the client height does not
  // change when everything fits.
  bar.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  // The greatest position a scroll bar reaches is nMax - nPage + 1. A range of 300 and a page of
  // 500 give nMax 799, and so a last position of 300.
  bar.nMax = range + page - 1;
  bar.nPage = static_cast<UINT>(page);
  scroll_ = std::clamp(scroll_, 0, range);
  bar.nPos = scroll_;
  SetScrollInfo(window_, SB_HORZ, &bar, TRUE);
  InvalidateRect(window_, nullptr, FALSE);
}

void RollView::scrollTo(int x) {
  // Clamped here, so callers may pass positions beyond either end.
  scroll_ = std::clamp(x, 0, scrollRange());
  SetScrollPos(window_, SB_HORZ, scroll_, TRUE);
  InvalidateRect(window_, nullptr, FALSE);
}

void RollView::scrollBar(int request) {
  const int line = static_cast<int>(std::lround(kLineStep * scale()));
  const int page = static_cast<int>(WindowPlot(shown(), view(), metrics()).width);
  SCROLLINFO bar{};
  bar.cbSize = sizeof(bar);
  // The position in the message itself has only 16 bits; nTrackPos has 32, which long rolls need.
  bar.fMask = SIF_TRACKPOS;
  GetScrollInfo(window_, SB_HORZ, &bar);
  switch (request) {
    case SB_LINELEFT: return scrollTo(scroll_ - line);
    case SB_LINERIGHT: return scrollTo(scroll_ + line);
    case SB_PAGELEFT: return scrollTo(scroll_ - page);
    case SB_PAGERIGHT: return scrollTo(scroll_ + page);
    case SB_LEFT: return scrollTo(0);
    case SB_RIGHT: return scrollTo(scrollRange());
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
  // One notch is a delta of 120: 120 pixels at 96 DPI, 180 at 144. Turning the wheel forward moves
  // towards the start.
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

void RollView::click(int x, int y) {
  const Roll& roll = shown();
  const RollPlot plot = WindowPlot(roll, view(), metrics());
  if (!roll.extents.pitched || x < plot.left || y < plot.top || y > plot.top + plot.height) return;
  // A time before 0 is reported as 0.
  if (onTimeChosen) onTimeChosen(std::max(0.0, plot.msAt(x)));
}

void RollView::paintWindow() {
  PAINTSTRUCT ps;
  HDC screen = BeginPaint(window_, &ps);
  const SIZE size = client();
  // With an empty client area nothing is drawn, but BeginPaint and EndPaint still run, or WM_PAINT
  // would keep coming.
  if (size.cx > 0 && size.cy > 0) {
    HDC buffer = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    const HGDIOBJ old = SelectObject(buffer, bitmap);
    paint(buffer);
    BitBlt(screen, 0, 0, size.cx, size.cy, buffer, 0, 0, SRCCOPY);
    // The bitmap must be out of the DC before it can be deleted.
    SelectObject(buffer, old);
    DeleteObject(bitmap);
    DeleteDC(buffer);
  }
  EndPaint(window_, &ps);
}

void RollView::paint(HDC dc) const {
  // The DC may belong to the sender of WM_PRINTCLIENT, so its font, colours and alignment are
  // restored at the end.
  const int saved = SaveDC(dc);
  if (font_) SelectObject(dc, font_);
  SetBkMode(dc, TRANSPARENT);
  const Rgb text = ColourOf(Ink::Text);
  SetTextColor(dc, RGB(text.red, text.green, text.blue));
  const RollScene scene = WindowScene(shown(), view(), metrics());
  const ScenePainter painter{dc, static_cast<int>(scene.lineWidth)};
  // Drawn in the scene's order, so later pieces cover earlier ones.
  for (const ScenePiece& piece : scene.pieces) std::visit(painter, piece);
  if (GetFocus() == window_) {
    RECT focus{0, 0, static_cast<LONG>(scene.width), static_cast<LONG>(scene.height)};
    InflateRect(&focus, -1, -1);
    DrawFocusRect(dc, &focus);
  }
  RestoreDC(dc, saved);
}

}  // namespace tonkari::win32
