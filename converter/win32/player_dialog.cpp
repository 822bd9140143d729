/*
 * Shows a Form2 in a modal dialog and passes the user's input back to it. command() turns clicks
 * into calls of the form's methods and typed text into captions of its boxes. In the other
 * direction, form_.onChanged is set to refresh(), which copies the form's state into the controls.
 * The dialog ends only from refresh(), once the form says it is closed, so the close button and
 * Esc also go through the form.
 */
#include "player_dialog.h"

#include <algorithm>
#include <array>
#include <string>

#include "app/form2.h"
#include "modal_dialog.h"
#include "window_text.h"

namespace tonkari::win32 {
namespace {

class PlayerDialog : public ModalDialog {
 public:
  // Each line ties a text box of the form to a control id. The array's order is both the order of
  // the rows and the Tab order. The lines hold pointers into the form, so it must outlive the
  // dialog.
  explicit PlayerDialog(Form2& form)
      : form_(form),
        lines_{{{&form.txtfile, kPlayerFile},
                {&form.txt_name, kPlayerName},
                {&form.txt_description, kPlayerDescription},
                {&form.txt_autor, kPlayerAuthor},
                {&form.txt_compositor, kPlayerComposer}}} {}
  // The callback captures `this`; the form lives on after the dialog and must not call into it.
  ~PlayerDialog() override { form_.onChanged = nullptr; }

 protected:
  void create() override {
    // Most texts start empty because refresh() fills them at the end. The labels of the lines are
    // the exception: they are set here and not touched again.
    heading_ = add(L"STATIC", "", SS_CENTER | SS_NOPREFIX, kPlayerHeading);
    for (Line& line : lines_) {
      line.label = add(L"STATIC", line.box->label, SS_NOPREFIX | SS_RIGHT, -1);
      line.field = add(L"EDIT", line.box->caption, WS_TABSTOP | ES_AUTOHSCROLL, line.id, WS_EX_CLIENTEDGE);
      // A maxLength of 0 leaves the control's own limit in place.
      if (line.box->maxLength > 0) SendMessageW(line.field, EM_LIMITTEXT, line.box->maxLength, 0);
    }
    commentsFrame_ = add(L"BUTTON", "", BS_GROUPBOX, kPlayerCommentsFrame);
    // ES_WANTRETURN makes Enter start a new line here instead of going to the dialog as IDOK.
    comments_ = add(L"EDIT", "", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                    kPlayerComments, WS_EX_CLIENTEDGE);
    // WS_GROUP here and on channel1_ bounds the group, so the arrow keys move between mono and
    // stereo only. BS_RADIOBUTTON does not check itself on a click: the mark comes from the form,
    // through ShowOption().
    mono_ = add(L"BUTTON", "", WS_TABSTOP | WS_GROUP | BS_RADIOBUTTON, kPlayerMono);
    stereo_ = add(L"BUTTON", "", BS_RADIOBUTTON, kPlayerStereo);
    channel1_ = add(L"BUTTON", "", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, kPlayerChannel1);
    // Without WS_TABSTOP the Tab key passes over the read-only field.
    file1_ = add(L"EDIT", "", ES_READONLY | ES_AUTOHSCROLL, kPlayerFile1, WS_EX_CLIENTEDGE);
    channel2_ = add(L"BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON, kPlayerChannel2);
    file2_ = add(L"EDIT", "", ES_READONLY | ES_AUTOHSCROLL, kPlayerFile2, WS_EX_CLIENTEDGE);
    create_ = add(L"BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON, kPlayerCreate);
    close_ = add(L"BUTTON", "", WS_TABSTOP | BS_PUSHBUTTON, kPlayerClose);
    // The frame lies under the field it holds.
    SetWindowPos(commentsFrame_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Set only when every control exists, because refresh() writes to them all.
    form_.onChanged = [this] { refresh(); };
    refresh();
  }

  void setFonts() override { SendMessageW(heading_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts().bold()), FALSE); }

  SIZE layout() override {
    constexpr double kWidth = 540, kMargin = 12, kRow = 29, kButton = 110;
    double labels = 0;
    for (const Line& line : lines_) labels = std::max(labels, textWidth(line.box->label));
    // The label column is as wide as the longest label. With labels 80 wide the fields start at 12
    // + 80 + 8 = 100 and are 540 - 12 - 100 = 428 wide.
    const double fieldLeft = kMargin + labels + 8;
    place(heading_, kMargin, kMargin, kWidth - 2 * kMargin, 20);
    // `y` is the top of the next row. It starts at 40, five lines take it to 185, and the steps
    // below lead through 303, 331 and 362 to 403 for the last buttons, so the client height is 403
    // + 25 + 12 = 440.
    double y = kMargin + 28;
    for (const Line& line : lines_) {
      place(line.label, kMargin, y + 4, labels, 18);
      place(line.field, fieldLeft, y, kWidth - kMargin - fieldLeft, 23);
      y += kRow;
    }
    place(commentsFrame_, kMargin, y, kWidth - 2 * kMargin, 110);
    place(comments_, kMargin + 10, y + 20, kWidth - 2 * kMargin - 20, 80);
    y += 118;
    place(mono_, kMargin, y, 90, 20);
    place(stereo_, kMargin + 96, y, 90, 20);
    y += 28;
    place(channel1_, kMargin, y, kButton, 25);
    place(file1_, kMargin + kButton + 8, y + 1, kWidth - 2 * kMargin - kButton - 8, 23);
    y += 31;
    place(channel2_, kMargin, y, kButton, 25);
    place(file2_, kMargin + kButton + 8, y + 1, kWidth - 2 * kMargin - kButton - 8, 23);
    y += 41;
    // Placed from the right edge: this button covers 342 to 432 and the next one 438 to 528, which
    // leaves the margin of 12.
    place(create_, kWidth - kMargin - 2 * 90 - 6, y, 90, 25);
    place(close_, kWidth - kMargin - 90, y, 90, 25);
    return SIZE{static_cast<LONG>(kWidth), static_cast<LONG>(y + 25 + kMargin)};
  }

  void command(int id, int code) override {
    // Setting an edit control's text can send EN_CHANGE at once, while refresh() is still running.
    if (refreshing_) return;
    if (code == EN_CHANGE) return edited(id);
    // BN_CLICKED is 0, the code that also comes with the IDCANCEL of Esc and the close button, so
    // these pass. IDOK passes too but has no case and does nothing.
    if (code != BN_CLICKED) return;
    switch (id) {
      case kPlayerMono: return form_.opt_mono_Click();
      case kPlayerStereo: return form_.opt_stereo_Click();
      case kPlayerChannel1: return form_.cmd_file1_Click();
      case kPlayerChannel2: return form_.cmd_file2_Click();
      case kPlayerCreate: return form_.Command1_Click();
      case kPlayerClose:
      case IDCANCEL: return form_.Command2_Click();
      default: return;
    }
  }

 private:
  struct Line {
    TextBox* box;
    int id;
    HWND label = nullptr;
    HWND field = nullptr;
  };

  void edited(int id) {
    for (Line& line : lines_) {
      if (line.id == id) line.box->caption = WindowText(line.field);
    }
    // The model drops the carriage returns of the line ends when it builds.
    if (id == kPlayerComments) form_.txt_commentaires.caption = WindowText(comments_);
  }

  void refresh() {
    refreshing_ = true;
    ShowText(window(), form_.caption);
    ShowText(heading_, form_.lblheading.caption);
    for (Line& line : lines_) ShowText(line.field, line.box->caption);
    ShowText(commentsFrame_, form_.txt_commentaires.label);
    ShowText(comments_, form_.txt_commentaires.caption);
    ShowOption(mono_, form_.opt_mono);
    ShowOption(stereo_, form_.opt_stereo);
    ShowButton(channel1_, form_.cmd_file1);
    ShowButton(channel2_, form_.cmd_file2);
    ShowText(file1_, form_.txt_file1.caption);
    ShowText(file2_, form_.txt_file2.caption);
    EnableWindow(file2_, form_.txt_file2.enabled);
    ShowButton(create_, form_.Command1);
    ShowButton(close_, form_.Command2);
    refreshing_ = false;
    // Comes last, when the controls are up to date and the flag is cleared. EndDialog only marks
    // the dialog to end, so the handler that led here can still return normally.
    if (form_.closed()) end(IDOK);
  }

  static void ShowButton(HWND button, const Control& control) {
    ShowText(button, control.caption);
    EnableWindow(button, control.enabled);
  }

  static void ShowOption(HWND option, const Control& control) {
    ShowButton(option, control);
    SendMessageW(option, BM_SETCHECK, control.checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  Form2& form_;
  std::array<Line, 5> lines_;
  HWND heading_ = nullptr, commentsFrame_ = nullptr, comments_ = nullptr, mono_ = nullptr, stereo_ = nullptr,
       channel1_ = nullptr, file1_ = nullptr, channel2_ = nullptr, file2_ = nullptr, create_ = nullptr,
       close_ = nullptr;
  // Set while the view writes into controls, so their notifications are not
  // taken for the user's input.
  bool refreshing_ = false;
};

}  // namespace

void ShowPlayerDialog(Form2& form, HWND owner) {
  PlayerDialog dialog(form);
  dialog.run(owner);
}

}  // namespace tonkari::win32
