/*
 * Runs the vpack program in a temporary folder and checks its exit code, its two output streams
 * and the files it leaves. SetUp supplies a small list with two inputs, Write and Read work inside
 * the folder, and Vpack starts the program there. Expected builds the reference image with the
 * same BuildVariableFile that Pack calls, so the comparisons cover options, list handling and
 * joining, but not the variable format itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "options.h"
#include "platform/text.h"
#include "tivar/run_tool.h"
#include "tivar/tivar.h"

namespace fs = std::filesystem;

namespace {

using Outcome = tivar::testing::ToolRun;

class VpackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("a.bin", "AB");
    Write("b.bin", "C");
    // Mixes CR LF ends, a blank line and a plain LF end, so a run with this list also passes
    // through the CR and blank-line handling of ReadList.
    Write("list.txt", "a.bin\r\n\r\nb.bin\n");
  }

  // Names are UTF-8 text.
  void Write(const std::string& name, const std::string& text) {
    tivar::testing::WriteFile(dir_ / tonkari::Utf8Path(name), text);
  }
  std::string Read(const std::string& name) { return tivar::testing::ReadFile(dir_ / tonkari::Utf8Path(name)); }
  // Runs vpack in the test folder, with the arguments as given (no shell).
  Outcome Vpack(const std::vector<std::string>& args) { return tivar::testing::RunTool(VPACK_PROGRAM, args, dir_); }
  // Folder and tag are fixed, so a run compared with this must pass "main" and "mus".
  std::string Expected(tivar::Calculator calculator, const std::string& name, const std::string& data) {
    std::vector<std::uint8_t> bytes(data.begin(), data.end());
    std::vector<std::uint8_t> image = tivar::BuildVariableFile({calculator, "main", name, "mus"}, bytes);
    return std::string(image.begin(), image.end());
  }

  // Must stay declared before dir_: members are initialised in declaration order, and dir_ takes
  // its path from this one.
  tivar::testing::TempFolder folder_;
  const fs::path dir_ = folder_.path();
};

TEST_F(VpackTest, PacksTheListedFilesInOrderForEitherCalculator) {
  Outcome run = Vpack({"-89", "-e", "mus", "list.txt", "Myfile", "main"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_EQ(Read("Myfile.89y"), Expected(tivar::Calculator::Ti89, "Myfile", "ABC"));

  // -v lists each input and the result; the last calculator option wins.
  run = Vpack({"-89", "-92", "-v", "-e", "mus", "list.txt", "Myfile", "main"});
  EXPECT_EQ(run.exit_code, 0);
  // The inputs hold 2 + 1 = 3 bytes, so the image adds 96 bytes around the data.
  EXPECT_EQ(run.out, "a.bin: 2 bytes\nb.bin: 1 bytes\n99 bytes written to Myfile.9xy\n");
  EXPECT_EQ(Read("Myfile.9xy"), Expected(tivar::Calculator::Ti92Plus, "Myfile", "ABC"));
}

TEST_F(VpackTest, ReadsNamesRelativeToTheListFolderAndReplacesAnOldFile) {
  fs::create_directories(dir_ / "sub");
  Write("sub/x.bin", "xyz");
  Write("sub/list.txt", "x.bin\n");
  Write("Song.89y", "old");
  // The list's entry is found in sub, while the output is expected in the folder where the program
  // runs.
  Outcome run = Vpack({"-e", "mus", "-89", "sub/list.txt", "Song", "main"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Read("Song.89y"), Expected(tivar::Calculator::Ti89, "Song", "xyz"));
}

// Names outside ASCII, on the command line and in the list, are UTF-8 text.
TEST_F(VpackTest, TakesNamesOutsideAscii) {
  const std::string list = "li\xC3\xA7te \xE2\x82\xAC.txt";  // "liçte €.txt"
  const std::string member = "m\xC3\xA9lodie.bin";              // "mélodie.bin"
  const std::string name = "Cha\xC3\xAEne\xF0\x9F\x8E\xB5";  // "Chaîne🎵"
  Write(member, "XY");
  Write(list, member + "\r\n");
  Outcome run = Vpack({"-92", "-v", "-e", "mus", list, name, "main"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The image again adds 96 bytes to the data, 2 + 96 = 98, although this name is longer than
  // "Myfile".
  EXPECT_EQ(run.out, member + ": 2 bytes\n98 bytes written to " + name + ".9xy\n");
  EXPECT_EQ(Read(name + ".9xy"), Expected(tivar::Calculator::Ti92Plus, name, "XY"));
}

// One command line that must end with exit code 1, and the exact text due on standard error.
struct BadCase {
  std::vector<std::string> args;
  const char* err;  // empty: the usage text is printed instead
};

TEST_F(VpackTest, RefusesBadInputAndKeepsAnExistingOutput) {
  Write("empty.txt", "\r\n\n");
  Write("gone.txt", "a.bin\ngone.bin\n");
  // One byte under the limit, so this file alone would fit; the two bytes of a.bin bring the total
  // to 65511 + 2 = 65513, one too many.
  Write("big.bin", std::string(tivar::kMaxDataSize - 1, 'x'));
  Write("big.txt", "big.bin\na.bin\n");
  // The rows with an empty message have the wrong number of names, or lack the calculator, -e or
  // the value after it.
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
    // Written afresh for each case, so that a case which did replace the file could not affect the
    // check of the next.
    Write("n.89y", "old");
    Outcome run = Vpack(c.args);
    std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(run.exit_code, 1) << shown;
    EXPECT_EQ(run.err, c.err) << shown;
    // Usage goes to standard output and error lines to standard error, so each case fills exactly
    // one of the two streams.
    EXPECT_EQ(run.out, *c.err ? "" : vpack::kUsage) << shown;
    EXPECT_EQ(Read("n.89y"), "old") << shown;
  }
}

TEST_F(VpackTest, AnUnwritableOutputIsAnError) {
  // A directory that already bears the output's name makes the write fail without relying on file
  // permissions, which a privileged user could bypass.
  fs::create_directories(dir_ / "n.89y");
  Outcome run = Vpack({"-89", "-e", "mus", "list.txt", "n", "main"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "ERROR: cannot write outputfile n.89y\n");
}

}  // namespace
