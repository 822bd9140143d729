// The dialogs of the window program under wine: the About box and the
// player dialog bound to their models, the input box, the file dialogs'
// filters and the version the program carries.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "about_box.h"
#include "app/form2.h"
#include "file_dialog.h"
#include "input_box.h"
#include "main_controls.h"
#include "modal_dialog.h"
#include "player_dialog.h"
#include "test_window.h"
#include "window_text.h"

namespace tonkari::win32 {
namespace {

std::string ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

// The menu command is modal, so the hook must read the texts and post the closing click while the
// box shows. The checks come after, on what the hook copied out.
TEST(AboutBox, ShowsItsModelAndClosesWithOk) {
  TestWindow t(".");
  std::vector<std::string> shown;
  DialogAnswers answers([&](HWND dialog) {
    shown = {WindowText(dialog), ItemText(dialog, kAboutTitle), ItemText(dialog, kAboutVersion),
             ItemText(dialog, kAboutSysInfo), ItemText(dialog, IDOK)};
    PressButton(dialog, kAboutSysInfo);
    // Posted, not sent, so the click is handled after this hook has returned.
    PostMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
  });
  // The menu command returns once OK has closed the box.
  SendMessageW(t.window.window(), WM_COMMAND, MAKEWPARAM(kMnuAbout, 0), 0);
  EXPECT_EQ(shown, (std::vector<std::string>{"À propos de Tonkari MIDI Converter", "Tonkari MIDI Converter",
                                             "Version " + std::string(kVersionText), "&Infos système...", "OK"}));
  // The system information button went through the model: the viewer the
  // registry names was started, or the user was told there is none.
  ASSERT_EQ(t.host.started.size() + t.host.messages.size(), size_t(1));
  if (!t.host.messages.empty()) {
    EXPECT_EQ(t.host.messages[0].text, "Les informations système ne sont pas disponibles actuellement");
  }
}

// IDCANCEL is the command a dialog gets for the Esc key. The count shows that the box did appear;
// that the send returns at all shows that it closed.
TEST(AboutBox, EscapeClosesIt) {
  TestWindow t(".");
  int shown = 0;
  DialogAnswers answers([&](HWND dialog) {
    ++shown;
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  SendMessageW(t.window.window(), WM_COMMAND, MAKEWPARAM(kMnuAbout, 0), 0);
  EXPECT_EQ(shown, 1);
}

TEST(PlayerDialog, ShowsAndChangesItsModel) {
  TestWindow t(".");
  Form2 form(t.host, ".");
  form.Form_Load();
  std::vector<std::string> shown;
  // Both start at the opposite of what is expected, so a hook that never runs fails the test.
  bool file2Usable = true, file2UsableAgain = false;
  DialogAnswers answers([&](HWND dialog) {
    shown = {WindowText(dialog), ItemText(dialog, kPlayerHeading), ItemText(dialog, kPlayerFile),
             ItemText(dialog, kPlayerChannel1), ItemText(dialog, kPlayerCreate), ItemText(dialog, kPlayerClose)};
    Type(GetDlgItem(dialog, kPlayerName), L"Sonate n\u00b01");
    Type(GetDlgItem(dialog, kPlayerComments), L"one\rtwo");
    PressButton(dialog, kPlayerMono);
    // In mono neither control of the second channel may be usable; one enabled is enough to make
    // this true and fail the check.
    file2Usable = IsWindowEnabled(GetDlgItem(dialog, kPlayerChannel2)) || IsWindowEnabled(GetDlgItem(dialog, kPlayerFile2));
    PressButton(dialog, kPlayerStereo);
    file2UsableAgain = IsWindowEnabled(GetDlgItem(dialog, kPlayerChannel2)) != FALSE;
    PostMessageW(GetDlgItem(dialog, kPlayerClose), BM_CLICK, 0, 0);
  });
  ShowPlayerDialog(form, t.window.window());
  EXPECT_EQ(shown, (std::vector<std::string>{"Tonkari MIDI Converter v3.2", "Made file for Tonkari Player", "Myfile",
                                             "Channel n°1", "Created", "Close"}));
  EXPECT_EQ(form.txt_name.caption, "Sonate n°1");
  // The edit field turns the typed Enter into a carriage return and a line feed, so \r arrives as
  // \r\n in the model.
  EXPECT_EQ(form.txt_commentaires.caption, "one\r\ntwo");
  EXPECT_FALSE(file2Usable);
  EXPECT_TRUE(file2UsableAgain && form.opt_stereo.checked);
  EXPECT_TRUE(form.closed());
}

// The hook runs twice, the second time nested in the first: inputBox blocks inside the first call
// until the inner call has cancelled the input box. Only then does the first call close the
// player.
TEST(PlayerDialog, TheDialogsItOpensAreItsOwn) {
  TestWindow t(".");
  Form2 form(t.host, ".");
  form.Form_Load();
  HWND player = nullptr, inputOwner = nullptr;
  DialogAnswers answers([&](HWND dialog) {
    // `player` must be set before inputBox is called, since the nested call tells the two dialogs
    // apart by it.
    if (!player) {
      // The player dialog asks for the tempo while it shows.
      player = dialog;
      t.host.inputBox("Tempo (bpm) for the song :", "Set tempo", "120");
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return;
    }
    inputOwner = GetWindow(dialog, GW_OWNER);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  ShowPlayerDialog(form, t.window.window());
  // Closing the input box makes the player dialog usable again, not the main window.
  EXPECT_EQ(inputOwner, player);
  // Both dialogs have gone, so neither may be left as the owner of the next one.
  EXPECT_EQ(ModalDialog::Innermost(), nullptr);
}

TEST(PlayerDialog, TheMainWindowShowsIt) {
  TestWindow t(".");
  std::string caption;
  DialogAnswers answers([&](HWND dialog) {
    caption = WindowText(dialog);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  t.press(kCmdplayer);
  EXPECT_EQ(caption, "Tonkari MIDI Converter v3.2");
}

TEST(InputBox, GivesTheTextEnteredOrNothingWhenCancelled) {
  TestWindow t(".");
  for (const bool confirm : {true, false}) {
    std::string prompt, suggestion;
    // Made anew on each pass and destroyed before the strings it captures, so the hook does not
    // outlive them.
    DialogAnswers answers([&](HWND dialog) {
      prompt = ItemText(dialog, kInputPrompt);
      suggestion = ItemText(dialog, kInputField);
      // Entered on both passes, so the cancelled one proves that the text is dropped: 140 with OK,
      // an empty answer without.
      SetWindowTextW(GetDlgItem(dialog, kInputField), L"140");
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(confirm ? IDOK : IDCANCEL, BN_CLICKED), 0);
    });
    const std::string answer = t.host.inputBox("Tempo (bpm) for the song :", "Set tempo", " 120");
    EXPECT_EQ(prompt, "Tempo (bpm) for the song :");
    EXPECT_EQ(suggestion, " 120");
    EXPECT_EQ(answer, confirm ? "140" : "");
  }
}

TEST(DialogFilter, EachPartEndsWithANulAndTheListWithASecondOne) {
  using namespace std::string_literals;
  // The s suffix keeps the whole literal, embedded NULs included; a string made from a plain
  // literal would end at the first one. An empty filter gives just the closing NUL.
  const struct {
    const char* filter;
    std::wstring list;
  } cases[] = {
      {"Assembly files (*.asm)|*.asm|All files (*.*)|*.*", L"Assembly files (*.asm)\0*.asm\0All files (*.*)\0*.*\0\0"s},
      // Several patterns stay one part.
      {"MIDI files|*.mid;*.midi", L"MIDI files\0*.mid;*.midi\0\0"s},
      // A description without its pattern is left out.
      {"MIDI files|*.mid|Orphan", L"MIDI files\0*.mid\0\0"s},
      {"", L"\0"s},
      {"Fichiers n°1|*.asm", L"Fichiers n\u00b01\0*.asm\0\0"s},
  };
  for (const auto& c : cases) EXPECT_EQ(DialogFilter(c.filter), c.list) << c.filter;
}

TEST(Version, TheProgramCarriesTheNumbersTheAboutBoxShows) {
  wchar_t program[MAX_PATH];
  // A null module names the running program, here the test itself, so the test program needs the
  // version resource too.
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::vector<char> data(GetFileVersionInfoSizeW(program, nullptr));
  ASSERT_FALSE(data.empty());
  ASSERT_TRUE(GetFileVersionInfoW(program, 0, static_cast<DWORD>(data.size()), data.data()));
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length));
  EXPECT_EQ(HIWORD(info->dwFileVersionMS), kVersionMajor);
  EXPECT_EQ(LOWORD(info->dwFileVersionMS), kVersionMinor);
  EXPECT_EQ(HIWORD(info->dwFileVersionLS), kVersionRevision);
}

}  // namespace
}  // namespace tonkari::win32
