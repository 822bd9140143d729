// The midinote command: exit codes, messages, and no partial listing.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "midi_builder.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MidinoteCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unique per process and test, so parallel runs do not meet.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '_');
    dir_ = fs::path(::testing::TempDir()) / ("midinote_cli_" + std::to_string(getpid())) / test;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_.parent_path()); }

  // Runs midinote with the given arguments, within `memory_kib` of address
  // space when given; returns its exit code.
  int Run(const std::vector<std::string>& args, long memory_kib = 0) {
    std::string command = Quoted(MIDINOTE_PROGRAM);
    if (memory_kib > 0) command = "ulimit -v " + std::to_string(memory_kib) + " && exec " + command;
    for (const std::string& arg : args) command += " " + Quoted(arg);
    command += " 2>" + Quoted((dir_ / "stderr.txt").string());
    int status = std::system(command.c_str());
    stderr_ = ReadText(dir_ / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string Midi(const std::string& name) { return std::string(TONKARI_MIDI_DIR) + "/" + name; }

  fs::path dir_;
  std::string stderr_;
};

TEST_F(MidinoteCommandTest, WritesListingAndExitsZero) {
  fs::path out = dir_ / "temp.txt";
  ASSERT_EQ(Run({Midi("test-c-major-scale.mid"), out.string()}), 0);
  EXPECT_EQ(stderr_, "");
  std::string listing = ReadText(out);
  EXPECT_TRUE(listing.starts_with("midinote listing of test-c-major-scale.mid\r\n")) << listing;
  EXPECT_NE(listing.find("\r\nNote\t0ms\tT01\tC 500ms\tc4\tVel "), std::string::npos) << listing;
  const std::vector<fs::path> left(fs::directory_iterator(dir_), fs::directory_iterator{});
  EXPECT_EQ(left.size(), 2u) << "the listing and the captured messages, no side file";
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
  fs::create_symlink("song.mid", dir_ / "link.txt");
  fs::create_hard_link(input, dir_ / "hard.txt");
  const fs::path outputs[] = {input, dir_ / "." / "song.mid", dir_ / "link.txt", dir_ / "hard.txt"};
  for (const fs::path& output : outputs) {
    EXPECT_EQ(Run({input.string(), output.string()}), 1) << output;
    EXPECT_TRUE(stderr_.starts_with("ERROR: " + output.string() + " is the input file itself")) << stderr_;
    EXPECT_EQ(std::count(stderr_.begin(), stderr_.end(), '\n'), 1) << stderr_;
    EXPECT_EQ(ReadText(input), bytes) << output;
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.txt"));
}

// A song that needs more memory than the process may have is refused with a
// message, not ended by an abort, and leaves no listing.
TEST_F(MidinoteCommandTest, RunningOutOfMemoryIsAnError) {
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

  EXPECT_EQ(Run({input.string(), output.string()}, 48 * 1024), 1);
  EXPECT_EQ(stderr_, "ERROR: ran out of memory while listing " + input.string() + "\n");
  EXPECT_TRUE(fs::is_empty(output.parent_path()));
}
}  // namespace
