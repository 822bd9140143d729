// The midinote command: exit codes, messages, and no partial listing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "midi_builder.h"
#include "platform/text.h"
#include "tivar/run_tool.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MidinoteCommandTest : public ::testing::Test {
 protected:
  // Runs midinote with the given arguments in the test's folder; returns its
  // exit code and keeps its standard error.
  int Run(const std::vector<std::string>& args) { return Keep(tivar::testing::RunTool(MIDINOTE_PROGRAM, args, dir_)); }

#ifndef _WIN32
  // The same within `memory_kib` of address space.
  int RunWithin(long memory_kib, const std::vector<std::string>& args) {
    return Keep(tivar::testing::RunToolWithAddressSpace(MIDINOTE_PROGRAM, args, dir_, memory_kib * 1024));
  }
#endif

  // A bundled song, named by its full path: the program runs in another folder.
  static std::string Midi(const std::string& name) {
    return (fs::absolute(TONKARI_MIDI_DIR) / name).string();
  }

  const tivar::testing::TempFolder folder_;
  const fs::path dir_ = folder_.path();
  std::string stderr_;

 private:
  int Keep(const tivar::testing::ToolRun& run) {
    stderr_ = run.err;
    return run.exit_code;
  }
};

TEST_F(MidinoteCommandTest, WritesListingAndExitsZero) {
  fs::path out = dir_ / "temp.txt";
  ASSERT_EQ(Run({Midi("test-c-major-scale.mid"), out.string()}), 0);
  EXPECT_EQ(stderr_, "");
  std::string listing = ReadText(out);
  EXPECT_TRUE(listing.starts_with("midinote listing of test-c-major-scale.mid\r\n")) << listing;
  EXPECT_NE(listing.find("\r\nNote\t0ms\tT01\tC 500ms\tc4\tVel "), std::string::npos) << listing;
  const std::vector<fs::path> left(fs::directory_iterator(dir_), fs::directory_iterator{});
  EXPECT_EQ(left.size(), 1u) << "the listing, no side file";
}

// Names outside ASCII are UTF-8 text from the command line to the files and
// the listing's header, which shows each byte outside ASCII as "?".
TEST_F(MidinoteCommandTest, TakesNamesOutsideAscii) {
  const std::string song = "chanson d'\xC3\xA9t\xC3\xA9 \xE2\x99\xAA.mid";  // "chanson d'été ♪.mid"
  const std::string listing = "liste \xF0\x9F\x8E\xB5.txt";                   // "liste 🎵.txt"
  fs::copy_file(Midi("test-c-major-scale.mid"), dir_ / tonkari::Utf8Path(song));
  ASSERT_EQ(Run({song, listing}), 0) << stderr_;
  EXPECT_TRUE(ReadText(dir_ / tonkari::Utf8Path(listing)).starts_with("midinote listing of " + song + "\r\n"));
}

TEST_F(MidinoteCommandTest, RepairsAreWarnedAndTheListingIsWritten) {
  fs::path out = dir_ / "temp.txt";
  ASSERT_EQ(Run({Midi("test-non-midi-track.mid"), out.string()}), 0);
  EXPECT_EQ(stderr_, "WARNING: unknown chunk skipped (Junk chunk, byte offset 14)\n");
  EXPECT_TRUE(fs::exists(out));
}

struct FailureCase {
  std::string name;
  std::vector<std::string> args;  // "OUT" stands for the output path
  std::string message_start;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class MidinoteFailureTest : public MidinoteCommandTest,
                            public ::testing::WithParamInterface<FailureCase> {};

TEST_P(MidinoteFailureTest, ExitsOneWithOneErrorLineAndNoListing) {
  fs::path out = dir_ / "sub" / "temp.txt";
  fs::create_directories(out.parent_path());
  std::vector<std::string> args;
  for (const std::string& arg : GetParam().args) {
    if (arg == "OUT") {
      args.push_back(out.string());
    } else if (arg == "NODIR") {
      args.push_back((dir_ / "missing" / "temp.txt").string());
    } else {
      args.push_back(arg.ends_with(".mid") ? Midi(arg) : arg);
    }
  }
  EXPECT_EQ(Run(args), 1);
  EXPECT_TRUE(stderr_.starts_with(GetParam().message_start)) << stderr_;
  EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
  EXPECT_TRUE(fs::is_empty(out.parent_path()));
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MidinoteFailureTest,
    ::testing::Values(
        FailureCase{"NotMidi", {"test-not-a-midi-file.mid", "OUT"},
                    "ERROR: test-not-a-midi-file.mid: not a Standard MIDI File: no MThd header"},
        FailureCase{"BadFrameRate", {"MIDIBadHeaderSMTPE.mid", "OUT"},
                    "ERROR: MIDIBadHeaderSMTPE.mid: SMPTE division with invalid frame rate -16"},
        FailureCase{"MissingInput", {"no-such-file.mid", "OUT"}, "ERROR: cannot read "},
        FailureCase{"OutputFolderMissing", {"test-c-major-scale.mid", "NODIR"}, "ERROR: cannot write "},
        FailureCase{"NoArguments", {}, "ERROR: usage: midinote IN.mid OUT.txt"},
        FailureCase{"OneArgument", {"test-c-major-scale.mid"}, "ERROR: usage: midinote IN.mid OUT.txt"}),
    [](const auto& info) { return info.param.name; });


// The output never replaces the input, however the same file is named.
TEST_F(MidinoteCommandTest, RefusesToWriteOverTheInput) {
  const fs::path input = dir_ / "song.mid";
  fs::copy_file(Midi("test-c-major-scale.mid"), input);
  const std::string bytes = ReadText(input);
  fs::create_hard_link(input, dir_ / "hard.txt");
  std::vector<fs::path> outputs = {input, dir_ / "." / "song.mid", dir_ / "hard.txt"};
#ifndef _WIN32  // a symbolic link needs privileges on Windows
  fs::create_symlink("song.mid", dir_ / "link.txt");
  outputs.push_back(dir_ / "link.txt");
#endif
  for (const fs::path& output : outputs) {
    EXPECT_EQ(Run({input.string(), output.string()}), 1) << output;
    EXPECT_TRUE(stderr_.starts_with("ERROR: " + output.string() + " is the input file itself")) << stderr_;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
    EXPECT_EQ(ReadText(input), bytes) << output;
  }
#ifndef _WIN32
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
#endif
}

// A song that needs more memory than the process may have is refused with a
// message, not ended by an abort, and leaves no listing.
TEST_F(MidinoteCommandTest, RunningOutOfMemoryIsAnError) {
#if defined(_WIN32)
  GTEST_SKIP() << "no limit of a child's address space on Windows";
#else
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs far more address space than the limit";
#endif
  // About 12 MB of notes, which take several times that once read.
  midinote::test::Track track;
  track.On(0, 0, 60);
  for (int i = 0; i < 2'000'000; ++i) track.Put({0, 60, 0, 0, 60, 100});
  track.End();
  midinote::test::Bytes song = midinote::test::Header(0, 1, 96);
  midinote::test::Append(song, track.Chunk());
  const fs::path input = dir_ / "big.mid";
  std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(song.data()),
                                               static_cast<std::streamsize>(song.size()));
  const fs::path output = dir_ / "out" / "temp.txt";
  fs::create_directories(output.parent_path());

  EXPECT_EQ(RunWithin(48 * 1024, {input.string(), output.string()}), 1);
  EXPECT_EQ(stderr_, "ERROR: ran out of memory while listing " + input.string() + "\n");
  EXPECT_TRUE(fs::is_empty(output.parent_path()));
#endif
}
}  // namespace
