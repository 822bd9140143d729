#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/command.h"
#include "host/error_capture.h"
#include "host/run_and_wait.h"
#include "testing/scripted_host.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

// A fresh temp folder per test, removed afterwards.
class TempFolder {
 public:
  TempFolder() : path_(fs::temp_directory_path() / ("tonkari-host-" + std::to_string(::getpid()) + "-" +
                                                    std::to_string(counter_++))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  void script(const std::string& name, const std::string& body) const {
    const fs::path file = path_ / name;
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
  }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

TEST(Command, TextIsTheCommandLine) {
  EXPECT_EQ((Command{"midinote.exe", {"temp.mid", "temp.txt"}}.text()), "midinote.exe temp.mid temp.txt");
  EXPECT_EQ((Command{"build.bat", {}}.text()), "build.bat");
}

TEST(Command, PosixNames) {
  EXPECT_EQ(PosixProgramName("midinote.exe"), "midinote");
  EXPECT_EQ(PosixProgramName("build.bat"), "build.sh");
  EXPECT_EQ(PosixProgramName("notepad"), "notepad");
  EXPECT_EQ(PosixProgramName("a.exe.txt"), "a.exe.txt");
}

TEST(Command, ResolvesInTheFolderFirstThenOnPath) {
  TempFolder dir;
  const std::string fromPath = ResolveProgram("sh", dir.path().string()).value_or("");
  EXPECT_EQ(fs::path(fromPath).filename(), "sh");
  EXPECT_NE(fs::path(fromPath).parent_path(), dir.path());
  dir.script("sh", "true");
  EXPECT_EQ(ResolveProgram("sh", dir.path().string()).value_or(""), (dir.path() / "sh").string());
  dir.script("build.sh", "true");
  EXPECT_TRUE(ResolveProgram("build.bat", dir.path().string()));
  EXPECT_FALSE(ResolveProgram("no-such-tool.exe", dir.path().string()));
  std::ofstream(dir.path() / "plain") << "not executable";
  EXPECT_FALSE(ResolveProgram("plain", dir.path().string()));
}

TEST(ScriptedHost, MessageBoxWithoutTitleShowsTheApplicationTitle) {
  ScriptedHost host("/");
  host.messageBox("Hello", Icon::Stop);
  host.messageBox("Other", Icon::Exclamation, "Own title");
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].title, "Tonkari MIDI Converter");
  EXPECT_EQ(host.messages[0].icon, Icon::Stop);
  EXPECT_EQ(host.messages[1].title, "Own title");
}

TEST(RunAndWait, WaitsForTheToolInTheCurrentFolderAndYields) {
  TempFolder dir;
  dir.script("tool", "sleep 0.3; echo \"$1 $2\" > out.txt");
  ScriptedHost host(dir.path().string());
  ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
  const StartResult result = RunAndWait(host, {"tool.exe", {"a b", "c"}});
  ASSERT_TRUE(result.started) << result.error;
  EXPECT_GE(host.yields, 3);  // one per 100 ms pass
  std::ifstream out(dir.path() / "out.txt");  // written at the tool's very end
  std::string line;
  std::getline(out, line);
  EXPECT_EQ(line, "a b c");  // arguments passed as given, no shell splitting
  EXPECT_EQ(host.spawned, std::vector<std::string>{"tool.exe a b c"});
}

TEST(RunAndWait, QuickToolReturnsAfterAPassOrTwo) {
  TempFolder dir;
  dir.script("quick", "exit 3");
  ScriptedHost host(dir.path().string());
  ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
  EXPECT_TRUE(RunAndWait(host, {"quick", {}}).started);
  EXPECT_GE(host.yields, 1);
  EXPECT_LE(host.yields, 10);  // well under a second, even on a busy machine
}

TEST(RunAndWait, MissingProgramIsAFailureWithoutWaiting) {
  TempFolder dir;
  ScriptedHost host(dir.path().string());
  ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
  const StartResult result = RunAndWait(host, {"midinote.exe", {"temp.mid", "temp.txt"}});
  EXPECT_FALSE(result.started);
  EXPECT_NE(result.error.find("midinote.exe"), std::string::npos);
  EXPECT_EQ(host.yields, 0);
}

TEST(RunAndWaitAtMost, ToolThatEndsInTimeOrCannotStart) {
  TempFolder dir;
  dir.script("quick", "exit 3");
  ScriptedHost host(dir.path().string());
  ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
  EXPECT_EQ(RunAndWaitAtMost(host, {"quick", {}}, std::chrono::seconds(60)).end, RunEnd::kEnded);
  const RunOutcome missing = RunAndWaitAtMost(host, {"missing", {}}, std::chrono::seconds(60));
  EXPECT_EQ(missing.end, RunEnd::kNotStarted);
  EXPECT_EQ(missing.startError, "program not found: missing");
  EXPECT_EQ(host.spawned, (std::vector<std::string>{"quick", "missing"}));
}

// Whether a process has ended: gone, or a zombie waiting for its parent.
bool Ended(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string text;
  std::getline(stat, text);
  const std::size_t name_end = text.rfind(')');
  return text.empty() || (name_end != std::string::npos && text.substr(name_end + 2, 1) == "Z");
}

// A killed process may take a moment to end; waits for that, boundedly.
bool EndsSoon(const std::string& pid) {
  for (int pass = 0; pass < 500 && !Ended(pid); ++pass) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return Ended(pid);
}

// A tool still running at the limit is ended, and so is the process group it
// leads with a helper in it. Each script names in `pid` the process to watch.
TEST(RunAndWaitAtMost, EndsAToolThatOutlivesTheLimit) {
  const std::pair<const char*, const char*> cases[] = {
      {"in our group", "echo $$ > pid.tmp && mv pid.tmp pid && exec sleep 60"},
      {"leading its own group, the helper",
       "exec setsid sh -c 'sleep 60 & echo $! > pid.tmp && mv pid.tmp pid && wait'"},
  };
  for (const auto& [what, body] : cases) {
    TempFolder dir;
    dir.script("slow", body);
    ScriptedHost host(dir.path().string());
    ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
    // The limit is over at once; the first pass waits until the tool is set up.
    host.onYield = [&] {
      for (int pass = 0; pass < 1000 && !fs::exists(dir.path() / "pid"); ++pass) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    };
    EXPECT_EQ(RunAndWaitAtMost(host, {"slow", {}}, std::chrono::milliseconds(0)).end, RunEnd::kTimedOut) << what;
    std::string pid;
    std::ifstream(dir.path() / "pid") >> pid;
    ASSERT_FALSE(pid.empty()) << what;
    EXPECT_TRUE(EndsSoon(pid)) << what;
  }
}

// A tool that RunAndWait waits for ends when the program that started it is
// killed; a program started without waiting (the text viewer) lives on.
TEST(PosixHost, WaitedToolEndsWithItsParent) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t parent = ::fork();
  ASSERT_GE(parent, 0);
  if (parent == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    ::execl(PARENT_DEATH_HELPER, PARENT_DEATH_HELPER, "sleep", "600", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  FILE* ids = ::fdopen(out[0], "r");
  long waited = 0;
  long detached = 0;
  const int read = std::fscanf(ids, "%ld %ld", &waited, &detached);
  std::fclose(ids);
  ::kill(parent, SIGKILL);
  ::waitpid(parent, nullptr, 0);
  ASSERT_EQ(read, 2);
  EXPECT_TRUE(EndsSoon(std::to_string(waited)));
  EXPECT_FALSE(Ended(std::to_string(detached)));
  for (long pid : {waited, detached}) {
    if (!Ended(std::to_string(pid))) ::kill(static_cast<pid_t>(pid), SIGKILL);
  }
}

// What the tools run under a capture print on standard error is kept
// (the capture's file leaves nothing in the folder), and its last line with
// a prefix found.
TEST(ErrorCapture, FindsTheLastErrorLineOfTheToolsRunMeanwhile) {
  const std::pair<const char*, const char*> cases[] = {
      {"printf 'warning: odd\\nERROR: first\\r\\nnote\\nERROR: second\\r\\nmore\\n' >&2", "ERROR: second"},
      {"head -c 200000 /dev/zero | tr '\\0' x >&2; printf '\\nERROR: at the end' >&2", "ERROR: at the end"},
      {"echo 'all fine' >&2", ""},
  };
  for (const auto& [body, line] : cases) {
    TempFolder dir;
    dir.script("tool", body);
    ScriptedHost host(dir.path().string());
    ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
    {
      const ErrorCapture errors(dir.path().string());
      ASSERT_TRUE(RunAndWait(host, {"tool", {}}).started);
      EXPECT_EQ(errors.lastLineStartingWith("ERROR:"), line) << body;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << body;
  }
}

// Asked to, a capture keeps standard output too; the first line that is
// not blank of each stream is found.
TEST(ErrorCapture, FindsTheFirstLineOfEachStream) {
  struct Case {
    const char* body;
    ErrorCapture::Streams streams;
    const char* error;
    const char* output;
  };
  using enum ErrorCapture::Streams;
  const Case cases[] = {
      {"printf '\\n  \\r\\n\\tERROR: first \\r\\nERROR: second\\n' >&2; echo log", kErrorsAndOutput,
       "ERROR: first", "log"},
      {"echo 'temp.bin: 9 bytes'; echo 'more'", kErrorsAndOutput, "", "temp.bin: 9 bytes"},
      {"printf 'no line end' >&2", kErrorsAndOutput, "no line end", ""},
      {"echo out; echo err >&2", kErrors, "err", ""},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    dir.script("tool", c.body);
    ScriptedHost host(dir.path().string());
    ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
    const ErrorCapture capture(dir.path().string(), c.streams);
    ASSERT_TRUE(RunAndWait(host, {"tool", {}}).started);
    EXPECT_EQ(capture.firstErrorLine(), c.error) << c.body;
    EXPECT_EQ(capture.firstOutputLine(), c.output) << c.body;
  }
}

TEST(PosixHost, CurrentFolderMustExist) {
  TempFolder dir;
  ScriptedHost host(dir.path().string());
  EXPECT_FALSE(host.setCurrentFolder((dir.path() / "missing").string()));
  EXPECT_TRUE(host.setCurrentFolder(dir.path().string()));
  EXPECT_EQ(host.currentFolder(), dir.path().string());
}

TEST(InMemoryRegistry, ValuesThatDoNotFitTheBufferCountAsMissing) {
  InMemoryRegistry reg;
  reg.setString(kHKeyLocalMachine, "SOFTWARE\\X", "PATH", "C:\\x.exe");
  reg.setDword(kHKeyLocalMachine, "SOFTWARE\\X", "N", 0x01020304);
  const auto text = reg.query(kHKeyLocalMachine, "SOFTWARE\\X", "PATH", 1024);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->type, kRegString);
  EXPECT_EQ(text->data, std::string("C:\\x.exe\0", 9));
  EXPECT_EQ(reg.query(kHKeyLocalMachine, "SOFTWARE\\X", "N", 1024)->data, std::string("\x04\x03\x02\x01", 4));
  EXPECT_FALSE(reg.query(kHKeyLocalMachine, "SOFTWARE\\X", "PATH", 4));
  EXPECT_FALSE(reg.query(kHKeyLocalMachine, "SOFTWARE\\Y", "PATH", 1024));
  EXPECT_FALSE(NoRegistry().query(kHKeyLocalMachine, "SOFTWARE\\X", "PATH", 1024));
}

}  // namespace
}  // namespace tonkari
