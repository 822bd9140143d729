// Runs the built varwrap on small fixtures and checks its streams, exit code and
// the variable file it writes, byte by byte and through an independent reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tivar/run_tool.h"

namespace {

namespace fs = std::filesystem;
using tivar::testing::ReadFile;
using tivar::testing::RunTool;
using tivar::testing::TempFolder;
using tivar::testing::ToolRun;
using tivar::testing::WriteFile;
using Args = std::vector<std::string>;

const fs::path kVarwrap = VARWRAP_PATH;
// May be empty, in which case the checks through the independent reader are left out.
const fs::path kTifilesCheck = TIFILES_CHECK_PATH;

// The revision and suite name are written out here, so a change of either in the tool needs the
// same change in this line. The build line that follows in the banner varies and is therefore not
// part of it.
constexpr char kBannerHead[] = "\nVarWrap v1.05 - Vorak Tools Suite v0.99.10\n";

// A separate copy of the tool's text, compared as a whole: an edit to one has to be made in the
// other.
constexpr char kUsage[] =
    "Usage: varwrap <-89 | -92> <extension> <infile> <name> [folder]\n"
    "\n"
    "       -89  ....  generate TI89 variable\n"
    "       -92  ....  generate TI92 variable\n"
    "\n"
    "       enwraps file into a custom TI89 or TI92 variable with given <extension>\n"
    "       NOTE: the extension must consists of 3 characters\n"
    "       NOTE2: dont worry about the 89y and 9xy extensions of the outfile\n"
    "              This is necessary to get the file accepted for uploading\n";

// The loop variable is unsigned because a plain char may be negative for bytes above 127, and the
// shift would then give an index outside kDigits. The byte 0xF8 gives "F8".
std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (const unsigned char byte : bytes) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

// Starts at the highest byte, at + 3, and shifts the others in below it. The bytes 63 00 00 00
// give 0x63, or 99. The caller must make sure that four bytes exist from that position.
unsigned U32Le(std::string_view bytes, std::size_t at) {
  unsigned value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

class VarwrapTest : public ::testing::Test {
 protected:
  // The tool is run with the test's own folder, so the relative names in the arguments refer to
  // files there.
  ToolRun Run(const Args& args) const { return RunTool(kVarwrap, args, folder_.path()); }

  // Standard error without the banner, which must open it.
  static std::string Messages(const std::string& err) {
    EXPECT_TRUE(err.starts_with(kBannerHead)) << err;
    // The search starts just after the fixed head, as sizeof counts the end mark and 1 is taken
    // off. The newline it finds closes the build line, whose date and time cannot be compared. An
    // empty line must follow, and what comes after those two newlines is the message.
    const std::size_t build_line_end = err.find('\n', sizeof kBannerHead - 1);
    EXPECT_EQ(err.substr(build_line_end, 2), "\n\n") << err;
    return build_line_end == std::string::npos ? err : err.substr(build_line_end + 2);
  }

  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted to compare with a
    // fixed list. Expected lists must be in sorted order too.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Google Test makes a new fixture object for each test, so files left by one test do not show up
  // in another.
  TempFolder folder_;
};

TEST_F(VarwrapTest, UsageForMissingOrSurplusArguments) {
  WriteFile(folder_ / "in.bin", "abc");
  // The first two cases fall short of the minimum count. The next two have three arguments and
  // pass it, but one has only two positionals and the other no calculator. The last is turned down
  // at its fifth positional.
  const Args cases[] = {
      {},
      {"-89", "abc"},
      {"-89", "abc", "in.bin"},                           // no name
      {"abc", "in.bin", "song"},                          // no calculator
      {"-89", "abc", "in.bin", "song", "main", "extra"},  // a fifth argument
  };
  for (const Args& args : cases) {
    const ToolRun run = Run(args);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, kUsage);
    EXPECT_EQ(Messages(run.err), "");
  }
  // A usage error must not leave an output file behind.
  EXPECT_EQ(Entries(), std::vector<std::string>{"in.bin"});
}

// Every failure prints one message, exits 1 and leaves an existing output alone.
TEST_F(VarwrapTest, FailuresKeepTheExistingOutput) {
  WriteFile(folder_ / "in.bin", "abc");
  // One byte more than the largest size the tool accepts, 65512.
  WriteFile(folder_ / "big.bin", std::string(65513, 'x'));
  fs::create_directory(folder_ / "adir");
  // A directory with the name of the output file makes opening that file for writing fail.
  fs::create_directory(folder_ / "taken.89y");
  WriteFile(folder_ / "song.89y", "precious");
  // With ".89y" this makes 1024 characters, one too many once the end mark is counted. Run checks
  // the name before its length, so the length message also shows that the name check lets this
  // name pass.
  const std::string long_name = std::string(1016, 'n') + ".abc";  // 1020 characters
  struct Case { Args args; std::string message; };
  const Case cases[] = {
      {{"-89", "-x", "abc", "in.bin", "song"}, "ERROR: invalid option -x"},
      {{"-89", "ab", "in.bin", "song"}, "ERROR: invalid extension (ab)\n"},
      {{"-89", "abcd", "in.bin", "song"}, "ERROR: invalid extension (abcd)\n"},
      {{"-89", "abc", "missing.bin", "song"}, "ERROR: cannot open inputfile missing.bin\n"},
      {{"-89", "abc", "adir", "song"}, "ERROR: cannot open inputfile adir\n"},
      {{"-89", "abc", "big.bin", "song"}, "ERROR: length (65513) exceeds max. user data size (65512)\n"},
      {{"-89", "abc", "in.bin", "taken"}, "ERROR: cannot open outputfile taken.89y\n"},
      {{"-89", "abc", "in.bin", long_name}, "ERROR: name too long (1020 characters, max. 1019)\n"},
      // Names a calculator cannot hold, some of which would lead the output
      // out of the folder or put a path into the folder field.
      {{"-89", "abc", "in.bin", "../../x"}, "ERROR: invalid name (../../x)\n"},
      {{"-89", "abc", "in.bin", "nodir/song"}, "ERROR: invalid name (nodir/song)\n"},
      {{"-89", "abc", "in.bin", ".."}, "ERROR: invalid name (..)\n"},
      {{"-89", "abc", "in.bin", ""}, "ERROR: invalid name ()\n"},
      {{"-89", "abc", "in.bin", "song", "../etc"}, "ERROR: invalid folder (../etc)\n"},
      {{"-89", "abc", "in.bin", "song", "."}, "ERROR: invalid folder (.)\n"},
  };
  // The cases share one folder, and since none may change it, its contents are checked once after
  // the loop.
  for (const Case& c : cases) {
    const ToolRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, 1) << c.message;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Messages(run.err), c.message);
  }
  EXPECT_EQ(ReadFile(folder_ / "song.89y"), "precious");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"adir", "big.bin", "in.bin", "song.89y", "taken.89y"}));
}

// The longest name whose output file name fits the buffer passes the
// length check and reaches the file system, which refuses a file name that
// long; one character more is refused before any file is opened.
TEST_F(VarwrapTest, TheLongestNameThatFitsReachesTheFileSystem) {
  WriteFile(folder_ / "in.bin", "abc");
  const std::string name(1019, 's');  // with ".89y" and the end mark 1024
  const ToolRun run = Run({"-89", "abc", "in.bin", name});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(Messages(run.err), "ERROR: cannot open outputfile " + name + ".89y\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"in.bin"});
}

// Names outside ASCII pass as UTF-8 text from the command line to the files
// and the messages.
TEST_F(VarwrapTest, TakesNamesOutsideAscii) {
  const std::string input = "d\xC3\xA9j\xC3\xA0 \xE2\x82\xAC.bin";  // "déjà €.bin"
  const std::string name = "s\xC3\xB4ng \xF0\x9F\x8E\xB5";           // "sông 🎵"
  // The path is made from UTF-8 explicitly, because a plain narrow string is read in another
  // encoding on some systems.
  WriteFile(folder_.path() / tonkari::Utf8Path(input), "abc");
  const ToolRun run = Run({"-89", "abc", input, name});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(Messages(run.err), "99 bytes written to " + name + ".89y\n");
  // Three data bytes and 96 around them make 99. The name takes ten bytes in UTF-8, more than the
  // eight of the name field, yet the file name keeps it whole.
  EXPECT_EQ(ReadFile(folder_.path() / tonkari::Utf8Path(name + ".89y")).size(), 99u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{input, name + ".89y"}));
}

TEST_F(VarwrapTest, ReportsAFailedWrite) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  WriteFile(folder_ / "in.bin", "abc");
  // On Linux /dev/full can be opened but refuses writes as if the disk were full. Through the link
  // the tool gets past opening its output and fails while writing, which a directory in its place
  // would not show.
  fs::create_symlink("/dev/full", folder_ / "full.89y");
  const ToolRun run = Run({"-89", "abc", "in.bin", "full"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(Messages(run.err), "ERROR: cannot write 99 bytes to outputfile to full.89y\n");
}

// The output is written in place: a second link to it sees the new file, and
// no other file appears in the folder.
TEST_F(VarwrapTest, WritesIntoTheExistingOutputFile) {
  WriteFile(folder_ / "in.bin", "abc");
  WriteFile(folder_ / "song.89y", "old");
  fs::create_hard_link(folder_ / "song.89y", folder_ / "alias.89y");
  const ToolRun run = Run({"-89", "abc", "in.bin", "song"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // Had the tool put a new file in place of the old one, the alias would still hold the three
  // bytes of "old".
  EXPECT_EQ(ReadFile(folder_ / "alias.89y").size(), 99u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"alias.89y", "in.bin", "song.89y"}));
}

TEST_F(VarwrapTest, WritesVariableFilesTheReaderAccepts) {
  struct Case {
    Args args;
    std::string data, output, signature, model, folder, name, tag;
  };
  // Between them the cases cover both flags given at once, where the last one wins, a flag after
  // the positionals, a folder and a name cut to eight characters inside the file but not in its
  // file name, a zero byte in the data, empty data, a folder given that equals the default, and
  // the largest size allowed.
  const Case cases[] = {
      {{"-92", "-89", "abc", "in.bin", "song"}, "\x01\x02\xFF", "song.89y", "**TI89**", "TI89", "main", "song", "abc"},
      {{"xyz", "in.bin", "longername123", "myfolder9", "-92"}, std::string("a\0b", 3), "longername123.9xy",
       "**TI92P*", "TI92+", "myfolder", "longerna", "xyz"},
      {{"-89", "mus", "in.bin", "e"}, "", "e.89y", "**TI89**", "TI89", "main", "e", "mus"},
      {{"-92", "mus", "in.bin", "f", "main"}, "", "f.9xy", "**TI92P*", "TI92+", "main", "f", "mus"},
      {{"-89", "bin", "in.bin", "full"}, std::string(65512, '\xA7'), "full.89y", "**TI89**", "TI89", "main", "full", "bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    WriteFile(folder_ / "in.bin", c.data);
    const ToolRun run = Run(c.args);
    const std::size_t n = c.data.size();
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Messages(run.err), std::to_string(n + 96) + " bytes written to " + c.output + "\n");

    const std::string file = ReadFile(folder_ / c.output);
    // Stops the test on a wrong size, because the substr calls below would throw if the file were
    // too short.
    ASSERT_EQ(file.size(), n + 96);
    EXPECT_EQ(file.substr(0, 8), c.signature);
    // Shorter names are filled up with zero bytes, so "main" is followed by four of them.
    EXPECT_EQ(file.substr(10, 8), (c.folder + std::string(8, '\0')).substr(0, 8));
    EXPECT_EQ(file.substr(64, 8), (c.name + std::string(8, '\0')).substr(0, 8));
    // The size of the whole file, stored with its low byte first.
    EXPECT_EQ(U32Le(file, 76), n + 96);
    // This size has its high byte first and counts the data plus the six bytes after it. Three
    // data bytes give 0009, and the largest case gives 65518, or FFEE, which still fits in two
    // bytes.
    EXPECT_EQ(Hex(file.substr(86, 2)), Hex(std::string{char((n + 6) >> 8), char((n + 6) & 0xFF)}));
    EXPECT_EQ(file.substr(88, n), c.data);
    // The explicit length of 2 is needed because a string built from the bare literal would end at
    // its leading zero byte. Two more bytes follow these six, and the reader's "checksum ok" below
    // covers them.
    EXPECT_EQ(file.substr(88 + n, 6), std::string(1, '\0') + c.tag + std::string("\0\xF8", 2));

    if (kTifilesCheck.empty()) continue;  // no independent reader in this build
    // Two size bytes, the data and the six bytes after it, n + 8 in total, which is also the size
    // the reader should print.
    const std::string variable = file.substr(86, n + 8);
    const ToolRun check = RunTool(kTifilesCheck, {c.output}, folder_.path());
    EXPECT_EQ(check.exit_code, 0) << check.err;
    EXPECT_EQ(check.out, "model " + c.model + "\nentries 1\nfolder " + c.folder + "\nname " + c.name +
                             "\ntype 0C\nattribute 0\nsize " + std::to_string(n + 8) + "\ndata " +
                             Hex(variable) + "\nchecksum ok\n");
    fs::remove(folder_ / c.output);
  }
}

}  // namespace
