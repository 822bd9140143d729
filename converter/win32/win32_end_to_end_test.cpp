// The window program from a song to calculator files under wine, with the
// real tools of a copy of the built program folder: Open through midinote,
// Convert, File > Save, and the player dialog building through build.bat,
// asm.exe and vpack.exe, checked against tonkari-convert of the same folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "input_box.h"
#include "platform/temporary_folder.h"
#include "platform/text.h"
#include "player_dialog.h"
#include "test_window.h"
#include "tivar/run_tool.h"
#include "window_text.h"

namespace tonkari::win32 {
namespace {

namespace fs = std::filesystem;
using tivar::testing::ReadFile;

const std::string kMidiFolder = TONKARI_MIDI_DIR;

// A copy of the built program folder (programs and bin/) with the window
// over it; what the test saves goes into `saved`. The builds write into the
// copy, never into the build's own folder.
class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.made());
    fs::copy(Utf8Path(TONKARI_DIST_DIR), program(), fs::copy_options::recursive);
    fs::create_directory(saved());
    t_ = std::make_unique<TestWindow>(program().string());
  }
  void TearDown() override {
    t_.reset();
    PumpMessages();
  }

  fs::path program() const { return Utf8Path(folder_.path()) / "program"; }
  fs::path saved() const { return Utf8Path(folder_.path()) / "saved"; }

  // Opens `song` through File > Open, moves its tracks and converts it.
  void openAndConvert(const std::string& song) {
    t_->open(kMidiFolder + "/" + song);
    ASSERT_FALSE(t_->entries(kLsttracks).empty()) << song;
    t_->chooseAllTracks();
    t_->press(kCmdconvert);
    ASSERT_TRUE(t_->host.messages.empty()) << t_->host.messages[0].text;
    ASSERT_FALSE(t_->form.shownSource.path().empty());
  }

  // Answers the next save dialog with `file` in `saved`.
  fs::path answerSave(const std::string& file) {
    const fs::path path = saved() / file;
    t_->host.saveAnswers.push_back(FileChoice{path.string(), file});
    return path;
  }

  // Saves the channel through the menu command File > Save as `file`; its bytes
  // must be those of the source the viewer was given. Its message is taken away.
  fs::path saveChannel(const std::string& file) {
    const fs::path path = answerSave(file);
    SendMessageW(t_->window.window(), WM_COMMAND, MAKEWPARAM(kMnuSave, 0), 0);
    EXPECT_EQ(t_->host.messages.size(), size_t(1)) << file;
    t_->host.messages.clear();
    const std::string bytes = ReadFile(path);
    EXPECT_FALSE(bytes.empty()) << file;
    EXPECT_EQ(bytes, ReadFile(Utf8Path(t_->form.shownSource.path()))) << file;
    return path;
  }

  // Runs "tonkari-convert player ARGS -o OUT" of the copy; the bytes it wrote.
  std::string consolePlayer(std::vector<std::string> args, const std::string& out) {
    args.insert(args.begin(), "player");
    args.insert(args.end(), {"-o", (saved() / out).string()});
    const tivar::testing::ToolRun run = tivar::testing::RunTool(program() / "tonkari-convert.exe", args, saved());
    EXPECT_EQ(run.exit_code, 0) << run.err;
    return ReadFile(saved() / out);
  }

  TemporaryFolder folder_{"tonkari-end-to-end-"};
  std::unique_ptr<TestWindow> t_;
};

TEST_F(EndToEndTest, CtrlSSavesTheSourceTheViewerShows) {
  t_->open(kMidiFolder + "/test-2-tracks-type-1.mid");
  ASSERT_EQ(t_->entries(kLsttracks), (std::vector<std::string>{"1", "2"}));
  t_->clickEntry(kLsttracks, 1);
  t_->press(kCmdAdd);
  t_->clickEntry(kLsttracks, 0, true);
  ASSERT_EQ(t_->entries(kLsttracks2), (std::vector<std::string>{"1", "2"}));
  t_->press(kCmdconvert);
  ASSERT_TRUE(t_->host.messages.empty()) << t_->host.messages[0].text;
  const fs::path shown = Utf8Path(t_->form.shownSource.path());
  EXPECT_EQ(shown.parent_path(), program() / "bin" / "shown");

  const fs::path path = answerSave("two tracks.asm");
  t_->pressWithControl(kCmdconvert, 'S');
  EXPECT_TRUE(t_->host.saveAnswers.empty()) << "Ctrl+S opened no save dialog";
  ASSERT_EQ(t_->host.messages.size(), size_t(1));
  EXPECT_EQ(t_->host.messages[0].text, "Data as correctly save in file 'two tracks.asm'.");
  const std::string bytes = ReadFile(path);
  EXPECT_EQ(bytes.rfind(";Tempo for this channel: ", 0), 0u) << bytes.substr(0, 40);
  EXPECT_EQ(bytes, ReadFile(shown));
}

// What the user does in the player dialog for one build.
struct PlayerBuild {
  bool stereo;
  std::vector<fs::path> channels;  // the files chosen through "Channel n°1" and "Channel n°2"
  std::wstring variable;           // the calculator name; empty keeps "Myfile"
  std::wstring song;               // the song's name
  std::string tempo;               // the answer to the tempo box; empty accepts its suggestion
  std::string file;                // the name given to the save dialog
  const char* signature;           // the calculator's, at the start of the file
};

// Sets a field's text as the user does: all of it selected, then typed over.
void TypeOver(HWND field, std::wstring_view text) {
  SendMessageW(field, EM_SETSEL, 0, -1);
  Type(field, text);
}

TEST_F(EndToEndTest, ThePlayerDialogBuildsWhatTheConsoleProgramBuilds) {
  ASSERT_NO_FATAL_FAILURE(openAndConvert("test-2-tracks-type-1.mid"));
  const fs::path first = saveChannel("first.asm");
  ASSERT_NO_FATAL_FAILURE(openAndConvert("music21-test10.mid"));
  const fs::path second = saveChannel("second.asm");
  ASSERT_NE(ReadFile(first), ReadFile(second));

  const std::vector<PlayerBuild> builds = {
      {false, {first}, L"", L"Sonate n\u00b01", "", "mono.89y", "**TI89**"},
      {true, {first, second}, L"Duo", L"Two voices", "90", "stereo.9xy", "**TI92P*"},
  };
  std::vector<std::string> tempoSuggestions;
  DialogAnswers answers([&](HWND dialog) {
    if (GetDlgItem(dialog, kInputField)) {
      // Asked once per build: the build's answer, or Cancel for an unexpected box.
      tempoSuggestions.push_back(WindowText(GetDlgItem(dialog, kInputField)));
      const bool expected = tempoSuggestions.size() <= builds.size();
      const std::string tempo = expected ? builds[tempoSuggestions.size() - 1].tempo : "";
      if (!tempo.empty()) SetWindowTextW(GetDlgItem(dialog, kInputField), Utf16(tempo).c_str());
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(expected ? IDOK : IDCANCEL, BN_CLICKED), 0);
      return;
    }
    for (const PlayerBuild& build : builds) {
      PressButton(dialog, build.stereo ? kPlayerStereo : kPlayerMono);
      const int buttons[] = {kPlayerChannel1, kPlayerChannel2};
      for (size_t i = 0; i < build.channels.size(); ++i) {
        t_->host.openAnswers.push_back(FileChoice{build.channels[i].string(), build.channels[i].filename().string()});
        PressButton(dialog, buttons[i]);
      }
      if (!build.variable.empty()) TypeOver(GetDlgItem(dialog, kPlayerFile), build.variable);
      TypeOver(GetDlgItem(dialog, kPlayerName), build.song);
      answerSave(build.file);
      PressButton(dialog, kPlayerCreate);
    }
    PostMessageW(GetDlgItem(dialog, kPlayerClose), BM_CLICK, 0, 0);
  });
  t_->press(kCmdplayer);

  EXPECT_TRUE(t_->host.openAnswers.empty() && t_->host.saveAnswers.empty());
  EXPECT_EQ(tempoSuggestions, (std::vector<std::string>{" 120", "120"}));
  ASSERT_EQ(t_->host.messages.size(), builds.size());
  for (size_t i = 0; i < builds.size(); ++i) {
    const PlayerBuild& build = builds[i];
    EXPECT_EQ(t_->host.messages[i].text, "The file " + build.file +
                                             " is created. You must send file in the calculator and play with "
                                             "Tonkari Player.");
    const std::string built = ReadFile(saved() / build.file);
    EXPECT_EQ(built.substr(0, 8), build.signature) << build.file;

    std::vector<std::string> args{build.stereo ? "--stereo" : "--mono"};
    for (const fs::path& channel : build.channels) args.push_back(channel.string());
    args.insert(args.end(), {"--name", Utf8(build.song)});
    if (!build.variable.empty()) args.insert(args.end(), {"--var", Utf8(build.variable)});
    if (!build.tempo.empty()) args.insert(args.end(), {"--tempo", build.tempo});
    EXPECT_EQ(built, consolePlayer(args, "console-" + build.file)) << build.file;
  }
}

}  // namespace
}  // namespace tonkari::win32
