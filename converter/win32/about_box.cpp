/*
 * Shows a `frmAbout` model in native controls and hands clicks back to it. The window keeps no
 * text of its own: whenever the model calls `onChanged`, `refresh` copies all captions again.
 * `ShowAboutBox` holds the box on its stack, so the callback is in place only while the dialog
 * exists.
 */
#include "about_box.h"

#include <algorithm>

#include "app/about.h"
#include "modal_dialog.h"
#include "window_text.h"

namespace tonkari::win32 {
namespace {

// The program's icon (resource 1), or the system's application icon.
HICON ProgramIcon(int size) {
  const HINSTANCE program = GetModuleHandleW(nullptr);
  auto* icon = static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
  if (!icon) icon = static_cast<HICON>(LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, size, size, LR_SHARED));
  return icon;
}

class AboutBox : public ModalDialog {
 public:
  explicit AboutBox(frmAbout& form) : form_(form) {}
  ~AboutBox() override {
    // The callback holds `this` and the form outlives the box, so a later change would reach a
    // destroyed object if it stayed set.
    form_.onChanged = nullptr;
    if (icon_) DestroyIcon(icon_);
  }

 protected:
  void create() override {
    picIcon_ = add(L"STATIC", "", SS_ICON | SS_CENTERIMAGE, kAboutIcon);
    lblTitle_ = add(L"STATIC", "", SS_NOPREFIX, kAboutTitle);
    lblVersion_ = add(L"STATIC", "", SS_NOPREFIX, kAboutVersion);
    lblDescription_ = add(L"STATIC", "", SS_NOPREFIX, kAboutDescription);
    lblDisclaimer_ = add(L"STATIC", "", SS_NOPREFIX, kAboutDisclaimer);
    cmdOK_ = add(L"BUTTON", "", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    cmdSysInfo_ = add(L"BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON, kAboutSysInfo);
    // Set only once the controls exist, because `refresh` writes to their handles.
    form_.onChanged = [this] { refresh(); };
    refresh();
  }

  void setFonts() override {
    SendMessageW(lblTitle_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts().title()), FALSE);
    if (icon_) DestroyIcon(icon_);
    // Loaded afresh at the pixel size for this DPI, for example 64 at 192 DPI.
    icon_ = ProgramIcon(Scale(32, dpi()));
    SendMessageW(picIcon_, STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
  }

  SIZE layout() override {
    // The text column is 440 - 60 - 12 = 368 wide.
    constexpr double kWidth = 440, kMargin = 12, kText = 60, kButton = 110;
    const double textWidth = kWidth - kText - kMargin;
    place(picIcon_, kMargin, kMargin, 36, 36);
    const double titleHeight = wrappedHeight(form_.lblTitle.caption, textWidth, fonts().title());
    place(lblTitle_, kText, kMargin, textWidth, titleHeight);
    double y = kMargin + titleHeight + 4;
    // Any single word would do here: it only measures the height of one line.
    const double line = wrappedHeight("Version", textWidth);
    place(lblVersion_, kText, y, textWidth, line);
    // Moves down by two line heights although the version's control takes one, which leaves a
    // blank line before the description.
    y += 2 * line + 4;
    const double description = wrappedHeight(form_.lblDescription.caption, textWidth);
    place(lblDescription_, kText, y, textWidth, description);
    y += description + 18;
    // 440 - 24 - 110 - 12 = 294, so the text ends 12 before the buttons.
    const double disclaimerWidth = kWidth - 2 * kMargin - kButton - 12;
    place(lblDisclaimer_, kMargin, y + 4, disclaimerWidth,
          std::max(line, wrappedHeight(form_.lblDisclaimer.caption, disclaimerWidth)));
    place(cmdOK_, kWidth - kMargin - kButton, y, kButton, 25);
    place(cmdSysInfo_, kWidth - kMargin - kButton, y + 31, kButton, 25);
    // The second button ends at y + 31 + 25 = y + 56; the margin follows.
    return SIZE{static_cast<LONG>(kWidth), static_cast<LONG>(y + 56 + kMargin)};
  }

  void command(int id, int) override {
    if (id == IDOK || id == IDCANCEL) form_.cmdOK_Click();
    else if (id == kAboutSysInfo) form_.cmdSysInfo_Click();
  }

 private:
  void refresh() {
    ShowText(window(), form_.caption);
    ShowText(lblTitle_, form_.lblTitle.caption);
    ShowText(lblVersion_, form_.lblVersion.caption);
    ShowText(lblDescription_, form_.lblDescription.caption);
    ShowText(lblDisclaimer_, form_.lblDisclaimer.caption);
    ShowText(cmdOK_, form_.cmdOK.caption);
    ShowText(cmdSysInfo_, form_.cmdSysInfo.caption);
    // The click handlers never end the dialog themselves; it closes here, when the model reports
    // that it is unloaded.
    if (form_.unloaded()) end(IDOK);
  }

  frmAbout& form_;
  HICON icon_ = nullptr;
  HWND picIcon_ = nullptr, lblTitle_ = nullptr, lblVersion_ = nullptr, lblDescription_ = nullptr,
       lblDisclaimer_ = nullptr, cmdOK_ = nullptr, cmdSysInfo_ = nullptr;
};

}  // namespace

void ShowAboutBox(frmAbout& form, HWND owner) {
  AboutBox box(form);
  box.run(owner);
}

}  // namespace tonkari::win32
