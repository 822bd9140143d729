/*
 * Checks the assembler at two levels. The earlier tests call AssembleFile on small sources written
 * to a temporary folder and compare bytes and complete error lists, so an extra or misplaced fault
 * fails them as well. The later ones run the built program and the build script as separate
 * processes and compare exit code, error output and the file written. The fixture gives each test
 * its own folder with a copy of notes.h, which a test may replace or remove.
 */
#include "assembler.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tivar/run_tool.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The temporary folder serves as both source folder and include folder, which is why a source can
// name t.asm itself in an include.
class AssemblerTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy_file(NOTES_H, dir_ / "notes.h"); }

  fs::path Write(const std::string& name, const std::string& text) {
    tivar::testing::WriteFile(dir_ / name, text);
    return dir_ / name;
  }
  // Overwrites t.asm on every call, so the cases of one test reuse a single source name and At
  // fits them all.
  tasm::AssemblyResult Assemble(const std::string& text) {
    return tasm::AssembleFile(Write("t.asm", text), dir_);
  }
  // The prefix that a fault on the given line of t.asm carries, with lines counted from 1.
  std::string At(int line) const { return (dir_ / "t.asm").string() + ":" + std::to_string(line) + ": "; }

  tivar::testing::TempFolder folder_;
  // Must stay below folder_: members are initialised in the order of declaration, and this one
  // reads the path from it.
  const fs::path dir_ = folder_.path();
};

// `what` appears in the failure message, since the source text alone says little about the point
// of a case.
struct GoodCase {
  const char* what;
  const char* source;
  Bytes bytes;
};

TEST_F(AssemblerTest, AssemblesTheDataSubset) {
  // Two results worth tracing: 1 followed by the word 2 gives 1, 0, 0, 2, where the first 0 is
  // padding to an even offset. In the forward label case three bytes come before `end`, so `end`
  // is 3, known only after the line that uses it.
  const GoodCase cases[] = {
      {"note codes of notes.h", "\tinclude \"notes.h\"\n\tdc.b pause,_c0,_cd0,_b0,_c1,_ad4,_a10,_b10,255\n",
       {0, 1, 2, 12, 13, 59, 130, 132, 255}},
      {"strings in both quotes, empty string, quote as a number",
       "\tdc.b    'begin'\n\tdc.b \"a;b\",34,\"\",'c',0\n", {'b', 'e', 'g', 'i', 'n', 'a', ';', 'b', '"', 'c', 0}},
      {"words are big-endian", "\tdc.w\t1,$1234,65535,-1\n", {0, 1, 0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"a word after an odd byte count is aligned", "\tdc.b 1\n\tdc.w 2\n", {1, 0, 0, 2}},
      {"labels and xdef emit nothing", "\t_ti89: xdef _ti89\n_nostub:\txdef _nostub\n\tdc.b 7\n", {7}},
      {"comments, blank lines and CR LF ends", "; head\r\n\r\n\tdc.b 1 ; one, \"two\r\n\tDC.B\t2\r\n", {1, 2}},
      {"equ and a forward label", "x equ 9\n\tdc.b x,end,-1\nend:\n", {9, 3, 0xFF}},
      {"a line feed inside data", "\tdc.b \"a\",10,\"b\",0\n", {'a', 10, 'b', 0}},
  };
  for (const GoodCase& c : cases) {
    tasm::AssemblyResult result = Assemble(c.source);
    EXPECT_TRUE(result.ok()) << c.what << ": " << (result.errors.empty() ? "" : result.errors[0]);
    EXPECT_EQ(result.bytes, c.bytes) << c.what;
  }
}

// `message` leaves out the file and line, which the test puts in front with At.
struct BadCase {
  const char* source;
  int line;
  const char* message;
};

TEST_F(AssemblerTest, ReportsEachFaultWithItsLine) {
  const BadCase cases[] = {
      {"\tinclude \"notes.h\"\n\tdc.b _c11,1\n", 2, "undefined symbol '_c11'"},
      {"\n\n\tdc.w\tnothing\n", 3, "undefined symbol 'nothing'"},
      {"\txdef nowhere\n", 1, "undefined symbol 'nowhere'"},
      {"\tdc.x 1\n", 1, "unknown directive 'dc.x'"},
      {"\tdc.b \"abc\n", 1, "unterminated string"},
      {"\tdc.b \"abc\"d\n", 1, "unexpected text after string"},
      {"\tdc.b 256\n", 1, "value 256 does not fit in dc.b"},
      {"\tdc.w 65536\n", 1, "value 65536 does not fit in dc.w"},
      {"\tdc.b 1,,2\n", 1, "missing value"},
      {"\tdc.b\n", 1, "missing value"},
      {"\tdc.b 12x\n", 1, "bad number '12x'"},
      {"\tdc.w \"ab\"\n", 1, "strings are allowed in dc.b only"},
      {"\t123\n", 1, "bad line"},
      {"a:\na:\n", 2, "symbol 'a' defined twice"},
      {"x equ y\n", 1, "equ needs one number"},
      {"\tequ 5\n", 1, "equ needs a name"},
      {"\tinclude notes.h\n", 1, "include needs one quoted file name"},
  };
  for (const BadCase& c : cases) {
    tasm::AssemblyResult result = Assemble(c.source);
    EXPECT_FALSE(result.ok()) << c.source;
    // Comparing the whole list also proves that one mistake does not set off further messages.
    EXPECT_EQ(result.errors, std::vector<std::string>{At(c.line) + c.message}) << c.source;
    // Holds even for the first case, where the valid 1 after `_c11` had already been added to the
    // buffer.
    EXPECT_TRUE(result.bytes.empty()) << c.source;
  }
}

TEST_F(AssemblerTest, NamesTheIncludedFileAndTheIncludeLine) {
  Write("inner.h", "ok equ 1\n\tbogus\n");
  tasm::AssemblyResult result = Assemble("\n\tinclude \"inner.h\"\n\tinclude \"gone.h\"\n");
  // The two styles of message meet here: the fault inside inner.h leaves out the word `bogus`,
  // while the missing gone.h is quoted in full because its include stands in the source itself.
  EXPECT_EQ(result.errors,
            (std::vector<std::string>{(dir_ / "inner.h").string() + ":2: unknown directive",
                                      At(3) + "cannot open '" + (dir_ / "gone.h").string() + "'"}));
}

// Faults on lines of an included file name its line but never quote its text.
TEST_F(AssemblerTest, FaultsOfAnIncludedFileQuoteNothingOfIt) {
  Write("inner.h",
        "\t1secret\n"
        "\tsecret 1\n"
        "\tdc.b 12secret\n"
        "secret:\n"
        "secret: dc.b 999999\n"
        "\tdc.b nowhere_secret\n"
        "\txdef secret_export\n"
        "\tinclude \"secret.h\"\n");
  const std::string inner = (dir_ / "inner.h").string() + ":";
  EXPECT_EQ(Assemble("\tinclude \"inner.h\"\n").errors,
            (std::vector<std::string>{inner + "1: bad line", inner + "2: unknown directive", inner + "3: bad number",
                                      inner + "5: symbol defined twice", inner + "5: value does not fit in dc.b",
                                      inner + "8: cannot open an included file", inner + "6: undefined symbol",
                                      inner + "7: undefined symbol"}));
}

// Only a bounded regular file of the include folder, named without a folder,
// is read: no device, FIFO, link, folder or file elsewhere, so nothing waits
// or reads without end.
TEST_F(AssemblerTest, IncludesOnlyBoundedRegularFilesOfItsFolder) {
#ifndef _WIN32
  // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would hang the
  // test.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.h").c_str(), 0600), 0);
  // The target is a file that may be included under its own name, so the refusal is due to the
  // link alone.
  fs::create_symlink(dir_ / "notes.h", dir_ / "link.h");
#endif
  fs::create_directory(dir_ / "folder.h");
  Write("big.h", "");
  // One byte above the limit is the smallest size that must be refused.
  fs::resize_file(dir_ / "big.h", tasm::kMaxIncludeBytes + 1);
  // The name `..` contains no separator and passes the check of names; it is turned away later for
  // being a folder. Names such as /dev/zero fail the first check, so they are never opened.
  const std::pair<const char*, const char*> cases[] = {
      {"/dev/zero", "include takes a file name without a folder: '/dev/zero'"},
      {"../t.asm", "include takes a file name without a folder: '../t.asm'"},
      {"", "include takes a file name without a folder: ''"},
      {"folder.h", "cannot include, not a regular file: 'folder.h'"},
      {"..", "cannot include, not a regular file: '..'"},
      {"big.h", "cannot include, larger than 4 MiB: 'big.h'"},
#ifdef _WIN32
      {"..\\t.asm", "include takes a file name without a folder: '..\\t.asm'"},
      {"C:t.asm", "include takes a file name without a folder: 'C:t.asm'"},
      {"notes.h:stream", "include takes a file name without a folder: 'notes.h:stream'"},
      {"NUL", "cannot include, not a regular file: 'NUL'"},
#else
      {"pipe.h", "cannot include, not a regular file: 'pipe.h'"},
      {"link.h", "cannot include, not a regular file: 'link.h'"},
#endif
  };
  for (const auto& [name, message] : cases) {
    EXPECT_EQ(Assemble("\tinclude \"" + std::string(name) + "\"\n").errors, std::vector<std::string>{At(1) + message});
  }
}

// A file that is being read is never included again inside itself, however
// it is reached: a file that includes itself twice would otherwise double
// at every level.
TEST_F(AssemblerTest, RefusesToIncludeAFileThatIsBeingRead) {
  // The case below expects two faults and no more: both lines are refused at the first level
  // instead of each opening the file again.
  Write("twice.h", "\tinclude \"twice.h\"\n\tinclude \"twice.h\"\n");
  Write("a.h", "\tdc.b 1\n\tinclude \"b.h\"\n");
  Write("b.h", "\tinclude \"a.h\"\n\tdc.b 2\n");
  const std::string twice = (dir_ / "twice.h").string() + ":";
  const std::string b = (dir_ / "b.h").string() + ":";
  const std::string refused = "cannot include a file that is being read:";
  // The name is quoted for t.asm, where the include stands in the source, and left out for the
  // others. In the last case a.h opens b.h, whose first line asks for a.h again, so the fault
  // belongs to b.h.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"\tinclude \"t.asm\"\n", {At(1) + refused + " 't.asm'"}},
      {"\tinclude \"twice.h\"\n", {twice + "1: " + refused, twice + "2: " + refused}},
      {"\tinclude \"a.h\"\n", {b + "1: " + refused}},
  };
  for (const auto& [source, errors] : cases) EXPECT_EQ(Assemble(source).errors, errors) << source;
  // Read one after the other, a file may come in twice.
  const tasm::AssemblyResult again = Assemble("\tinclude \"b.h\"\n\tinclude \"b.h\"\n");
  EXPECT_EQ(again.errors, (std::vector<std::string>{(dir_ / "a.h").string() + ":2: " + refused,
                                                    (dir_ / "a.h").string() + ":2: " + refused}));
}

// However many faults a source holds or brings in, the report and the
// memory stay small: the assembly stops at the hundredth.
TEST_F(AssemblerTest, StopsAfterAHundredErrors) {
  std::string junk;
  for (int i = 0; i < 1000; ++i) junk += "\tbogus\n";
  Write("junk.h", junk);
  std::string includes;
  for (int i = 0; i < 2000; ++i) includes += "\tinclude \"junk.h\"\n";
  // The first source holds the faults itself. The second reaches the limit within its first
  // include, so the stop must also end the loop of the outer file.
  for (const std::string& source : {junk, includes}) {
    const tasm::AssemblyResult result = Assemble(source);
    // The hundred faults and the closing line. This is an ASSERT because the checks below index
    // into the list.
    ASSERT_EQ(result.errors.size(), tasm::kMaxErrors + 1);
    EXPECT_EQ(result.errors.back(), "stopped after 100 errors");
    // The hundredth entry is still a real fault; the closing line does not take its place.
    EXPECT_NE(result.errors[tasm::kMaxErrors - 1].find("unknown directive"), std::string::npos);
  }
}

// Includes that are each small enough still add up: past four times the
// limit of one, the assembly stops.
TEST_F(AssemblerTest, IncludesAddUpToABoundedWhole) {
  Write("big.h", std::string(tasm::kMaxIncludeBytes - 1, ';'));
  std::string source;
  for (int i = 0; i < 6; ++i) source += "\tinclude \"big.h\"\n";
  EXPECT_EQ(Assemble(source).errors, std::vector<std::string>{At(5) + "includes larger than 16 MiB in all"});
}

// The program reads includes from its own folder, not from the source's.
TEST_F(AssemblerTest, ProgramIncludesFromItsOwnFolder) {
  // Replaces the copy from SetUp with a decoy: had the program read this one, the output byte
  // would be 200.
  Write("notes.h", "_c4 equ 200\n");
  const fs::path out = dir_ / "temp.bin";
  const tivar::testing::ToolRun run = tivar::testing::RunTool(
      ASM_PROGRAM, {Write("t.asm", "\tinclude \"notes.h\"\n\tdc.b _c4\n").string(), out.string()}, dir_);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(tivar::testing::ReadFile(out), "\x31");  // notes.h beside the program: c4 is 49
}

// Names outside ASCII reach the program as UTF-8 text and name the files.
TEST_F(AssemblerTest, ProgramTakesNamesOutsideAscii) {
  // The names are spelled as UTF-8 bytes, so the test does not depend on the encoding the compiler
  // assumes for this source.
  const std::string source = "m\xC3\xA9lodie \xE2\x99\xAA.asm";  // "mélodie ♪.asm"
  const std::string output = "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB5.bin";  // "été 🎵.bin"
  tivar::testing::WriteFile(dir_ / tonkari::Utf8Path(source), "\tdc.b 7\n\tdc.b x\n");
  // Both names are relative and are resolved in the folder the program runs in. The message must
  // repeat the source name byte for byte as it was passed.
  const tivar::testing::ToolRun failed = tivar::testing::RunTool(ASM_PROGRAM, {source, output}, dir_);
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_EQ(failed.err, "ERROR: " + source + ":2: undefined symbol 'x'\n");

  tivar::testing::WriteFile(dir_ / tonkari::Utf8Path(source), "\tdc.b 7\n");
  const tivar::testing::ToolRun run = tivar::testing::RunTool(ASM_PROGRAM, {source, output}, dir_);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(tivar::testing::ReadFile(dir_ / tonkari::Utf8Path(output)), "\x07");
}

// The program as build.sh runs it: output only on success, never a stale one.
TEST_F(AssemblerTest, ProgramWritesOutputOnlyOnSuccess) {
  const fs::path out = dir_ / "temp.bin";
  auto run = [&](const std::string& source) {
    return tivar::testing::RunTool(ASM_PROGRAM, {Write("t.asm", source).string(), out.string()}, dir_);
  };
  // This run has to succeed first: it leaves the temp.bin that the failing run below must not
  // leave behind. 258 is 0x0102, so the file holds 1, 2.
  ASSERT_EQ(run("\tdc.w 258\n").exit_code, 0);
  EXPECT_EQ(tivar::testing::ReadFile(out), std::string("\x01\x02", 2));

  // `_c4` is undefined because this source does not include notes.h. The valid first line makes
  // sure that part of the output existed in memory.
  const tivar::testing::ToolRun failed = run("\tdc.b 1\n\tdc.b _c4\n");
  EXPECT_NE(failed.exit_code, 0);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(failed.err, "ERROR: " + At(2) + "undefined symbol '_c4'\n");
}

// The work folder's build step: temp.asm of the current folder into temp.bin,
// with the assembler (and notes.h) beside the script, its exit code passed on.
TEST_F(AssemblerTest, BuildScriptAssemblesTempAsmOfTheCurrentFolder) {
  // With the copy gone, the include can be met only by the notes.h beside the script.
  fs::remove(dir_ / "notes.h");
  auto build = [&](const std::string& source) {
    Write("temp.asm", source);
#ifdef _WIN32
    // A batch file runs through the command interpreter.
    const char* interpreter = std::getenv("COMSPEC");
    if (!interpreter) throw std::runtime_error("COMSPEC names no command interpreter");
    // The path is made absolute because the script runs in dir_, where a relative path would point
    // elsewhere.
    return tivar::testing::RunTool(interpreter, {"/c", fs::absolute(BUILD_SCRIPT).string()}, dir_);
#else
    return tivar::testing::RunTool(BUILD_SCRIPT, {}, dir_);
#endif
  };
  const tivar::testing::ToolRun built = build("\tinclude \"notes.h\"\n\tdc.b _c4,pause\n");
  ASSERT_EQ(built.exit_code, 0) << built.err;
  // The length is given because `pause` is 0: built from the literal alone, the string would end
  // before that byte.
  EXPECT_EQ(tivar::testing::ReadFile(dir_ / "temp.bin"), std::string("\x31\0", 2));

  const tivar::testing::ToolRun failed = build("\tdc.b _c4\n");
  EXPECT_EQ(failed.exit_code, 1);
  // The fault names plain temp.asm without a folder, so At does not fit here.
  EXPECT_EQ(failed.err, "ERROR: temp.asm:1: undefined symbol '_c4'\n");
  // The successful build above wrote temp.bin, so this shows that a failed build removes it.
  EXPECT_FALSE(fs::exists(dir_ / "temp.bin"));
}

}  // namespace
