/*
 * Asks for one line of text in a modal dialog. AskText runs an InputBox over the owner and returns
 * its answer, which command() sets on OK alone. create() stores the control handles that layout()
 * places.
 */
#include "input_box.h"

#include <algorithm>

#include "modal_dialog.h"
#include "window_text.h"

namespace tonkari::win32 {
namespace {

class InputBox : public ModalDialog {
 public:
  InputBox(std::string_view prompt, std::string_view title, std::string_view suggestion)
      : prompt_(prompt), title_(title), suggestion_(suggestion) {}

  // Stays without a value unless OK is chosen; an emptied field still gives an empty string, which
  // is not the same as cancelling.
  std::optional<std::string> answer;

 protected:
  void create() override {
    SetWindowTextW(window(), Utf16(title_).c_str());
    prompt_label_ = add(L"STATIC", prompt_, SS_NOPREFIX, kInputPrompt);
    field_ = add(L"EDIT", suggestion_, WS_TABSTOP | ES_AUTOHSCROLL, kInputField, WS_EX_CLIENTEDGE);
    ok_ = add(L"BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    cancel_ = add(L"BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL);
  }

  SIZE layout() override {
    constexpr double kWidth = 380, kMargin = 12, kButton = 80;
    const double promptHeight = std::max(16.0, wrappedHeight(prompt_, kWidth - 2 * kMargin));
    place(prompt_label_, kMargin, kMargin, kWidth - 2 * kMargin, promptHeight);
    const double fieldTop = kMargin + promptHeight + 8;
    place(field_, kMargin, fieldTop, kWidth - 2 * kMargin, 23);
    const double buttonsTop = fieldTop + 23 + 14;
    // OK ends 6 short of Cancel: it starts at 380 - 12 - 160 - 6 = 202, Cancel at 288.
    place(ok_, kWidth - kMargin - 2 * kButton - 6, buttonsTop, kButton, 25);
    place(cancel_, kWidth - kMargin - kButton, buttonsTop, kButton, 25);
    // The height follows the prompt: one 16 high puts the field at 36, the buttons at 73 and the
    // bottom at 110.
    return SIZE{static_cast<LONG>(kWidth), static_cast<LONG>(buttonsTop + 25 + kMargin)};
  }

  void command(int id, int) override {
    if (id == IDOK) {
      // The text is taken before the dialog is ended.
      answer = WindowText(field_);
      end(IDOK);
    } else if (id == IDCANCEL) {
      end(IDCANCEL);
    }
  }

 private:
  std::string prompt_, title_, suggestion_;
  HWND prompt_label_ = nullptr, field_ = nullptr, ok_ = nullptr, cancel_ = nullptr;
};

}  // namespace

std::optional<std::string> AskText(HWND owner, std::string_view prompt, std::string_view title,
                                   std::string_view suggestion) {
  InputBox box(prompt, title, suggestion);
  box.run(owner);
  return box.answer;
}

}  // namespace tonkari::win32
