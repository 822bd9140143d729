#include "platform/interrupt_cleanup.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "tivar/run_tool.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

// A child process registers a file, a folder with files in it, a file
// whose registration it released and a tool of its own, installs the
// handlers and waits; each signal ends it by that signal with the
// registered leftovers gone and the released file kept.
TEST(InterruptCleanup, EachSignalRemovesWhatIsRegisteredAndEndsTheProgram) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const tivar::testing::TempFolder dir;
    const fs::path file = dir / ".side.wav.abcdefgh", folder = dir / "work", kept = dir / "kept.wav";
    const fs::path toolPid = dir / "tool.pid";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::ofstream(file) << "half";
      fs::create_directory(folder);
      std::ofstream(folder / "temp.txt") << "listing";
      std::ofstream(folder / ".temp.txt.abcdefgh") << "half a listing";
      std::ofstream(kept) << "done";
      const pid_t tool = ::fork();
      if (tool == 0) {
        ::setpgid(0, 0);
        ::pause();
        ::_exit(0);
      }
      std::ofstream(toolPid) << tool;
      InterruptCleanup side(file, InterruptCleanup::Kind::kFile);
      InterruptCleanup work(folder, InterruptCleanup::Kind::kFolder);
      InterruptCleanup released(kept, InterruptCleanup::Kind::kFile);
      released.release();
      InterruptCleanup waited(static_cast<long>(tool));
      CleanUpOnInterrupt();
      ::close(ready[0]);
      if (::write(ready[1], "r", 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    long tool = 0;
    std::ifstream(toolPid) >> tool;
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(kept));
    ASSERT_GT(tool, 0);
    // Reaped by the handler: the process is gone, not a zombie of ours.
    EXPECT_EQ(::kill(static_cast<pid_t>(tool), 0), -1);
    EXPECT_EQ(errno, ESRCH);
  }
}

}  // namespace
}  // namespace tonkari
#endif
