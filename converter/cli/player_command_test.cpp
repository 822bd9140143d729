#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "host/command.h"
#include "output/channel_emitter.h"
#include "platform/temporary_folder.h"
#include "platform/text.h"
#include "testing/channel_files.h"
#include "testing/stand_in.h"
#include "tivar/run_tool.h"

namespace fs = std::filesystem;

namespace {

using Outcome = tivar::testing::ToolRun;
using tivar::testing::ReadFile;

// A copy of the program folder (tonkari-convert and bin/) with one channel file.
class PlayerCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tonkari::Utf8Path(folder_.path());
    fs::create_directories(dir_ / "bin");
    fs::copy_file(TONKARI_CONVERT, convert());
    for (const char* program : {"build.bat", "asm.exe", "vpack.exe", "notes.h", "mixlist.txt"}) {
      const std::string file = tonkari::ProgramFileName(program);
      fs::copy_file(fs::path(TONKARI_WORK_DIR) / file, dir_ / "bin" / file);
    }
    tonkari::Channel channel;
    channel.add("_c4", 12);
    channel.add("pause", 3);
    std::ofstream(dir_ / "ch1.asm", std::ios::binary) << tonkari::EmitAsmChannel({"120", channel});
    tonkari::Channel other;
    other.add("_a4", 1);
    std::ofstream(dir_ / "ch2.asm", std::ios::binary) << tonkari::EmitAsmChannel({"120", other});
  }

  // The copy of tonkari-convert, under its name on this system.
  fs::path convert() const { return dir_ / fs::path(TONKARI_CONVERT).filename(); }

  // Runs "tonkari-convert player ARGS" in the test folder.
  Outcome Player(const std::vector<std::string>& args) const {
    std::vector<std::string> all{"player"};
    all.insert(all.end(), args.begin(), args.end());
    return tivar::testing::RunTool(convert(), all, dir_);
  }

  // Every file of the program's work folder with its bytes.
  std::map<std::string, std::string> workFolder() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir_ / "bin")) {
      files[entry.path().filename().string()] = ReadFile(entry.path());
    }
    return files;
  }

  tonkari::TemporaryFolder folder_{"player-command-"};
  fs::path dir_;
};

// The file is built where -o says, and standard output names it with its
// size; the tools' own output is kept from it.
TEST_F(PlayerCommandTest, BuildsWhereOutputSays) {
  fs::create_directory(dir_ / "songs");
  Outcome run = Player({"--mono", "ch1.asm", "--name", "Song", "--var", "Tune", "-o", "songs/song.89y"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err,
            "The file song.89y is created. You must send file in the calculator and play with Tonkari Player.\n");
  const std::string song = ReadFile(dir_ / "songs" / "song.89y");
  EXPECT_EQ(song.substr(0, 8), "**TI89**");
  using namespace std::string_literals;
  EXPECT_NE(song.find("beginmarker\x01\x00\x78"s), std::string::npos) << "mono at the suggested tempo, 120";
  EXPECT_EQ(run.out, std::to_string(song.size()) + " bytes written to songs/song.89y\n");

  // No extension: the save dialog's default one, for the TI-92 Plus.
  run = Player({"--stereo", "ch1.asm", "ch1.asm", "--tempo", "90", "-o", "other"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::string other = ReadFile(dir_ / "other.9xy");
  EXPECT_EQ(other.substr(0, 8), "**TI92P*");
  EXPECT_EQ(run.out, std::to_string(other.size()) + " bytes written to other.9xy\n");
}

// Runs at the same time never meet: each builds in a folder of its own, and
// the program's work folder is left as it was. The build step of each run
// waits until the other's has started too.
TEST_F(PlayerCommandTest, RunsAtOnceBuildApartAndLeaveTheWorkFolderAlone) {
  ASSERT_EQ(Player({"--mono", "ch1.asm", "-o", "alone1.89y"}).exit_code, 0);
  ASSERT_EQ(Player({"--mono", "ch2.asm", "-o", "alone2.89y"}).exit_code, 0);
  const fs::path meeting = dir_ / "meeting";
  fs::create_directory(meeting);
  const std::string folder = "\"" + meeting.generic_string() + "\"";
  tonkari::testing::InstallStandIn(dir_ / "bin", "build.bat",
                                   "mark " + folder + "\nawait " + folder + " 2 10000\nrun ./" +
                                       tonkari::ProgramFileName("asm.exe") + " temp.asm temp.bin");
  const auto before = workFolder();

  Outcome first, second;
  std::thread one([&] { first = Player({"--mono", "ch1.asm", "-o", "at-once1.89y"}); });
  std::thread two([&] { second = Player({"--mono", "ch2.asm", "-o", "at-once2.89y"}); });
  one.join();
  two.join();
  EXPECT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(second.exit_code, 0) << second.err;
  EXPECT_EQ(ReadFile(dir_ / "at-once1.89y"), ReadFile(dir_ / "alone1.89y"));
  EXPECT_EQ(ReadFile(dir_ / "at-once2.89y"), ReadFile(dir_ / "alone2.89y"));
  EXPECT_NE(ReadFile(dir_ / "alone1.89y"), ReadFile(dir_ / "alone2.89y"));
  EXPECT_TRUE(workFolder() == before) << "the program's work folder changed";
}

TEST_F(PlayerCommandTest, RefusesWhatTheDialogRefuses) {
  const std::string usageHint = "\nTry tonkari-convert player --help.\n";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "ERROR: give --mono or --stereo and -o" + usageHint},
      {{"--mono", "ch1.asm"}, "ERROR: give --mono or --stereo and -o" + usageHint},
      {{"--mono", "ch1.asm", "--stereo", "a", "b", "-o", "x.89y"}, "ERROR: give --mono or --stereo once" + usageHint},
      {{"--mono", "ch1.asm", "-o"}, "ERROR: -o needs a value" + usageHint},
      {{"-o", "x.89y", "--stereo", "ch1.asm"}, "ERROR: --stereo needs two values" + usageHint},
      {{"--mono", "ch1.asm", "-o", "x.89y", "--loud"}, "ERROR: unknown argument --loud" + usageHint},
      {{"--mono", "ch1.asm", "-o", "x.89y", "--name", std::string(25, 'n')},
       "ERROR: --name takes at most 24 characters\n"},
      {{"--mono", "ch1.asm", "-o", "x.89y", "--tempo", ""}, "ERROR: --tempo needs a number\n"},
      {{"--mono", "ch1.asm", "-o", "x.89y", "--tempo", "fast"},
       "ERROR: The tempo must be a whole number from 1 to 65535.\n"},
      {{"--mono", "ch1.asm", "-o", "x.89y", "--var", "9lives"},
       "ERROR: The file name in calculator must have 1 to 8 characters: a letter first, then letters, "
       "digits or \"_\".\n"},
      {{"--mono", "none.asm", "-o", "x.89y"},
       "ERROR: Error creating file, want try again.\n\nchannel file not found: none.asm\n"},
      {{"--stereo", "ch1.asm", "none.asm", "-o", "x.89y"},
       "ERROR: Error creating file, want try again.\n\nchannel file not found: none.asm\n"},
      // The packer names its file by the calculator: no other extension can be built.
      {{"--mono", "ch1.asm", "-o", "x.txt", "--var", "mixlist"},
       "ERROR: -o must end in .89y (TI-89) or .9xy (TI-92 Plus): x.txt\n"},
      {{"--mono", "ch1.asm", "-o", "x.9XY"}, "ERROR: -o must end in .89y (TI-89) or .9xy (TI-92 Plus): x.9XY\n"},
      {{"--mono", "ch1.asm", "-o", "x."}, "ERROR: -o must end in .89y (TI-89) or .9xy (TI-92 Plus): x.\n"},
  };
  for (const auto& [args, err] : cases) {
    const Outcome run = Player(args);
    const std::string shown = ::testing::PrintToString(args);
    EXPECT_EQ(run.exit_code, 1) << shown;
    EXPECT_EQ(run.err, err) << shown;
    EXPECT_EQ(run.out, "") << shown;
    EXPECT_FALSE(fs::exists(dir_ / "x.89y")) << shown;
  }
}

// Before anything is built: channels a player file cannot hold are refused,
// and two different tempos are said while the build goes on.
TEST_F(PlayerCommandTest, ChecksTheChannelsBeforeBuilding) {
  using tonkari::testing::ChannelOfPairs;
  std::ofstream(dir_ / "big.asm", std::ios::binary) << ChannelOfPairs("120", 32742);
  Outcome run = Player({"--mono", "big.asm", "-o", "big.89y"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err,
            "ERROR: The channel takes 65485 bytes, and the player file would hold 65514 with the texts, more than "
            "the 65512 it can: convert again with a larger division of duration, fewer tracks or a shorter "
            "section.\n");
  EXPECT_FALSE(fs::exists(dir_ / "big.89y"));
  // The texts count: the largest channel that fits alone does not with a name.
  std::ofstream(dir_ / "big.asm", std::ios::binary) << ChannelOfPairs("120", 32741);
  run = Player({"--mono", "big.asm", "--name", "Song", "-o", "big.89y"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("would hold 65516 with the texts"), std::string::npos) << run.err;
  run = Player({"--mono", "big.asm", "-o", "big.89y"});
  EXPECT_EQ(run.exit_code, 0) << run.err;

  std::ofstream(dir_ / "slow.asm", std::ios::binary) << ChannelOfPairs(" 96", 1);
  run = Player({"--stereo", "ch1.asm", "slow.asm", "-o", "two.89y"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(run.err.starts_with("The two channels have different Tonkari tempos (120 and 96), but the player "
                                  "plays both at the one tempo asked next"))
      << run.err;
  EXPECT_EQ(ReadFile(dir_ / "two.89y").substr(0, 8), "**TI89**");
}

// -o never names a channel file, however it is spelt: the channel stays.
TEST_F(PlayerCommandTest, RefusesAnOutputThatIsAChannelFile) {
  fs::create_directory(dir_ / "sub");
  fs::copy_file(dir_ / "ch2.asm", dir_ / "ch2.89y");
#ifndef _WIN32
  fs::create_symlink("ch1.asm", dir_ / "to-ch1.89y");
#endif
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--mono", "ch2.89y", "-o", "./ch2.89y"}, "./ch2.89y is the channel file ch2.89y"},
      {{"--stereo", "ch1.asm", "ch2.89y", "-o", "sub/../ch2.89y"}, "sub/../ch2.89y is the channel file ch2.89y"},
      {{"--mono", (dir_ / "ch2.89y").string(), "-o", "ch2.89y"},
       "ch2.89y is the channel file " + (dir_ / "ch2.89y").string()},
#ifndef _WIN32
      {{"--mono", "ch1.asm", "-o", "to-ch1.89y"}, "to-ch1.89y is the channel file ch1.asm"},
#endif
  };
  for (const auto& [args, error] : cases) {
    const std::string shown = ::testing::PrintToString(args);
    const Outcome run = Player(args);
    EXPECT_EQ(run.exit_code, 1) << shown;
    EXPECT_TRUE(run.err.starts_with("ERROR: the output file ")) << shown << ": " << run.err;
    EXPECT_NE(run.err.find(error + "\n"), std::string::npos) << shown << ": " << run.err;
    EXPECT_EQ(ReadFile(dir_ / "ch1.asm").substr(0, 24), ";Tempo for this channel:") << shown;
    EXPECT_EQ(ReadFile(dir_ / "ch2.89y"), ReadFile(dir_ / "ch2.asm")) << shown;
  }
}

// -o must name a file: nothing is built for an empty name or a folder, and no
// hidden ".9xy" appears in it.
TEST_F(PlayerCommandTest, RefusesAnOutputThatIsNoFile) {
  fs::create_directory(dir_ / "songs");
  const std::pair<std::string, std::string> cases[] = {
      {"", "ERROR: -o needs a file name\n"},
      {"./", "ERROR: -o names a folder, not a file: ./\n"},
      {"songs/", "ERROR: -o names a folder, not a file: songs/\n"},
      {"new/", "ERROR: -o names a folder, not a file: new/\n"},
      {".", "ERROR: -o names a folder, not a file: .\n"},
      {"songs/..", "ERROR: -o names a folder, not a file: songs/..\n"},
      {"songs", "ERROR: -o names a folder, not a file: songs\n"},
  };
  for (const auto& [output, err] : cases) {
    const Outcome run = Player({"--mono", "ch1.asm", "-o", output});
    EXPECT_EQ(run.exit_code, 1) << output;
    EXPECT_EQ(run.err, err) << output;
  }
  for (const fs::path& folder : {dir_, dir_ / "songs", dir_ / "bin"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "bin" / "temp.asm")) << "no build was started";
}

#ifndef _WIN32
// On a full disk the usage and the "written to" line are failures with a
// message; the player file itself is still built.
TEST_F(PlayerCommandTest, StandardOutputOnAFullDiskIsAFailure) {
  const std::vector<std::string> cases[] = {{"--help"}, {"--mono", "ch1.asm", "-o", "full.89y"}};
  for (const std::vector<std::string>& args : cases) {
    std::vector<std::string> all{"player"};
    all.insert(all.end(), args.begin(), args.end());
    const Outcome run = tivar::testing::RunToolWithOutputTo(convert(), all, dir_, "/dev/full");
    EXPECT_EQ(run.exit_code, 1) << args.front();
    EXPECT_NE(run.err.find("ERROR: could not write to standard output"), std::string::npos) << run.err;
  }
  EXPECT_EQ(ReadFile(dir_ / "full.89y").substr(0, 8), "**TI89**");
}
#endif

TEST_F(PlayerCommandTest, HelpDescribesTheCommand) {
  const Outcome run = Player({"--help"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.rfind("Usage: tonkari-convert player (--mono CH1.asm | --stereo CH1.asm CH2.asm)", 0), 0u);
}

}  // namespace
