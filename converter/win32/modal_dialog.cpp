/*
 * Runs a modal dialog from an empty template built in memory and leaves its content to the derived
 * class. run() passes `this` through the system to Procedure(), which stores it on WM_INITDIALOG
 * and calls initialize(); that calls create() and then arrange(), which calls setFonts() and
 * layout() and sizes the window from the result. Afterwards WM_COMMAND goes to command(), and
 * WM_DPICHANGED goes back to arrange(). Dialogs can nest: `innermost` and the below_ of each
 * running dialog form a stack.
 */
#include "modal_dialog.h"

#include <utility>

#include "window_text.h"

namespace tonkari::win32 {
namespace {

HWND innermost = nullptr;

ModalDialog::ShownHook& Hook() {
  static ModalDialog::ShownHook hook;
  return hook;
}

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;

// An empty dialog template: the controls are made when the dialog starts.
struct alignas(DWORD) EmptyTemplate {
  // The system reads three words straight after the template; zeros there mean no menu, the
  // standard dialog class and no title.
  DLGTEMPLATE dialog;
  WORD menu = 0, windowClass = 0, title = 0;
};

}  // namespace

void ModalDialog::SetShownHook(ShownHook hook) { Hook() = std::move(hook); }

HWND ModalDialog::Innermost() { return innermost; }

INT_PTR ModalDialog::run(HWND owner) {
  EmptyTemplate empty{};
  empty.dialog.style = kDialogStyle;
  // Saved before the loop starts, because initialize() overwrites `innermost`. It is put back even
  // when the dialog could not be made.
  below_ = innermost;
  const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &empty.dialog, owner, Procedure,
                                                 reinterpret_cast<LPARAM>(this));
  innermost = below_;
  return result;
}

INT_PTR CALLBACK ModalDialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<ModalDialog*>(lParam);
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    dialog->initialize(window);
    return TRUE;
  }
  auto* dialog = reinterpret_cast<ModalDialog*>(GetWindowLongPtrW(window, DWLP_USER));
  // Messages that arrive before WM_INITDIALOG find no pointer yet and get the default handling.
  if (!dialog) return FALSE;
  switch (message) {
    case WM_COMMAND:
      dialog->command(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_DPICHANGED:
      dialog->arrange(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
      return TRUE;
    default:
      return FALSE;
  }
}

void ModalDialog::initialize(HWND window) {
  window_ = window;
  innermost = window;
  // The fonts must exist before create(), since add() gives each new control the normal one.
  fonts_ = Fonts(DpiOf(window));
  create();
  arrange(fonts_.dpi(), nullptr);
  if (Hook()) Hook()(window);
}

void ModalDialog::arrange(UINT dpi, const RECT* suggested) {
  if (dpi != fonts_.dpi()) fonts_ = Fonts(dpi);
  for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.normal()), FALSE);
  }
  // After the loop, which has just given every child the normal font, and before layout(), which
  // may measure text.
  setFonts();
  const SIZE base = layout();
  const RECT frame = FrameAround(window_, SIZE{Scale(base.cx, dpi), Scale(base.cy, dpi)}, false);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  RECT place{};
  if (suggested) {
    // Only the corner of the suggested rectangle is used; the size still comes from layout().
    place = *suggested;
  } else {
    // Centred over the owner, or over the screen without one.
    RECT over{};
    const HWND owner = GetWindow(window_, GW_OWNER);
    if (owner) GetWindowRect(owner, &over);
    else SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
    // An owner from 100 to 900 and a width of 400 give (1000 - 400) / 2 = 300.
    place.left = (over.left + over.right - width) / 2;
    place.top = (over.top + over.bottom - height) / 2;
  }
  SetWindowPos(window_, nullptr, place.left, place.top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(window_, nullptr, TRUE);
}

HWND ModalDialog::add(const wchar_t* windowClass, std::string_view text, DWORD style, int id, DWORD exStyle) {
  const HWND control = CreateWindowExW(exStyle, windowClass, Utf16(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0,
                                       0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                       GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.normal()), FALSE);
  return control;
}

void ModalDialog::place(HWND control, double x, double y, double width, double height) const {
  const UINT at = dpi();
  const int left = Scale(x, at), top = Scale(y, at);
  // The edges are scaled, not the sizes, so controls that share an edge in the layout still share
  // it after rounding.
  MoveWindow(control, left, top, Scale(x + width, at) - left, Scale(y + height, at) - top, TRUE);
}

double ModalDialog::textWidth(std::string_view text, HFONT font) const {
  const std::wstring wide = Utf16(text);
  const SIZE size = TextSize(font ? font : fonts_.normal(), wide.c_str(), static_cast<int>(wide.size()));
  // Back to layout pixels: 150 pixels measured at 144 DPI give 100.
  return size.cx * double(kBaseDpi) / dpi();
}

double ModalDialog::wrappedHeight(std::string_view text, double width, HFONT font) const {
  const std::wstring wide = Utf16(text);
  RECT area{0, 0, Scale(width, dpi()), 0};
  HDC dc = GetDC(window_);
  const HGDIOBJ old = SelectObject(dc, font ? font : fonts_.normal());
  // DT_CALCRECT draws nothing and only extends the bottom of `area`; DT_NOPREFIX measures an
  // ampersand as an ordinary character.
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &area, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  return area.bottom * double(kBaseDpi) / dpi();
}

}  // namespace tonkari::win32
