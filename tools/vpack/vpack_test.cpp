#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "options.h"
#include "tivar/tivar.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int exit_code;
  std::string out, err;
};

class VpackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vpack_test_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Write("a.bin", "AB");
    Write("b.bin", "C");
    Write("list.txt", "a.bin\r\n\r\nb.bin\n");
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Runs vpack in the test folder; args are passed through the shell, quoted.
  Outcome Vpack(const std::vector<std::string>& args) {
    std::string command = "cd '" + dir_.string() + "' && " VPACK_PROGRAM;
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read("out.txt"), Read("err.txt")};
  }
  std::string Expected(tivar::Calculator calculator, const std::string& name, const std::string& data) {
    std::vector<std::uint8_t> bytes(data.begin(), data.end());
    std::vector<std::uint8_t> image = tivar::BuildVariableFile({calculator, "main", name, "mus"}, bytes);
    return std::string(image.begin(), image.end());
  }

  fs::path dir_;
};

TEST_F(VpackTest, PacksTheListedFilesInOrderForEitherCalculator) {
  Outcome run = Vpack({"-89", "-e", "mus", "list.txt", "Myfile", "main"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_EQ(Read("Myfile.89y"), Expected(tivar::Calculator::Ti89, "Myfile", "ABC"));

  // -v lists each input and the result; the last calculator option wins.
  run = Vpack({"-89", "-92", "-v", "-e", "mus", "list.txt", "Myfile", "main"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "a.bin: 2 bytes\nb.bin: 1 bytes\n99 bytes written to Myfile.9xy\n");
  EXPECT_EQ(Read("Myfile.9xy"), Expected(tivar::Calculator::Ti92Plus, "Myfile", "ABC"));
}

TEST_F(VpackTest, ReadsNamesRelativeToTheListFolderAndReplacesAnOldFile) {
  fs::create_directories(dir_ / "sub");
  Write("sub/x.bin", "xyz");
  Write("sub/list.txt", "x.bin\n");
  Write("Song.89y", "old");
  Outcome run = Vpack({"-e", "mus", "-89", "sub/list.txt", "Song", "main"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Read("Song.89y"), Expected(tivar::Calculator::Ti89, "Song", "xyz"));
}

struct BadCase {
  std::vector<std::string> args;
  const char* err;  // empty: the usage text is printed instead
};

TEST_F(VpackTest, RefusesBadInputAndKeepsAnExistingOutput) {
  Write("empty.txt", "\r\n\n");
  Write("gone.txt", "a.bin\ngone.bin\n");
  Write("big.bin", std::string(tivar::kMaxDataSize - 1, 'x'));
  Write("big.txt", "big.bin\na.bin\n");
  const BadCase cases[] = {
      {{}, ""},
      {{"-89", "-e", "mus", "list.txt", "n"}, ""},
      {{"-89", "-e", "mus", "list.txt", "n", "main", "extra"}, ""},
      {{"-e", "mus", "list.txt", "n", "main"}, ""},
      {{"-89", "list.txt", "n", "main"}, ""},
      {{"-89", "list.txt", "n", "main", "-e"}, ""},
      {{"-89", "-x", "-e", "mus", "list.txt", "n", "main"}, "ERROR: invalid option -x\n"},
      {{"-89", "-e", "musx", "list.txt", "n", "main"}, "ERROR: invalid extension (musx)\n"},
      {{"-89", "-e", "", "list.txt", "n", "main"}, "ERROR: invalid extension ()\n"},
      {{"-89", "-e", "mus", "list.txt", "", "main"}, "ERROR: empty name\n"},
      {{"-89", "-e", "mus", "list.txt", "n", ""}, "ERROR: empty folder\n"},
      {{"-89", "-e", "mus", "none.txt", "n", "main"}, "ERROR: cannot open listfile none.txt\n"},
      {{"-89", "-e", "mus", "empty.txt", "n", "main"}, "ERROR: no files named in listfile empty.txt\n"},
      {{"-89", "-e", "mus", "gone.txt", "n", "main"}, "ERROR: cannot open inputfile gone.bin\n"},
      {{"-89", "-e", "mus", "big.txt", "n", "main"},
       "ERROR: length (65513) exceeds max. user data size (65512)\n"},
  };
  for (const BadCase& c : cases) {
    Write("n.89y", "old");
    Outcome run = Vpack(c.args);
    std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(run.exit_code, 1) << shown;
    EXPECT_EQ(run.err, c.err) << shown;
    EXPECT_EQ(run.out, *c.err ? "" : vpack::kUsage) << shown;
    EXPECT_EQ(Read("n.89y"), "old") << shown;
  }
}

TEST_F(VpackTest, AnUnwritableOutputIsAnError) {
  fs::create_directories(dir_ / "n.89y");
  Outcome run = Vpack({"-89", "-e", "mus", "list.txt", "n", "main"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "ERROR: cannot write outputfile n.89y\n");
}

}  // namespace
