// Runs the built tokcut on small fixtures and checks streams, exit code and output file.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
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

const fs::path kTokcut = TOKCUT_PATH;

constexpr char kBannerHead[] = "\nTokCut v1.06 - Vorak Tools Suite v1.31\n";

constexpr char kUsage[] =
    "Usage: tokcut [flags] <infile> <outfile> <starttoken> [<endtoken>]\n"
    "\n"
    "       -quiet .... don't output standard messages (unsets -v)\n"
    "       -v     .... output additional messages (unsets -quiet)\n"
    "       -sh    .... treat start token as hexcode\n"
    "       -eh    .... treat end token as hexcode\n"
    "\n"
    "       Extract part of infile which starts right after the start token.\n"
    "       If an endtoken is given it ends just before the end token.\n"
    "       NOTE: If you use -sh or -eh the given tokens have to be plain\n"
    "             hexcodes WITHOUT any prefix like \"0x\" or \"0h\"\n"
    "\n";

// Standard output with the banner replaced by "[banner]"; the banner's build line varies.
std::string MarkBanner(const std::string& out) {
  if (!out.starts_with(kBannerHead)) return out;
  // The search begins right after the head; sizeof also counts the terminating NUL, hence the - 1.
  // An empty line closes the banner, so the head, a build line, "\n\n" and "6 bytes" become
  // "[banner]6 bytes".
  const std::size_t end = out.find("\n\n", sizeof kBannerHead - 1);
  return end == std::string::npos ? out : "[banner]" + out.substr(end + 2);
}

class TokcutTest : public ::testing::Test {
 protected:
  // The tool works inside folder_, so a relative name such as in.bin means a file made there.
  ToolRun Run(const Args& args) const { return RunTool(kTokcut, args, folder_.path()); }
  TempFolder folder_;
};

TEST_F(TokcutTest, UsageForMissingOrSurplusArguments) {
  // The first two cases fail the minimum of three arguments. The flagged ones pass it, because
  // flags count there, but leave only two positionals.
  const Args cases[] = {
      {},
      {"in", "out"},
      {"-v", "in", "out"},                // no start token
      {"-quiet", "in", "out"},
      {"in", "out", "s", "e", "extra"},   // a fifth argument
  };
  for (const Args& args : cases) {
    const ToolRun run = Run(args);
    EXPECT_EQ(run.exit_code, 1);
    // The banner appears even after -quiet, since ParseArguments returns no options from which the
    // flag could be read.
    EXPECT_EQ(MarkBanner(run.out), std::string("[banner]") + kUsage);
    EXPECT_EQ(run.err, "");
  }
}

// Each failure prints its message, exits 1 and creates no output file.
TEST_F(TokcutTest, FailuresWriteNoOutput) {
  WriteFile(folder_ / "in.bin", "END head START body END tail");
  fs::create_directory(folder_ / "adir");
  struct Case { Args args; std::string err; };
  // 0x45 has an even length and so fails on the x instead. The search for the end token begins
  // behind START, so head, which lies before it, is not found. " body" begins right where START
  // ended, at 14, and an empty range before an end token is an error. ./in.bin is the input under
  // another spelling, which fs::equivalent detects.
  const Case cases[] = {
      {{"missing.bin", "out.bin", "START"}, "ERROR: cannot open inputfile missing.bin\n"},
      {{"adir", "out.bin", "START"}, "ERROR: cannot open inputfile adir\n"},
      {{"-sh", "in.bin", "out.bin", "4F4"}, "ERROR: invalid length (3) for hextoken (4F4)\n"},
      {{"-sh", "in.bin", "out.bin", "4G"}, "ERROR: invalid character in hextoken (4G)\n"},
      {{"-eh", "in.bin", "out.bin", "START", "0x45"}, "ERROR: invalid character in hextoken (0x45)\n"},
      {{"in.bin", "out.bin", "NOPE"}, "ERROR: position of start token not found\n"},
      {{"in.bin", "out.bin", ""}, "ERROR: position of start token not found\n"},
      {{"in.bin", "out.bin", "body", "head"}, "ERROR: position of end token not found\n"},
      {{"in.bin", "out.bin", "START", " body"}, "ERROR: endpos <= startpos\n"},
      {{"in.bin", "nodir/out.bin", "START"}, "ERROR: cannot open outfile nodir/out.bin\n"},
      {{"in.bin", "./in.bin", "START"}, "ERROR: cannot open outfile ./in.bin\n"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, 1) << c.err;
    EXPECT_EQ(MarkBanner(run.out), "[banner]");
    EXPECT_EQ(run.err, c.err);
    EXPECT_FALSE(fs::exists(folder_ / "out.bin")) << c.err;
  }
  // Opening the output would have emptied the input in the same-file case, so its content is
  // checked too.
  EXPECT_EQ(ReadFile(folder_ / "in.bin"), "END head START body END tail");
}

TEST_F(TokcutTest, ExtractsBetweenTokens) {
  struct Case { std::string input; Args args; std::string extracted; };
  // In x|a|y|b the first | ends at 2 and the search from there finds the next at 3, leaving a. In
  // aaabrest the match for aab fails at 0 and succeeds at 1. Without an end token an empty range
  // is allowed, so START at the very end gives an empty file and exit code 0.
  const Case cases[] = {
      {"head START body END tail", {"in.bin", "out.bin", "START", "END"}, " body "},
      {"head START body", {"in.bin", "out.bin", "START"}, " body"},
      {"x|a|y|b", {"in.bin", "out.bin", "|", "|"}, "a"},                    // same start and end token
      {"E1 S data E2", {"in.bin", "out.bin", "S", "E"}, " data "},          // end token also before start
      {"aaabrest", {"in.bin", "out.bin", "aab"}, "rest"},                   // after a failed partial match
      {"body START", {"in.bin", "out.bin", "START"}, ""},                   // start token at the very end
      {"..OK..\xFF\xFE..", {"-sh", "-eh", "in.bin", "out.bin", "4F4b", "fffe"}, ".."},
      {"a-xb", {"-x", "out.bin", "a"}, "-xb"},                              // -x is a file name here
      {std::string("\0S\0\xFF\0E", 6), {"in.bin", "out.bin", "S", "E"}, std::string("\0\xFF\0", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    WriteFile(folder_ / "in.bin", c.input);
    // Read by the case that names -x as input: ApplyFlag knows four fixed flags, and other
    // arguments with a dash are positionals.
    WriteFile(folder_ / "-x", c.input);
    const ToolRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(MarkBanner(run.out), "[banner]" + std::to_string(c.extracted.size()) + " bytes written to out.bin\n");
    EXPECT_EQ(ReadFile(folder_ / "out.bin"), c.extracted);
    fs::remove(folder_ / "out.bin");
  }
}

TEST_F(TokcutTest, QuietAndVerboseLastOneWins) {
  WriteFile(folder_ / "in.bin", "ab START body END tail");
  // Reported positions lie just after the token: START fills 3 to 7, giving 8, and END fills 14 to
  // 16, giving 17. The copy stops before END, at 17 - 3 = 14, hence 14 - 8 = 6 bytes.
  const std::string with_end =
      "[banner]opening input file in.bin ...\n"
      "starttoken (START) found at position=8\n"
      "endtoken (END) found at position=17\n"
      "opening output file out.bin ...\n"
      "extracting 6 bytes ...\n"
      "6 bytes written to out.bin\n";
  const std::string to_eof =
      "[banner]opening input file in.bin ...\n"
      "starttoken (START) found at position=8\n"
      "using end-of-file as endposition (22)\n"
      "opening output file out.bin ...\n"
      "extracting 14 bytes ...\n"
      "14 bytes written to out.bin\n";
  struct Case { Args args; std::string out; };
  // -quiet and -v clear each other in ApplyFlag, so the later one decides, and flags may also
  // follow the positionals.
  const Case cases[] = {
      {{"-quiet", "-v", "in.bin", "out.bin", "START", "END"}, with_end},
      {{"in.bin", "out.bin", "START", "-v"}, to_eof},
      {{"-v", "-quiet", "in.bin", "out.bin", "START", "END"}, ""},
      {{"-quiet", "in.bin", "out.bin", "START"}, ""},
  };
  for (const Case& c : cases) {
    const ToolRun run = Run(c.args);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(MarkBanner(run.out), c.out);
    EXPECT_TRUE(fs::exists(folder_ / "out.bin"));
  }
  EXPECT_EQ(Run({"-v", "-quiet", "in.bin", "out.bin", "NOPE"}).err, "ERROR: position of start token not found\n");
}

// File names and text tokens outside ASCII are UTF-8 text from the command
// line to the files, the token search and the messages.
TEST_F(TokcutTest, TakesNamesAndTokensOutsideAscii) {
  // The literal is split because a hex escape takes in every hex digit that follows: the e of
  // "entrée" would otherwise join \xA9. The c and f after the section signs below need the same
  // split.
  const std::string input = "entr\xC3\xA9" "e \xE2\x82\xAC.bin";  // "entrée €.bin"
  const std::string output = "sortie \xF0\x9F\x8E\xB5.bin";        // "sortie 🎵.bin"
  WriteFile(folder_.path() / tonkari::Utf8Path(input), "t\xC3\xAAte\xC2\xA7" "corps\xC2\xA7" "fin");  // "tête§corps§fin"
  const ToolRun run = Run({input, output, "\xC2\xA7", "\xC2\xA7"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(MarkBanner(run.out), "[banner]5 bytes written to " + output + "\n");
  EXPECT_EQ(ReadFile(folder_.path() / tonkari::Utf8Path(output)), "corps");
}

TEST_F(TokcutTest, ReportsAFailedWrite) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // The payload is twice the copy buffer, so fwrite already fails inside CopyRange rather than at
  // the final fclose.
  WriteFile(folder_ / "in.bin", "START" + std::string(1 << 21, 'x'));
  const ToolRun run = Run({"-quiet", "in.bin", "/dev/full", "START"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "ERROR: cannot write to outfile /dev/full\n");
  // Extract removes a failed output just when it is a regular file, so the device stays.
  EXPECT_TRUE(fs::exists("/dev/full"));
}

#ifndef _WIN32
// A device or FIFO has no end to search to and no place to seek back to:
// it is refused at once instead of being read forever (or waited on).
TEST_F(TokcutTest, RefusesAnInputThatIsNoRegularFile) {
  // Opening a FIFO for reading waits for a writer, so Run has to check the file type before it
  // opens the input.
  ASSERT_EQ(mkfifo((folder_ / "fifo").c_str(), 0600), 0);
  for (const std::string input : {"/dev/zero", "fifo"}) {
    const ToolRun run = Run({"-quiet", input, "out.bin", "a"});
    EXPECT_EQ(run.exit_code, 1) << input;
    EXPECT_EQ(run.err, "ERROR: cannot open inputfile " + input + "\n");
    EXPECT_FALSE(fs::exists(folder_ / "out.bin")) << input;
  }
}
#endif

// A sparse file puts the tokens beyond 2 GiB without using the disk space.
TEST_F(TokcutTest, HandlesOffsetsBeyondTwoGibibytes) {
  // 2147483653 exceeds a signed 32-bit offset. START ends 5 bytes on, at 2147483658; " payload "
  // takes 9 bytes and END 3, which gives 2147483670.
  const std::int64_t at = (std::int64_t{1} << 31) + 5;
  {
    std::ofstream file(folder_ / "big.bin", std::ios::binary);
    // Writing after a seek past the end leaves a hole that reads as zeros. The inner block closes
    // the stream, so the text is written out before the tool runs.
    file.seekp(at);
    file << "START payload END";
  }
  const ToolRun run = Run({"-v", "big.bin", "out.bin", "START", "END"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.out.find("starttoken (START) found at position=2147483658\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("endtoken (END) found at position=2147483670\n"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(folder_ / "out.bin"), " payload ");
}

}  // namespace
