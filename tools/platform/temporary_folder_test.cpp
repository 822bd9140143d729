#include "platform/temporary_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/text.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

// Each folder is new, in the system's folder for temporary files, open to
// this user alone, and goes with everything in it.
TEST(TemporaryFolder, NewFolderRemovedWithItsContent) {
  fs::path kept;
  {
    const TemporaryFolder first("tonkari-temp-\xC3\xA9-");
    const TemporaryFolder second("tonkari-temp-\xC3\xA9-", TemporaryFolder::OnInterrupt::kLeave);
    ASSERT_TRUE(first.made());
    ASSERT_TRUE(second.made());
    EXPECT_NE(first.path(), second.path());
    kept = Utf8Path(first.path());
    EXPECT_TRUE(fs::is_directory(kept));
    EXPECT_TRUE(fs::is_empty(kept));
    EXPECT_TRUE(kept.filename().string().starts_with("tonkari-temp-\xC3\xA9-"));
    EXPECT_EQ(kept.filename().string().size(), std::string("tonkari-temp-\xC3\xA9-").size() + 6);
    EXPECT_EQ(kept.parent_path(), (fs::temp_directory_path() / "").parent_path());  // with or without its separator
#ifndef _WIN32
    EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, fs::perms::owner_all);
#endif
    fs::create_directories(kept / "sub");
    std::ofstream(kept / "sub" / "file.txt") << "content";
    // A read-only file too, as the tools placed for a build are on Windows.
    std::ofstream(kept / "sub" / "tool.exe") << "tool";
    fs::permissions(kept / "sub" / "tool.exe", fs::perms::owner_write, fs::perm_options::remove);
  }
  EXPECT_FALSE(fs::exists(kept));
}

#ifndef _WIN32
// Without a folder for temporary files none is made, and nothing is made
// anywhere else in its place.
TEST(TemporaryFolder, NoneWithoutTheSystemsFolder) {
  const char* const before = ::getenv("TMPDIR");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  const fs::path missing = fs::temp_directory_path() / "tonkari-no-such-folder";
  ::setenv("TMPDIR", missing.c_str(), 1);
  {
    const TemporaryFolder folder("tonkari-temp-");
    EXPECT_FALSE(folder.made());
    EXPECT_EQ(folder.path(), "");
  }
  if (saved) ::setenv("TMPDIR", saved->c_str(), 1);
  else ::unsetenv("TMPDIR");
  EXPECT_FALSE(fs::exists(missing));
}

// An interrupted program removes the folders it made for itself, with the
// files in them, and leaves those made to be left.
TEST(TemporaryFolder, InterruptRemovesTheFoldersThatAskIt) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      const TemporaryFolder removed("tonkari-temp-removed-");
      const TemporaryFolder left("tonkari-temp-left-", TemporaryFolder::OnInterrupt::kLeave);
      std::ofstream(Utf8Path(removed.path()) / "work.txt") << "work";
      std::ofstream(Utf8Path(left.path()) / "work.txt") << "work";
      CleanUpOnInterrupt();
      const std::string paths = removed.path() + '\n' + left.path() + '\n';
      if (::write(ready[1], paths.data(), paths.size()) != static_cast<ssize_t>(paths.size())) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    std::string paths;  // the two folders' paths, each on a line
    char byte = 0;
    while (std::count(paths.begin(), paths.end(), '\n') < 2 && ::read(ready[0], &byte, 1) == 1) paths += byte;
    ::close(ready[0]);
    ::kill(child, signal);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    const std::size_t lineEnd = paths.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << paths;
    const fs::path removed = paths.substr(0, lineEnd);
    const fs::path left = paths.substr(lineEnd + 1, paths.size() - lineEnd - 2);
    ASSERT_FALSE(removed.empty());
    ASSERT_FALSE(left.empty());
    EXPECT_FALSE(fs::exists(removed));
    EXPECT_TRUE(fs::exists(left / "work.txt"));
    fs::remove_all(left);
  }
}
#endif

}  // namespace
}  // namespace tonkari
