// A modal dialog whose controls are made in code and laid out in pixels of
// a 96-DPI screen, scaled to the dialog's DPI. The system runs its modal
// loop, so Tab, Enter (IDOK) and Esc (IDCANCEL) work as in every dialog.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "dpi.h"

namespace tonkari::win32 {

class ModalDialog {
 public:
  virtual ~ModalDialog() = default;

  // Called with each dialog once its controls exist (tests answer through it).
  using ShownHook = std::function<void(HWND dialog)>;
  static void SetShownHook(ShownHook hook);

  // Shows the dialog over `owner` until end(); returns the value given to end().
  INT_PTR run(HWND owner);
  // The dialog shown now over all others (null when none): the owner of a
  // message box or file dialog it opens, so that closing that one never
  // makes the windows under the dialog usable.
  static HWND Innermost();
  HWND window() const { return window_; }

 protected:
  // Makes the controls, in Tab order.
  virtual void create() = 0;
  // Places the controls for the current DPI; returns the client size in
  // pixels of the 96-DPI layout.
  virtual SIZE layout() = 0;
  // A WM_COMMAND from a control (IDOK for Enter, IDCANCEL for Esc and the
  // close button).
  virtual void command(int id, int code) = 0;
  // Sets the fonts other than the normal one, after every change of DPI.
  virtual void setFonts() {}

  // A child control with the normal font.
  HWND add(const wchar_t* windowClass, std::string_view text, DWORD style, int id, DWORD exStyle = 0);
  // Moves a control to a rectangle of the 96-DPI layout.
  void place(HWND control, double x, double y, double width, double height) const;
  // Width and height of a text in the normal font, in 96-DPI pixels.
  double textWidth(std::string_view text, HFONT font = nullptr) const;
  // Height of a text wrapped at `width` (96-DPI pixels).
  double wrappedHeight(std::string_view text, double width, HFONT font = nullptr) const;
  void end(INT_PTR result) { EndDialog(window_, result); }
  const Fonts& fonts() const { return fonts_; }
  UINT dpi() const { return fonts_.dpi(); }

 private:
  static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void initialize(HWND window);
  // Lays the controls out at `dpi` and sizes the dialog; keeps its centre
  // unless `suggested` (from WM_DPICHANGED) gives its place.
  void arrange(UINT dpi, const RECT* suggested);

  HWND window_ = nullptr;
  HWND below_ = nullptr;  // the dialog that was innermost before this one
  Fonts fonts_;
};

}  // namespace tonkari::win32
