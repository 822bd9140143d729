#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "host/command.h"
#include "host/error_capture.h"
#include "host/run_and_wait.h"
#include "platform/temporary_folder.h"
#include "platform/text.h"
#include "testing/scripted_host.h"
#include "testing/stand_in.h"
#include "testing/system.h"

#ifdef _WIN32
#include "host/windows_registry.h"
#endif

namespace tonkari {
namespace {

namespace fs = std::filesystem;
using testing::InstallStandIn;
using testing::ProcessEnded;
using testing::ProcessEndsSoon;

// A fresh temp folder per test, removed afterwards.
class TempFolder {
 public:
  fs::path path() const { return Utf8Path(folder_.path()); }
  // The stand-in tool under the command name `program`, running `script`.
  void standIn(const std::string& program, const std::string& script) const {
    InstallStandIn(path(), program, script);
  }
#ifndef _WIN32
  void script(const std::string& name, const std::string& body) const {
    const fs::path file = path() / name;
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
  }
#endif

 private:
  TemporaryFolder folder_{"tonkari-host-"};
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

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

#ifndef _WIN32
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
#else
// Names are taken as written; any regular file is a program; a name with a
// folder part is looked up in the folder only.
TEST(Command, ResolvesInTheFolderFirstThenOnPath) {
  TempFolder dir;
  const std::string folder = dir.path().string();
  const std::string fromPath = ResolveProgram("cmd.exe", folder).value_or("");
  EXPECT_EQ(Utf8Path(fromPath).filename(), "cmd.exe");
  EXPECT_NE(Utf8Path(fromPath).parent_path(), dir.path());
  std::ofstream(dir.path() / "cmd.exe") << "ours";
  EXPECT_EQ(ResolveProgram("cmd.exe", folder).value_or(""), (dir.path() / "cmd.exe").string());
  std::ofstream(dir.path() / "build.bat") << "@exit 0";
  EXPECT_EQ(ResolveProgram("build.bat", folder).value_or(""), (dir.path() / "build.bat").string());
  fs::create_directories(dir.path() / "sub" / "folder.exe");
  std::ofstream(dir.path() / "sub" / "tool.exe") << "tool";
  EXPECT_EQ(ResolveProgram("sub\\tool.exe", folder).value_or(""), (dir.path() / "sub\\tool.exe").string());
  EXPECT_FALSE(ResolveProgram("sub\\folder.exe", folder));
  EXPECT_FALSE(ResolveProgram("sub\\cmd.exe", folder));  // not looked for on PATH
  EXPECT_FALSE(ResolveProgram("no-such-tool.exe", folder));
}
#endif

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
  dir.standIn("tool.exe", "sleep 300\narguments out.txt");
  ScriptedHost host(dir.path().string());
  ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
  const StartResult result = RunAndWait(host, {"tool.exe", {"a b", "c"}});
  ASSERT_TRUE(result.started) << result.error;
  EXPECT_GE(host.yields, 3);  // one per 100 ms pass
  // Written at the tool's very end: arguments passed as given, not split.
  EXPECT_EQ(ReadFile(dir.path() / "out.txt"), std::string("a b\0c\0", 6));
  EXPECT_EQ(host.spawned, std::vector<std::string>{"tool.exe a b c"});
}

// Each argument reaches the tool as it was given, whatever it holds (on
// Windows through the quoting of its command line).
TEST(RunAndWait, ArgumentsReachTheToolUnchanged) {
  const std::vector<std::string> arguments = {
      "plain",
      "two words",
      "",
      "tab\there",
      "say \"hi\"",
      "\"",
      "trailing\\",
      "trailing\\\\",
      "space and trailing \\",
      "C:\\a folder\\",
      "back\\\\\"quote",
      "back\\slash",
      "caf\xC3\xA9 \xE6\x9B\xB2 \xF0\x9F\x8E\xB5",
      "*?&|<>^%",
  };
  TempFolder dir;
  dir.standIn("echo.exe", "arguments out.bin");
  ScriptedHost host(dir.path().string());
  ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
  ASSERT_TRUE(RunAndWait(host, {"echo.exe", arguments}).started);
  std::string expected;
  for (const std::string& argument : arguments) expected += argument + '\0';
  EXPECT_EQ(ReadFile(dir.path() / "out.bin"), expected);
}

// A folder and a file name outside ASCII (and outside the ANSI code page
// on Windows): the tool starts there, reads and writes its files, and its
// standard error is captured.
TEST(RunAndWait, FolderWithANameOutsideAscii) {
  TempFolder dir;
  const std::string name = "Chanson \xC3\xA9t\xC3\xA9 \xE6\x9B\xB2";
  const fs::path folder = dir.path() / Utf8Path(name);
  fs::create_directories(folder);
  InstallStandIn(folder, "tool.exe", "copy $1 $2\nwrite stderr \"ERROR: done\\n\"");
  std::ofstream(folder / Utf8Path("\xE6\x9B\xB2.mid"), std::ios::binary) << "MThd";
  ScriptedHost host(dir.path().string());
  ASSERT_TRUE(host.setCurrentFolder(folder.string()));
  EXPECT_EQ(host.currentFolder(), folder.string());
  const ErrorCapture errors(folder.string());
  ASSERT_TRUE(RunAndWait(host, {"tool.exe", {"\xE6\x9B\xB2.mid", "\xC3\xA9t\xC3\xA9.txt"}}).started);
  EXPECT_EQ(ReadFile(folder / Utf8Path("\xC3\xA9t\xC3\xA9.txt")), "MThd");
  EXPECT_EQ(errors.lastLineStartingWith("ERROR:"), "ERROR: done");
}

// The build step is a batch file on Windows (run by the system's command
// interpreter, its path quoted) and a script elsewhere; it runs in the
// current folder, even one whose path holds blanks and an "&".
TEST(RunAndWait, BuildStepInAFolderWithBlanks) {
  TempFolder dir;
  const fs::path folder = dir.path() / "my songs & more";
  fs::create_directories(folder);
  InstallStandIn(folder, "build.bat", "write temp.bin built");
  ScriptedHost host(dir.path().string());
  ASSERT_TRUE(host.setCurrentFolder(folder.string()));
  const StartResult result = RunAndWait(host, {"build.bat", {}});
  ASSERT_TRUE(result.started) << result.error;
  EXPECT_EQ(ReadFile(folder / "temp.bin"), "built");
#ifdef _WIN32
  // Its command line would be read by the interpreter's own rules.
  const StartResult refused = RunAndWait(host, {"build.bat", {"a&b"}});
  EXPECT_FALSE(refused.started);
  EXPECT_EQ(refused.error, "cannot start build.bat: a batch file is started without arguments");
#endif
}

TEST(RunAndWait, QuickToolReturnsAfterAPassOrTwo) {
  TempFolder dir;
  dir.standIn("quick.exe", "exit 3");
  ScriptedHost host(dir.path().string());
  ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
  EXPECT_TRUE(RunAndWait(host, {"quick.exe", {}}).started);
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
  dir.standIn("quick.exe", "exit 3");
  ScriptedHost host(dir.path().string());
  ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
  EXPECT_EQ(RunAndWaitAtMost(host, {"quick.exe", {}}, std::chrono::seconds(60)).end, RunEnd::kEnded);
  const RunOutcome missing = RunAndWaitAtMost(host, {"missing.exe", {}}, std::chrono::seconds(60));
  EXPECT_EQ(missing.end, RunEnd::kNotStarted);
  EXPECT_EQ(missing.startError, "program not found: missing.exe");
  EXPECT_EQ(host.spawned, (std::vector<std::string>{"quick.exe", "missing.exe"}));
}

// Waits (boundedly) until the tool has written the file `name` in `dir`:
// until it holds something, since a copy (on Windows) makes the file before
// it fills it, and the tool may be ended right after.
void WaitForFile(const TempFolder& dir, const char* name) {
  for (int pass = 0; pass < 1000; ++pass) {
    std::error_code error;
    if (fs::file_size(dir.path() / name, error) > 0 && !error) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

long ReadPid(const fs::path& file) {
  long pid = 0;
  std::ifstream(file) >> pid;
  return pid;
}

#ifndef _WIN32
// A tool still running at the limit is ended, and so is what it started in
// the background: the tool leads a process group of its own. Each script
// names in `pid` the process to watch.
TEST(RunAndWaitAtMost, EndsAToolThatOutlivesTheLimit) {
  const std::pair<const char*, const char*> cases[] = {
      {"the tool", "echo $$ > pid.tmp && mv pid.tmp pid && exec sleep 60"},
      {"a helper in the background", "sleep 60 & echo $! > pid.tmp && mv pid.tmp pid && wait"},
      {"a helper in the background that outlives the tool",
       "(sleep 60 & echo $! > pid.tmp && mv pid.tmp pid) && exec sleep 60"},
  };
  for (const auto& [what, body] : cases) {
    TempFolder dir;
    dir.script("slow", body);
    ScriptedHost host(dir.path().string());
    ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
    // The limit is over at once; the first pass waits until the tool is set up.
    host.onYield = [&] { WaitForFile(dir, "pid"); };
    EXPECT_EQ(RunAndWaitAtMost(host, {"slow", {}}, std::chrono::milliseconds(0)).end, RunEnd::kTimedOut) << what;
    const long pid = ReadPid(dir.path() / "pid");
    ASSERT_GT(pid, 0) << what;
    EXPECT_TRUE(ProcessEndsSoon(pid)) << what;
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
  EXPECT_TRUE(ProcessEndsSoon(waited));
  EXPECT_FALSE(ProcessEnded(detached));
  for (long pid : {waited, detached}) testing::KillProcess(pid);
}
#else
// A tool still running at the limit is ended with what it started: its job
// holds them all.
TEST(RunAndWaitAtMost, EndsAToolThatOutlivesTheLimitWithWhatItStarted) {
  TempFolder dir;
  dir.standIn("helper.exe", "sleep 60000");
  dir.standIn("slow.exe", "spawn pid.tmp " + (dir.path() / "helper.exe").generic_string() +
                              "\ncopy pid.tmp pid\nsleep 60000");
  ScriptedHost host(dir.path().string());
  ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
  // The limit is over at once; the first pass waits until the tool is set up.
  host.onYield = [&] { WaitForFile(dir, "pid"); };
  EXPECT_EQ(RunAndWaitAtMost(host, {"slow.exe", {}}, std::chrono::milliseconds(0)).end, RunEnd::kTimedOut);
  const long helper = ReadPid(dir.path() / "pid");
  ASSERT_GT(helper, 0);
  EXPECT_TRUE(ProcessEndsSoon(helper));
}

// Starts the helper with its standard output on a pipe; reads the line it
// prints.
struct Helper {
  HANDLE process = nullptr;
  std::string line;
};

Helper StartParentDeathHelper(const fs::path& program) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return {};
  ::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  std::wstring line = CommandLine(Utf8Path(PARENT_DEATH_HELPER), {program.string()});
  PROCESS_INFORMATION info{};
  const bool started = ::CreateProcessW(Utf8Path(PARENT_DEATH_HELPER).c_str(), line.data(), nullptr, nullptr, TRUE,
                                        0, nullptr, nullptr, &startup, &info);
  ::CloseHandle(writeEnd);
  Helper helper;
  if (started) {
    ::CloseHandle(info.hThread);
    helper.process = info.hProcess;
    char c = 0;
    DWORD got = 0;
    while (::ReadFile(readEnd, &c, 1, &got, nullptr) && got == 1 && c != '\n') helper.line += c;
  }
  ::CloseHandle(readEnd);
  return helper;
}

// A tool that RunAndWait waits for ends when the program that started it is
// killed (its job closes); a program started without waiting (the text
// viewer) lives on.
TEST(WindowsHost, WaitedToolEndsWithItsParent) {
  TempFolder dir;
  dir.standIn("sleeper.exe", "sleep 600000");
  Helper helper = StartParentDeathHelper(dir.path() / "sleeper.exe");
  ASSERT_NE(helper.process, nullptr);
  long waited = 0;
  long detached = 0;
  const int read = std::sscanf(helper.line.c_str(), "%ld %ld", &waited, &detached);
  ::TerminateProcess(helper.process, 1);
  ::WaitForSingleObject(helper.process, INFINITE);
  ::CloseHandle(helper.process);
  ASSERT_EQ(read, 2) << helper.line;
  EXPECT_TRUE(ProcessEndsSoon(waited));
  EXPECT_FALSE(ProcessEnded(detached));
  for (long pid : {waited, detached}) testing::KillProcess(pid);
  ProcessEndsSoon(detached);  // before its folder goes
}

// Values read through the A functions come back as the system holds them:
// the text in UTF-8 with its NUL (compared with the W functions' reading),
// a number as its 4 bytes; a value larger than the buffer, a missing value
// and a missing key count as missing.
TEST(WindowsRegistry, ReadsTheSystemsValues) {
  const std::string key = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  const WindowsRegistry registry;
  const auto text = registry.query(kHKeyLocalMachine, key, "CurrentVersion", 1024);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->type, kRegString);
  std::wstring wide(256, L'\0');
  DWORD size = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
  ASSERT_EQ(::RegGetValueW(HKEY_LOCAL_MACHINE, Utf16(key).c_str(), L"CurrentVersion", RRF_RT_REG_SZ, nullptr,
                           wide.data(), &size),
            ERROR_SUCCESS);
  wide.resize(size / sizeof(wchar_t));  // with its NUL
  EXPECT_EQ(text->data, Utf8(wide));
  EXPECT_FALSE(registry.query(kHKeyLocalMachine, key, "CurrentVersion", text->data.size() - 1));

  const auto number = registry.query(kHKeyLocalMachine, key, "InstallDate", 1024);
  ASSERT_TRUE(number);
  EXPECT_EQ(number->type, kRegDword);
  EXPECT_EQ(number->data.size(), 4u);

  EXPECT_FALSE(registry.query(kHKeyLocalMachine, key, "NoSuchValue", 1024));
  EXPECT_FALSE(registry.query(kHKeyLocalMachine, "SOFTWARE\\No Such Key", "PATH", 1024));
}
#endif

// Whether a file of an ErrorCapture is left in `folder`.
bool CaptureFileLeft(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".errors")) return true;
  }
  return false;
}

// What the tools run under a capture print on standard error is kept
// (the capture's file leaves nothing in the folder), and its last line with
// a prefix found.
TEST(ErrorCapture, FindsTheLastErrorLineOfTheToolsRunMeanwhile) {
  const std::pair<const char*, const char*> cases[] = {
      {"write stderr \"warning: odd\\nERROR: first\\r\\nnote\\nERROR: second\\r\\nmore\\n\"", "ERROR: second"},
      {"fill stderr 200000 x\nwrite stderr \"\\nERROR: at the end\"", "ERROR: at the end"},
      {"write stderr \"all fine\\n\"", ""},
  };
  for (const auto& [script, line] : cases) {
    TempFolder dir;
    dir.standIn("tool.exe", script);
    ScriptedHost host(dir.path().string());
    ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
    {
      const ErrorCapture errors(dir.path().string());
      ASSERT_TRUE(RunAndWait(host, {"tool.exe", {}}).started);
      EXPECT_EQ(errors.lastLineStartingWith("ERROR:"), line) << script;
    }
    EXPECT_FALSE(CaptureFileLeft(dir.path())) << script;
  }
}

// Asked to, a capture keeps standard output too; the first line that is
// not blank of each stream is found. Two tools in a row under one capture
// add to what the first wrote.
TEST(ErrorCapture, FindsTheFirstLineOfEachStream) {
  struct Case {
    const char* script;
    ErrorCapture::Streams streams;
    const char* error;
    const char* output;
  };
  using enum ErrorCapture::Streams;
  const Case cases[] = {
      {"write stderr \"\\n  \\r\\n\\tERROR: first \\r\\nERROR: second\\n\"\nwrite stdout \"log\\n\"", kErrorsAndOutput,
       "ERROR: first", "log"},
      {"write stdout \"temp.bin: 9 bytes\\nmore\\n\"", kErrorsAndOutput, "", "temp.bin: 9 bytes"},
      {"write stderr \"no line end\"", kErrorsAndOutput, "no line end", ""},
      {"write stdout \"out\\n\"\nwrite stderr \"err\\n\"", kErrors, "err", ""},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    dir.standIn("tool.exe", c.script);
    ScriptedHost host(dir.path().string());
    ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
    const ErrorCapture capture(dir.path().string(), c.streams);
    ASSERT_TRUE(RunAndWait(host, {"tool.exe", {}}).started);
    EXPECT_EQ(capture.firstErrorLine(), c.error) << c.script;
    EXPECT_EQ(capture.firstOutputLine(), c.output) << c.script;
  }
}

// Reading what was captured must not make the next tool write over it.
TEST(ErrorCapture, ReadingBetweenToolsKeepsWhatCameBefore) {
  TempFolder dir;
  dir.standIn("first.exe", "fill stderr 70000 x\nwrite stderr \"\\nERROR: first\\n\"");
  dir.standIn("second.exe", "write stderr \"ERROR: second\\n\"");
  ScriptedHost host(dir.path().string());
  ASSERT_TRUE(host.setCurrentFolder(dir.path().string()));
  const ErrorCapture capture(dir.path().string());
  ASSERT_TRUE(RunAndWait(host, {"first.exe", {}}).started);
  ASSERT_EQ(capture.firstErrorLine(), std::string(65536, 'x'));  // only the start is read
  ASSERT_TRUE(RunAndWait(host, {"second.exe", {}}).started);
  EXPECT_EQ(capture.lastLineStartingWith("ERROR:"), "ERROR: second");
  EXPECT_EQ(capture.lastLineStartingWith("ERROR: f"), "ERROR: first");
}

TEST(SystemHost, CurrentFolderMustExist) {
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
