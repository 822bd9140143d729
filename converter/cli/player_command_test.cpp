#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "output/channel_emitter.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int exitCode;
  std::string out, err;
};

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A copy of the program folder (tonkari-convert and bin/) with one channel file.
class PlayerCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("player_command_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "bin");
    fs::copy_file(TONKARI_CONVERT, dir_ / "tonkari-convert");
    for (const char* file : {"build.sh", "asm", "vpack", "notes.h", "mixlist.txt"}) {
      fs::copy_file(fs::path(TONKARI_WORK_DIR) / file, dir_ / "bin" / file);
    }
    tonkari::Channel channel;
    channel.add("_c4", 12);
    channel.add("pause", 3);
    std::ofstream(dir_ / "ch1.asm", std::ios::binary) << tonkari::EmitAsmChannel({"120", channel});
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs "tonkari-convert player ARGS" in the test folder.
  Outcome Player(const std::vector<std::string>& args) {
    std::string command = "cd '" + dir_.string() + "' && ./tonkari-convert player";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(dir_ / "out.txt"), Read(dir_ / "err.txt")};
  }

  fs::path dir_;
};

TEST_F(PlayerCommandTest, BuildsThroughTheDialogModel) {
  Outcome run = Player({"--mono", "ch1.asm", "--name", "Song", "--var", "Tune", "-o", "song.89y"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err,
            "The file song.89y is created. You must send file in the calculator and play with Tonkari Player.\n");
  EXPECT_EQ(Read(dir_ / "song.89y").substr(0, 8), "**TI89**");
  EXPECT_NE(Read(dir_ / "bin" / "temp.asm").find("\tdc.w\t 120\r\n"), std::string::npos);

  // No extension: the save dialog's default one, for the TI-92 Plus.
  run = Player({"--stereo", "ch1.asm", "ch1.asm", "--tempo", "90", "-o", "other"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Read(dir_ / "other.9xy").substr(0, 8), "**TI92P*");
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
      {{"--mono", "none.asm", "-o", "x.89y"}, "ERROR: Error creating file, want try again.\n"},
      {{"--mono", "ch1.asm", "-o", "x.txt", "--var", "mixlist"},
       "ERROR: The file name in calculator and the extension give mixlist.txt, a file of the program's work "
       "folder: choose another name or extension.\n"},
  };
  for (const auto& [args, err] : cases) {
    const Outcome run = Player(args);
    const std::string shown = ::testing::PrintToString(args);
    EXPECT_EQ(run.exitCode, 1) << shown;
    EXPECT_EQ(run.err, err) << shown;
    EXPECT_FALSE(fs::exists(dir_ / "x.89y")) << shown;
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
    EXPECT_EQ(run.exitCode, 1) << output;
    EXPECT_EQ(run.err, err) << output;
  }
  for (const fs::path& folder : {dir_, dir_ / "songs", dir_ / "bin"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "bin" / "temp.asm")) << "no build was started";
}

TEST_F(PlayerCommandTest, HelpDescribesTheCommand) {
  const Outcome run = Player({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.rfind("Usage: tonkari-convert player (--mono CH1.asm | --stereo CH1.asm CH2.asm)", 0), 0u);
}

}  // namespace
