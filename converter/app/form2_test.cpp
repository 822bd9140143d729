#include "app/form2.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "app/form1.h"
#include "host/work_folder_lock.h"
#include "platform/temporary_folder.h"
#include "platform/text.h"
#include "testing/channel_files.h"
#include "testing/scripted_host.h"
#include "testing/stand_in.h"
#include "tivar/run_tool.h"

namespace tonkari {
namespace {
namespace fs = std::filesystem;

// Also records the title and suggestion of every input box.
class RecordingHost : public ScriptedHost {
 public:
  using ScriptedHost::ScriptedHost;
  std::vector<std::tuple<std::string, std::string, std::string>> inputs;
  std::string inputBox(std::string_view prompt, std::string_view title, std::string_view text) override {
    inputs.emplace_back(prompt, title, text);
    return ScriptedHost::inputBox(prompt, title, text);
  }
};

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Hex(const std::string& bytes) {
  std::string out;
  char digits[3];
  for (unsigned char c : bytes) {
    std::snprintf(digits, sizeof digits, "%02X", c);
    out += digits;
  }
  return out;
}

auto Fields(const Message& m) { return std::tie(m.text, m.title, m.icon); }

const Message kErrorPath{"Error creating file, want try again.", "Process aborded", Icon::Stop};

// The files of the program in the work folder, copied from the real one:
// the names the build runs them by, as files of this system.
std::vector<std::string> ProgramFiles() {
  std::vector<std::string> files;
  for (const char* name : {"build.bat", "asm.exe", "vpack.exe", "notes.h", "mixlist.txt"}) {
    files.push_back(ProgramFileName(name));
  }
  return files;
}

// Installs the stand-in tool for the build step or the packer.
void StandIn(const fs::path& work, const std::string& program, const std::string& script) {
  testing::InstallStandIn(work, program, script);
}

// A program folder whose bin/ is a copy of the real work folder, two
// channel files saved by the converter, and a stereo dialog filled in.
class Form2Test : public ::testing::Test {
 public:
  void SetUp() override {
    // The same folder for each case of a test, so that a table of cases can name it.
    dir_ = Utf8Path(base_.path()) / "case";
    fs::remove_all(dir_);
    fs::create_directories(work());
    fs::create_directories(dir_ / "out");
    for (const std::string& file : ProgramFiles()) fs::copy_file(fs::path(TONKARI_WORK_DIR) / file, work() / file);
    host_ = std::make_unique<RecordingHost>(dir_.string());
    SaveChannel("ch1.asm", "120", {{"_c4", 12}, {"pause", 3}});
    SaveChannel("ch2.asm", "120", {{"_a4", 1}});
    form_ = std::make_unique<Form2>(*host_, dir_.string());
    form_->Form_Load();
    form_->txt_file1.caption = (dir_ / "ch1.asm").string();
    form_->txt_file2.caption = (dir_ / "ch2.asm").string();
    SaveAs("song.89y");
    host_->inputAnswers = {"150"};
  }
  void TearDown() override {
    form_.reset();
    host_.reset();
    fs::remove_all(dir_);
  }

  fs::path work() const { return dir_ / "bin"; }
  // The names in the work folder that are neither a program file nor temp.asm,
  // which a build keeps: what a build left behind.
  std::set<std::string> leftInWork() const {
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(work())) left.insert(entry.path().filename().string());
    for (const std::string& kept : ProgramFiles()) left.erase(kept);
    std::erase_if(left, [](const std::string& name) {  // what a stand-in tool is made of
      return name.ends_with(".script") || name.ends_with("-stand-in.exe");
    });
    left.erase("temp.asm");
    left.erase(".lock");  // the work folder's lock file stays for the next one
    return left;
  }
  // A channel file written by the main window's File > Save.
  void SaveChannel(const std::string& name, const std::string& tempo, const std::vector<std::pair<std::string, int>>& pairs) {
    Form1 main(*host_);
    main.txttempo2.caption = tempo;
    for (const auto& [note, duration] : pairs) main.List3.add(note, duration);
    host_->saveAnswers = {FileChoice{(dir_ / name).string(), name}};
    main.mnuSave_Click();
    ASSERT_EQ(host_->messages.size(), 1u);
    ASSERT_EQ(host_->messages[0].icon, Icon::Information);
    host_->messages.clear();
    host_->saveRequests.clear();
  }
  fs::path destination(const std::string& title) const { return dir_ / "out" / title; }
  void SaveAs(const std::string& title) {
    host_->saveAnswers = {FileChoice{destination(title).string(), title}};
  }
  // The single message shown, or a note that there was none or more.
  Message OnlyMessage() const {
    if (host_->messages.size() != 1) return {std::to_string(host_->messages.size()) + " messages", "", Icon::None};
    return host_->messages[0];
  }

  TemporaryFolder base_{"form2-test-"};
  fs::path dir_;
  std::unique_ptr<RecordingHost> host_;
  std::unique_ptr<Form2> form_;
};

TEST_F(Form2Test, DialogControlsAndFileChoice) {
  Form2& f = *form_;
  EXPECT_EQ(f.caption, "Tonkari MIDI Converter v3.2");
  EXPECT_EQ(f.lblheading.caption, "Made file for Tonkari Player");
  const std::tuple<TextBox*, const char*, const char*, std::size_t> boxes[] = {
      {&f.txtfile, "File name in calculator :", "Myfile", 8}, {&f.txt_name, "Name of the song :", "", 24},
      {&f.txt_description, "Description :", "", 24},          {&f.txt_autor, "Author :", "", 24},
      {&f.txt_compositor, "Compositor :", "", 24},            {&f.txt_commentaires, "Comments :", "", 0},
  };
  for (const auto& [box, label, text, length] : boxes) {
    EXPECT_EQ(box->label, label);
    EXPECT_EQ(box->caption, text) << label;
    EXPECT_EQ(box->maxLength, length) << label;
  }
  EXPECT_EQ(std::tie(f.cmd_file1.caption, f.cmd_file2.caption, f.Command1.caption, f.Command2.caption),
            std::make_tuple("Channel n°1", "Channel n°2", "Created", "Close"));
  EXPECT_TRUE(f.opt_stereo.checked && !f.opt_mono.checked && f.cmd_file2.enabled && f.txt_file2.enabled);
  f.opt_mono_Click();
  EXPECT_TRUE(f.opt_mono.checked && !f.opt_stereo.checked && !f.cmd_file2.enabled && !f.txt_file2.enabled);
  f.opt_stereo_Click();
  EXPECT_TRUE(f.opt_stereo.checked && f.cmd_file2.enabled && f.txt_file2.enabled);

  host_->openAnswers = {FileChoice{"/music/song.asm", "song.asm"}, std::nullopt};
  f.cmd_file2_Click();
  f.cmd_file2_Click();  // cancelled: nothing changes
  EXPECT_EQ(f.txt_file2.caption, "/music/song.asm");
  ASSERT_EQ(host_->openRequests.size(), 2u);
  const FileDialogRequest& open = host_->openRequests[0];
  EXPECT_EQ(std::tie(open.title, open.defaultExt, open.filter, open.initialFolder),
            std::make_tuple("Open Assembly File", "asm", "Assembly files (*.asm)|*.asm|All files (*.*)|*.*",
                            dir_.string()));
  EXPECT_TRUE(host_->messages.empty());

  EXPECT_FALSE(f.closed());
  f.Command2_Click();
  EXPECT_TRUE(f.closed());
}

TEST_F(Form2Test, MainWindowButtonShowsTheDialogModally) {
  Form1 main(*host_);
  main.cmdplayer_Click();
  EXPECT_EQ(host_->modalForms, std::vector<std::string>{"Form2"});
}

TEST_F(Form2Test, SaveDialogAndPackCommand) {
  form_->Command1_Click();
  ASSERT_EQ(host_->saveRequests.size(), 1u);
  const FileDialogRequest& save = host_->saveRequests[0];
  EXPECT_EQ(std::tie(save.title, save.defaultExt, save.filter, save.initialFolder, save.fileName),
            std::make_tuple("Save a file 9xy ou 89y", "9xy",
                     "Files TI-92 Plus (*.9xy)|*.9xy|Files TI-89 (*.89y)|*.89y|All files (*.*)|*.*",
                     dir_.string(), "Myfile"));
  EXPECT_EQ(host_->spawned,
            (std::vector<std::string>{"build.bat", "vpack.exe -89 -v -e mus mixlist.txt Myfile main"}));
  EXPECT_EQ(form_->chosenTitle(), "song.89y");
  EXPECT_EQ(form_->chosenFolder(), (dir_ / "out" / "").string());
  EXPECT_EQ(Fields(OnlyMessage()),
            Fields({"The file song.89y is created. You must send file in the calculator and play with Tonkari Player.",
                    "File created...", Icon::Information}));
  // Work files: temp.asm stays, the rest is cleaned up.
  EXPECT_TRUE(fs::exists(work() / "temp.asm"));
  EXPECT_FALSE(fs::exists(work() / "temp.bin"));
  EXPECT_FALSE(fs::exists(work() / "Myfile.89y"));
  EXPECT_TRUE(form_->Command1.enabled && form_->Command2.enabled);
}

// Saving over the packer's own output keeps the file it just copied.
TEST_F(Form2Test, DestinationMayBeThePackedFileItself) {
  const fs::path packed = work() / "Myfile.89y";
  Write(packed, "old");
  host_->saveAnswers = {FileChoice{packed.string(), "Myfile.89y"}};
  form_->Command1_Click();
  EXPECT_EQ(OnlyMessage().title, "File created...");
  EXPECT_EQ(Read(packed).substr(0, 8), "**TI89**");
  EXPECT_EQ(leftInWork(), std::set<std::string>{"Myfile.89y"});
}

// A failed build keeps an earlier player file that is the destination itself.
TEST_F(Form2Test, FailedBuildKeepsADestinationThatIsThePackedFile) {
  const fs::path packed = work() / "Myfile.89y";
  Write(packed, "old");
  StandIn(work(), "build.bat", "exit 1");
  host_->saveAnswers = {FileChoice{packed.string(), "Myfile.89y"}};
  form_->Command1_Click();
  EXPECT_EQ(OnlyMessage().title, "Process aborded");
  EXPECT_EQ(Read(packed), "old");
  EXPECT_EQ(leftInWork(), std::set<std::string>{"Myfile.89y"});
}

// The packed file is named by the calculator name and the title's extension;
// a name that would make it one of the program's files is refused before
// anything runs, and the work folder stays usable.
TEST_F(Form2Test, NeverReplacesAFileOfTheProgram) {
  std::vector<std::string> before;
  for (const std::string& file : ProgramFiles()) before.push_back(Read(work() / file));
  const std::pair<const char*, const char*> cases[] = {
      {"mixlist", "out.txt"}, {"temp", "song.asm"}, {"Temp", "song.BIN"}, {"temp", "song.mid"}};
  for (const auto& [name, title] : cases) {
    form_->txtfile.caption = name;
    SaveAs(title);
    host_->messages.clear();
    form_->Command1_Click();
    const std::string packed = std::string(name) + "." + fs::path(title).extension().string().substr(1);
    EXPECT_EQ(Fields(OnlyMessage()),
              Fields({"The file name in calculator and the extension give " + packed +
                          ", a file of the program's work folder: choose another name or extension.",
                      "Tonkari MIDI Converter", Icon::Stop}))
        << name;
    EXPECT_TRUE(host_->spawned.empty()) << name;
    EXPECT_FALSE(fs::exists(destination(title))) << name;
  }
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_TRUE(Read(work() / ProgramFiles()[i]) == before[i]) << ProgramFiles()[i] << " changed";
  }

  form_->txtfile.caption = "Myfile";
  SaveAs("song.89y");
  host_->messages.clear();
  form_->Command1_Click();
  EXPECT_EQ(OnlyMessage().title, "File created...");
}

// Before the file name is asked: channels a player file cannot hold stop the
// build; two tempos are said, and the build goes on at the one asked.
TEST_F(Form2Test, ChecksTheChannelsBeforeAskingForAFileName) {
  const struct {
    const char* what;
    bool stereo;
    size_t pairs1, pairs2;
    std::string message;
  } tooLarge[] = {
      {"one channel", false, 32742, 0,
       "The channel takes 65485 bytes, and the player file would hold 65514 with the texts, more than the 65512 it "
       "can: convert again with a larger division of duration, fewer tracks or a shorter section."},
      {"two channels", true, 20000, 12741,
       "The two channels take 65484 bytes together, and the player file would hold 65513 with the texts, more than "
       "the 65512 it can (a stereo file holds both): convert again with a larger division of duration, fewer "
       "tracks or a shorter section."},
  };
  for (const auto& c : tooLarge) {
    Write(dir_ / "ch1.asm", testing::ChannelOfPairs("120", c.pairs1));
    Write(dir_ / "ch2.asm", testing::ChannelOfPairs("120", c.pairs2));
    if (c.stereo) form_->opt_stereo_Click();
    else form_->opt_mono_Click();
    host_->messages.clear();
    host_->saveRequests.clear();
    form_->Command1_Click();
    EXPECT_EQ(Fields(OnlyMessage()), Fields(Message{c.message, "Tonkari MIDI Converter", Icon::Stop})) << c.what;
    EXPECT_TRUE(host_->saveRequests.empty()) << c.what;
    EXPECT_TRUE(host_->inputs.empty()) << c.what;
    EXPECT_FALSE(form_->created());
  }
  // The largest that fits is built: 65483 bytes of channel, 29 around it.
  Write(dir_ / "ch1.asm", testing::ChannelOfPairs("120", 32741));
  form_->opt_mono_Click();
  host_->messages.clear();
  form_->Command1_Click();
  EXPECT_EQ(OnlyMessage().title, "File created...");

  Write(dir_ / "ch1.asm", testing::ChannelOfPairs("120", 1));
  Write(dir_ / "ch2.asm", testing::ChannelOfPairs(" 96", 1));
  form_->opt_stereo_Click();
  SaveAs("song.89y");
  host_->inputAnswers = {"150"};
  host_->messages.clear();
  form_->Command1_Click();
  ASSERT_EQ(host_->messages.size(), 2u);
  EXPECT_EQ(Fields(host_->messages[0]),
            Fields(Message{"The two channels have different Tonkari tempos (120 and 96), but the player plays both at "
                           "the one tempo asked next: convert them with the same division of duration for both to "
                           "keep their speed.",
                           "Tonkari MIDI Converter", Icon::Exclamation}));
  EXPECT_EQ(host_->messages[1].title, "File created...");
}

TEST_F(Form2Test, TempoSuggestionAndAnswer) {
  // Stereo: the whole-number part of the first channel's tempo text.
  Write(dir_ / "ch1.asm", ";Tempo for this channel: 120.7\r\nchannel:\r\n\tdc.b\t255\r\n");
  form_->Command1_Click();
  using Input = std::tuple<std::string, std::string, std::string>;
  ASSERT_EQ(host_->inputs.size(), 1u);
  EXPECT_EQ(host_->inputs[0], Input("Tempo (bpm) for the song :", "Set tempo", "120"));

  // Mono: the text as it stands, leading blank included, and accepted so.
  form_->opt_mono_Click();
  form_->txt_file2.caption = "/not/read/in/mono.asm";
  Write(dir_ / "ch1.asm", ";Tempo for this channel: 120\r\nchannel:\r\n\tdc.b\t255\r\n");
  SaveAs("song.89y");
  host_->inputAnswers = {" 120"};
  host_->messages.clear();
  form_->Command1_Click();
  ASSERT_EQ(host_->inputs.size(), 2u);
  EXPECT_EQ(host_->inputs[1], Input("Tempo (bpm) for the song :", "Set tempo", " 120"));
  EXPECT_EQ(OnlyMessage().title, "File created...");
  EXPECT_NE(Read(work() / "temp.asm").find("\tdc.b    1\r\n\tdc.w\t 120\r\n"), std::string::npos);
}

struct StopCase {
  const char* what;
  std::function<void(Form2Test&, Form2&, RecordingHost&)> arrange;
  Message message;  // empty text: no message at all
};

// The error path's message with the reason below it.
Message Failed(const std::string& reason) {
  return {kErrorPath.text + "\n\n" + reason, kErrorPath.title, kErrorPath.icon};
}

// Every way a build stops: its message, with the reason below it where
// there is one (the first line the failing tool wrote), and the destination
// is untouched.
TEST_F(Form2Test, EachStopShowsItsMessageAndKeepsTheDestination) {
  auto script = [](Form2Test& t, const std::string& body) { StandIn(t.work(), "build.bat", body); };
  const Message tempo{"The tempo must be a whole number from 1 to 65535.", "Tonkari MIDI Converter", Icon::Stop};
  const std::string notAChannelFile = "not a channel file (fewer than two lines): ";
  const StopCase cases[] = {
      {"calculator name", [](auto&, Form2& f, auto&) { f.txtfile.caption = "1song"; },
       {"The file name in calculator must have 1 to 8 characters: a letter first, then letters, digits or \"_\".",
        "Tonkari MIDI Converter", Icon::Stop}},
      {"save cancelled", [](auto&, auto&, RecordingHost& h) { h.saveAnswers = {std::nullopt}; }, kErrorPath},
      {"mono without file", [](auto&, Form2& f, auto&) { f.opt_mono_Click(); f.txt_file1.caption.clear(); },
       {"No file specified for the channel n°1.", "Tonkari MIDI Converter", Icon::Stop}},
      {"stereo without second file", [](auto&, Form2& f, auto&) { f.txt_file2.caption.clear(); },
       {"No file specified for the channel n°1 or for the channel n°2.", "Tonkari MIDI Converter", Icon::Stop}},
      {"missing channel file", [](Form2Test& t, Form2& f, auto&) { f.txt_file1.caption = (t.dir_ / "no.asm").string(); },
       Failed("channel file not found: " + (dir_ / "no.asm").string())},
      {"one-line channel file",
       [](Form2Test& t, auto&, auto&) { Write(t.dir_ / "ch2.asm", ";Tempo for this channel: 9\r\n"); },
       Failed(notAChannelFile + (dir_ / "ch2.asm").string())},
      {"empty first channel file", [](Form2Test& t, auto&, auto&) { Write(t.dir_ / "ch1.asm", ""); },
       Failed(notAChannelFile + (dir_ / "ch1.asm").string())},
      // The tempo is asked from the first line before the second is looked for.
      {"one-line first channel file, tempo cancelled",
       [](Form2Test& t, auto&, RecordingHost& h) {
         Write(t.dir_ / "ch1.asm", ";Tempo for this channel: 9\r\n");
         h.inputAnswers.clear();
       },
       {}},
      {"stereo tempo not a number",
       [](Form2Test& t, auto&, auto&) { Write(t.dir_ / "ch1.asm", ";Tempo for this channel: fast\r\nchannel:\r\n"); },
       Failed("the tempo of the first channel file is not a number: fast")},
      {"tempo cancelled", [](auto&, auto&, RecordingHost& h) { h.inputAnswers.clear(); }, {}},
      {"tempo not a whole number", [](auto&, auto&, RecordingHost& h) { h.inputAnswers = {"12.5"}; }, tempo},
      {"tempo out of range", [](auto&, auto&, RecordingHost& h) { h.inputAnswers = {"70000"}; }, tempo},
      {"build step missing", [](Form2Test& t, auto&, auto&) { fs::remove(t.work() / ProgramFileName("build.bat")); },
       Failed("program not found: build.bat")},
      {"assembler fails",
       [](Form2Test& t, auto&, auto&) { Write(t.dir_ / "ch1.asm", "t: 120\nchannel:\n\tdc.b\t_x9,1\n"); },
       Failed("ERROR: temp.asm:11: undefined symbol '_x9'")},
      {"build step says why on standard output only",
       [&](Form2Test& t, auto&, auto&) { script(t, "write stdout \"\\n  out of memory \\nmore\\n\"\nexit 1"); },
       Failed("out of memory")},
      {"stale temp.bin and a build that writes none",
       [&](Form2Test& t, auto&, auto&) { script(t, "exit 0"); Write(t.work() / "temp.bin", "old"); },
       Failed(ProgramFileName("build.bat") + " wrote no data to temp.bin.")},
      {"temp.bin stays empty",
       [&](Form2Test& t, Form2& f, auto&) {
         script(t, "write temp.bin \"\"");
         f.tempBinTimeout = std::chrono::milliseconds(300);
       },
       Failed(ProgramFileName("build.bat") + " wrote no data to temp.bin.")},
      {"packer missing", [](Form2Test& t, auto&, auto&) { fs::remove(t.work() / ProgramFileName("vpack.exe")); },
       Failed("program not found: vpack.exe")},
      // The packer logs each file it packs on standard output, then fails.
      {"data too large for the calculator",
       [&](Form2Test& t, auto&, auto&) { script(t, "fill temp.bin 65513 \"\\0\""); },
       Failed("ERROR: length (65513) exceeds max. user data size (65512)")},
      {"packer writes nothing, stale packed file",
       [](Form2Test& t, auto&, auto&) {
         StandIn(t.work(), "vpack.exe", "exit 0");
         Write(t.work() / "Myfile.89y", "stale");
       },
       Failed("vpack.exe wrote no Myfile.89y.")},
      // A tool that never ends is ended at the time limit; the message names
  // the build step by its file on this system (build.sh or build.bat).
      {"build step hangs",
       [&](Form2Test& t, Form2& f, auto&) {
         script(t, "write stdout \"working\\n\"\nsleep 600000");
         f.toolTimeout = std::chrono::milliseconds(200);
       },
       Failed(ProgramFileName("build.bat") + " was still running after 0.2 seconds and was ended.")},
      // The build step before it must end within the limit, even on a busy machine
      // (under wine, with the other tests running).
      {"packer hangs",
       [&](Form2Test& t, Form2& f, auto&) {
         script(t, "write temp.bin x");
         StandIn(t.work(), "vpack.exe", "sleep 600000");
         f.toolTimeout = std::chrono::milliseconds(5000);
       },
       Failed("vpack.exe was still running after 5 seconds and was ended.")},
      {"copy to a missing folder",
       [](Form2Test& t, auto&, RecordingHost& h) {
         h.saveAnswers = {FileChoice{(t.dir_ / "gone" / "song.89y").string(), "song.89y"}};
       },
       Failed("The file '" + (dir_ / "gone" / "song.89y").string() +
              "' could not be written; nothing was saved in it.")},
  };
  for (const StopCase& c : cases) {
    SetUp();
    Write(destination("song.89y"), "old");
    c.arrange(*this, *form_, *host_);
    form_->Command1_Click();
    if (c.message.text.empty()) EXPECT_TRUE(host_->messages.empty()) << c.what;
    else EXPECT_EQ(Fields(OnlyMessage()), Fields(c.message)) << c.what;
    EXPECT_EQ(Read(destination("song.89y")), "old") << c.what;
    EXPECT_EQ(leftInWork(), std::set<std::string>{}) << c.what;
    EXPECT_TRUE(form_->Command1.enabled) << c.what;
    TearDown();
  }
}

TEST_F(Form2Test, StoppingForAMissingFileKeepsTheSourceWrittenSoFar) {
  form_->txt_file1.caption.clear();
  form_->Command1_Click();
  EXPECT_EQ(Read(work() / "temp.asm"),
            "\tinclude \"notes.h\"\r\n\t_ti89: xdef _ti89\r\n\t_nostub: xdef _nostub\r\n\r\n"
            "\tdc.b    'beginmarker'\r\n\r\n");
  EXPECT_TRUE(host_->spawned.empty());
  EXPECT_TRUE(host_->inputs.empty());
}

// While another window holds the work folder, a build waits for it and
// gives up with the reason, writing nothing there; the source that a stop
// for a missing channel file writes waits for it too.
TEST_F(Form2Test, BuildWaitsForTheWorkFolderAndGivesUpWhenItStaysBusy) {
  const std::pair<const char*, std::function<void(Form2&)>> cases[] = {
      {"whole build", [](Form2&) {}},
      {"stop for a missing file", [](Form2& f) { f.txt_file1.caption.clear(); }},
  };
  for (const auto& [what, arrange] : cases) {
    SetUp();
    WorkFolderLock elsewhere(work().string());
    ASSERT_EQ(elsewhere.take(*host_, std::chrono::milliseconds(0)), WorkFolderLock::Outcome::kTaken);
    Write(work() / "temp.asm", "another window's source");
    form_->workFolderWait = std::chrono::milliseconds(200);
    arrange(*form_);
    bool busyWhileWaiting = false;
    host_->onYield = [&] { busyWhileWaiting = busyWhileWaiting || host_->busy; };
    form_->Command1_Click();
    const std::string busy = "The work folder " + work().string() + " is busy: ";
    EXPECT_EQ(OnlyMessage().text.substr(0, busy.size()), busy) << what;
    EXPECT_EQ(OnlyMessage().icon, Icon::Stop) << what;
    EXPECT_TRUE(busyWhileWaiting) << what;
    EXPECT_FALSE(host_->busy) << what;
    EXPECT_EQ(Read(work() / "temp.asm"), "another window's source") << what;
    EXPECT_TRUE(host_->spawned.empty()) << what;
    EXPECT_FALSE(form_->created()) << what;
    elsewhere.release();  // an open file keeps its folder on Windows
    TearDown();
  }
}

// The lock is held while the build's tools run, and free once it is done.
TEST_F(Form2Test, BuildHoldsTheWorkFolderWhileItsToolsRun) {
  int checks = 0;
  int free = 0;
  host_->onYield = [&] {
    WorkFolderLock other(work().string());
    ++checks;
    if (other.take(*host_, std::chrono::milliseconds(0)) == WorkFolderLock::Outcome::kTaken) ++free;
  };
  form_->Command1_Click();
  host_->onYield = nullptr;
  EXPECT_TRUE(form_->created());
  EXPECT_GE(checks, 2);
  EXPECT_EQ(free, 0);
  WorkFolderLock after(work().string());
  EXPECT_EQ(after.take(*host_, std::chrono::milliseconds(0)), WorkFolderLock::Outcome::kTaken);
}

// song.9XY is not "9xy": built for the TI-89, and the copy then looks for
// Myfile.9XY, which the packer did not write.
TEST_F(Form2Test, UpperCaseExtensionBuildsForTheTi89) {
  SaveAs("song.9XY");
  form_->Command1_Click();
  EXPECT_EQ(host_->spawned.back(), "vpack.exe -89 -v -e mus mixlist.txt Myfile main");
  EXPECT_EQ(Fields(OnlyMessage()), Fields(Failed("vpack.exe wrote no Myfile.9XY.")));
  EXPECT_FALSE(fs::exists(destination("song.9XY")));
}

struct Checked {
  int exitCode;
  std::string report;
};

Checked TifilesCheck(const fs::path& file) {
  const tivar::testing::ToolRun run = tivar::testing::RunTool(TIFILES_CHECK, {file.string()}, file.parent_path());
  return {run.exit_code, run.out + run.err};
}

// From two channel files saved by the converter to a file the calculator
// link software reads back, for each calculator; an older file is replaced.
TEST_F(Form2Test, BuildsAFileTheCalculatorLibraryAccepts) {
  form_->txt_name.caption = "Song \"one\"; caf\xC3\xA9";
  form_->txt_description.caption = "Desc";
  form_->txt_autor.caption = "Me";
  form_->txt_compositor.caption = "";
  form_->txt_commentaires.caption = "line one\r\nline two";
  using namespace std::string_literals;
  const std::string data = "beginmarker\x02\x00\x96"s +  // two channels, tempo 150
                           "\x31\x0C\x00\x03\xFF"s +        // _c4 = 49 for 12; pause for 3; end
                           "\x3A\x01\xFF\x00"s +             // _a4 = 58 for 1; end; the texts follow
                           "Song \"one\"; caf\xE9\x00"s + "Desc\x00Me\x00\x00"s + "line one\nline two\x00"s +
                           "endmarker";
  for (const char* title : {"song.89y", "song.9xy"}) {
    SCOPED_TRACE(title);
    Write(destination(title), "old");
    SaveAs(title);
    host_->inputAnswers = {"150"};
    host_->messages.clear();
    form_->Command1_Click();
    EXPECT_EQ(OnlyMessage().title, "File created...");
    // Without the independent reader (the Windows build), the data at least.
    if (std::string(TIFILES_CHECK).empty()) {
      EXPECT_NE(Read(destination(title)).find(data), std::string::npos);
      continue;
    }
    const Checked checked = TifilesCheck(destination(title));
    EXPECT_EQ(checked.exitCode, 0) << checked.report;
    EXPECT_NE(checked.report.find("checksum ok"), std::string::npos) << checked.report;
    EXPECT_NE(checked.report.find("folder main\n"), std::string::npos) << checked.report;
    EXPECT_NE(checked.report.find(Hex(data)), std::string::npos) << checked.report;
  }
}

}  // namespace
}  // namespace tonkari
