// The work folder: its lock between windows, and the user's own folder that
// stands in for a "bin" this user cannot write.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "host/run_and_wait.h"
#include "host/work_folder.h"
#include "host/work_folder_lock.h"
#include "platform/temporary_folder.h"
#include "platform/text.h"
#include "testing/scripted_host.h"
#include "testing/stand_in.h"
#include "testing/system.h"

#ifdef _WIN32
#include "host/windows_support.h"
#else
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "testing/unprivileged.h"
#endif

namespace tonkari {
namespace {

namespace fs = std::filesystem;
using Outcome = WorkFolderLock::Outcome;
using std::chrono::milliseconds;

TEST(WorkFolderLock, SecondHolderWaitsWithTheBusyPointerUntilTheFirstLetsGo) {
  TemporaryFolder dir("tonkari-lock-");
  ScriptedHost host(dir.path());
  auto first = std::make_unique<WorkFolderLock>(dir.path());
  ASSERT_EQ(first->take(host, milliseconds(0)), Outcome::kTaken);
  EXPECT_EQ(host.yields, 0);  // a free lock is taken at once

  WorkFolderLock second(dir.path());
  bool busyWhileWaiting = true;
  host.onYield = [&] {
    busyWhileWaiting = busyWhileWaiting && host.busy;
    if (host.yields == 2) first.reset();
  };
  EXPECT_EQ(second.take(host, kWorkFolderWait), Outcome::kTaken);
  EXPECT_TRUE(second.held());
  EXPECT_EQ(host.yields, 2);
  EXPECT_TRUE(busyWhileWaiting);
  EXPECT_FALSE(host.busy);
}

TEST(WorkFolderLock, GivesUpWhenTheHolderKeepsIt) {
  TemporaryFolder dir("tonkari-lock-");
  ScriptedHost host(dir.path());
  WorkFolderLock first(dir.path());
  ASSERT_EQ(first.take(host, milliseconds(0)), Outcome::kTaken);
  struct Case {
    const char* what;
    milliseconds most;
    bool stopAtFirstYield;
  };
  const Case cases[] = {
      {"the bound passes", milliseconds(250), false},
      {"the caller stops waiting", kWorkFolderWait, true},
  };
  for (const Case& c : cases) {
    WorkFolderLock second(dir.path());
    host.yields = 0;
    EXPECT_EQ(second.take(host, c.most, [&] { return c.stopAtFirstYield; }), Outcome::kBusy) << c.what;
    EXPECT_FALSE(second.held()) << c.what;
    EXPECT_GE(host.yields, 1) << c.what;
    EXPECT_FALSE(host.busy) << c.what;
  }
  WorkFolderLock third(dir.path());
  third.take(host, kWorkFolderWait, [] { return true; });
  EXPECT_EQ(third.message(Outcome::kBusy),
            "The work folder " + dir.path() +
                " is busy: another window of the converter is using it, and it was not freed within 30 seconds. "
                "Try again when that window has finished.");
}

TEST(WorkFolderLock, FolderWithoutRoomForTheLockFileFails) {
  TemporaryFolder dir("tonkari-lock-");
  ScriptedHost host(dir.path());
  const std::string missing = (Utf8Path(dir.path()) / "missing").string();
  WorkFolderLock lock(missing);
  EXPECT_EQ(lock.take(host, kWorkFolderWait), Outcome::kFailed);
  EXPECT_FALSE(lock.held());
#ifdef _WIN32
  const std::string reason = windows::ErrorText(ERROR_PATH_NOT_FOUND);
#else
  const std::string reason = "No such file or directory";
#endif
  EXPECT_EQ(lock.message(Outcome::kFailed),
            "The work folder " + missing + " cannot be locked: no lock file can be made in it (" + reason + ").");
}

// A tool started while the lock is held, and the helper it started, both
// still running when the window lets go of it, must not keep it.
TEST(WorkFolderLock, ProgramsStartedMeanwhileDoNotKeepIt) {
  TemporaryFolder dir("tonkari-lock-");
  const fs::path folder = Utf8Path(dir.path());
  testing::InstallStandIn(folder, "helper.exe", "sleep 30000");
  testing::InstallStandIn(folder, "tool.exe",
                          "spawn helper.tmp " + (folder / Utf8Path(ProgramFileName("helper.exe"))).generic_string() +
                              "\ncopy helper.tmp helper.pid\nsleep 30000");
  ScriptedHost host(dir.path());
  ASSERT_TRUE(host.setCurrentFolder(dir.path()));
  auto first = std::make_unique<WorkFolderLock>(dir.path());
  ASSERT_EQ(first->take(host, milliseconds(0)), Outcome::kTaken);
  const StartResult tool = host.spawnProgram({"tool.exe", {}});
  ASSERT_TRUE(tool.started) << tool.error;
  for (int pass = 0; pass < 1000 && !fs::exists(folder / "helper.pid"); ++pass) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  long helper = 0;
  std::ifstream(folder / "helper.pid") >> helper;
  first.reset();
  WorkFolderLock second(dir.path());
  EXPECT_EQ(second.take(host, milliseconds(0)), Outcome::kTaken);
  EXPECT_GT(helper, 0);
  host.endProcess(tool.pid);
  if (helper > 0) testing::KillProcess(helper);
  testing::ProcessEndsSoon(helper);  // before its folder goes
}

#ifdef _WIN32
constexpr const char* kCacheVariable = "LOCALAPPDATA";
#else
constexpr const char* kCacheVariable = "XDG_CACHE_HOME";
#endif

// A program folder with a bin of tools, and a cache folder for the user's
// own (the variable that names it set, and put back afterwards).
class WorkFolderTest : public ::testing::Test {
 protected:
  WorkFolderTest() : bin_(Utf8Path(dir_.path()) / "bin"), cache_(Utf8Path(dir_.path()) / "cache") {
    fs::create_directories(bin_ / "sub");
    fs::create_directories(cache_);
    for (const char* name : {"midinote", "build.sh", "notes.h", "temp.txt", ".lock"}) std::ofstream(bin_ / name) << name;
    // An ordinary user must reach it all; the cache is theirs to write.
    fs::permissions(Utf8Path(dir_.path()), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(cache_, fs::perms::all);
    if (const char* saved = std::getenv(kCacheVariable)) savedCache_ = saved;
    testing::SetEnvironment(kCacheVariable, cache_.string());
  }
  ~WorkFolderTest() override {
    std::error_code gone;  // one test removes bin
    fs::permissions(bin_, fs::perms::owner_all, fs::perm_options::add, gone);
    if (savedCache_) testing::SetEnvironment(kCacheVariable, *savedCache_);
    else testing::UnsetEnvironment(kCacheVariable);
  }

  TemporaryFolder dir_{"tonkari-work-"};
  fs::path bin_, cache_;
  std::optional<std::string> savedCache_;
};

TEST_F(WorkFolderTest, BinIsTheWorkFolderWhenWritableOrMissing) {
  EXPECT_EQ(WorkFolder(dir_.path()), bin_.string());
  fs::remove_all(bin_);
  EXPECT_EQ(WorkFolder(dir_.path()), bin_.string());
  EXPECT_TRUE(fs::is_empty(cache_));
}

#ifndef _WIN32
TEST_F(WorkFolderTest, UserFolderNamesTheBinItStandsFor) {
  const fs::path below = fs::path("tonkari-converter") / fs::canonical(bin_).relative_path();
  EXPECT_EQ(UserWorkFolder(bin_.string()), (cache_ / below).string());
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  testing::UnsetEnvironment("XDG_CACHE_HOME");
  testing::SetEnvironment("HOME", "/home/someone");
  EXPECT_EQ(UserWorkFolder(bin_.string()), (fs::path("/home/someone/.cache") / below).string());
  testing::UnsetEnvironment("HOME");
  EXPECT_EQ(UserWorkFolder(bin_.string()), "");
  if (home) testing::SetEnvironment("HOME", savedHome);
}

constexpr uid_t kOrdinaryUser = 65534;  // the user AsOrdinaryUser becomes
constexpr uid_t kAnotherUser = 65533;

// Gives `path` and everything below it to `user`.
void GiveTo(const fs::path& path, uid_t user) {
  ASSERT_EQ(::lchown(path.c_str(), user, user), 0) << path;
  if (!fs::is_directory(fs::symlink_status(path))) return;
  for (const auto& entry : fs::recursive_directory_iterator(path)) {
    ASSERT_EQ(::lchown(entry.path().c_str(), user, user), 0) << entry.path();
  }
}

// An unwritable bin: the user's folder links the tools, mends a stale link,
// replaces a program planted under a tool's name, keeps the user's own work
// file and links a tool added later.
TEST_F(WorkFolderTest, UnwritableBinIsReplacedByTheUsersFolderOfLinks) {
  const fs::path own = UserWorkFolder(bin_.string());
  fs::create_directories(own);
  fs::create_symlink("/nowhere/notes.h", own / "notes.h");
  std::ofstream(own / "temp.txt") << "the user's listing";
  std::ofstream(own / "midinote") << "a planted program";
  GiveTo(cache_ / "tonkari-converter", kOrdinaryUser);
  fs::permissions(bin_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string problems = testing::AsOrdinaryUser([&]() -> std::string {
    std::string found;
    if (WorkFolder(dir_.path()) != own.string()) return "the work folder is " + WorkFolder(dir_.path());
    for (const char* tool : {"midinote", "build.sh", "notes.h"}) {
      std::error_code ec;
      if (fs::read_symlink(own / tool, ec) != bin_ / tool) found += std::string(tool) + " is not linked; ";
    }
    for (const char* name : {".lock", "sub"}) {
      if (fs::exists(fs::symlink_status(own / name))) found += std::string(name) + " was linked; ";
    }
    std::string text;
    std::getline(std::ifstream(own / "temp.txt"), text);
    if (fs::is_symlink(own / "temp.txt") || text != "the user's listing") found += "the user's work file is gone; ";
    return found;
  });
  EXPECT_EQ(problems, "");

  fs::permissions(bin_, fs::perms::owner_write, fs::perm_options::add);
  std::ofstream(bin_ / "vpack") << "vpack";
  fs::permissions(bin_, fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(testing::AsOrdinaryUser([&]() -> std::string {
              WorkFolder(dir_.path());
              std::error_code ec;
              return fs::read_symlink(own / "vpack", ec) == bin_ / "vpack" ? "" : "vpack added later is not linked";
            }),
            "");
}

struct CacheCase {
  const char* what;
  std::function<void(const fs::path& top)> plant;  // what holds the name of the converter's cache folder
  std::string problem;                             // why it cannot be used; empty: it is made ours
};

// The converter's folder in the user's cache, as another user or an old run
// may have left it: what is not a folder is replaced, a folder of the
// user's own is closed to others, another user's folder is refused with
// that reason and never used. Nothing is ever made through a link.
TEST_F(WorkFolderTest, UsersFolderIsMadeTheirsOrRefusedWithTheCause) {
  const fs::path top = cache_ / "tonkari-converter";
  const fs::path elsewhere = Utf8Path(dir_.path()) / "elsewhere";
  fs::create_directories(elsewhere);
  fs::permissions(elsewhere, fs::perms::all);
  const CacheCase cases[] = {
      {"nothing yet", [](const fs::path&) {}, ""},
      {"a file", [](const fs::path& at) { std::ofstream(at) << "x"; GiveTo(at, kOrdinaryUser); }, ""},
      {"a link to a folder open to all",
       [&](const fs::path& at) {
         fs::create_directory_symlink(elsewhere, at);
         GiveTo(at, kOrdinaryUser);
       },
       ""},
      {"the user's folder, open to all",
       [](const fs::path& at) {
         fs::create_directory(at);
         fs::permissions(at, fs::perms::all);
         GiveTo(at, kOrdinaryUser);
       },
       ""},
      {"another user's folder",
       [](const fs::path& at) {
         fs::create_directory(at);
         fs::permissions(at, fs::perms::all);
         GiveTo(at, kAnotherUser);
       },
       top.string() + " belongs to another user"},
  };
  for (const CacheCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(top);
    c.plant(top);
    const std::string problems = testing::AsOrdinaryUser([&]() -> std::string {
      const WorkPlace place = ChooseWorkFolder(dir_.path());
      const std::string own = UserWorkFolder(bin_.string());
      if (!c.problem.empty()) {
        const std::string expected = "This user's own work folder " + own + " cannot stand in for it: " + c.problem + ".";
        if (place.folder != bin_.string()) return "the work folder is " + place.folder;
        return place.userFolderProblem == expected ? "" : "the problem reads: " + place.userFolderProblem;
      }
      if (place.folder != own) return "the work folder is " + place.folder + ": " + place.userFolderProblem;
      std::string found;
      for (fs::path folder = own; folder != cache_; folder = folder.parent_path()) {
        struct stat status {};
        ::lstat(folder.c_str(), &status);
        if (!S_ISDIR(status.st_mode) || status.st_uid != kOrdinaryUser || (status.st_mode & 077) != 0) {
          found += folder.string() + " is no folder of the user's alone; ";
        }
      }
      return found;
    });
    EXPECT_EQ(problems, "");
    EXPECT_TRUE(fs::is_empty(elsewhere));
  }
}

// Another user's lock file, closed to this one, in a bin both may write:
// the user's own folder stands in for bin instead of failing on the lock.
TEST_F(WorkFolderTest, AnotherUsersLockFileSendsTheUserToTheirOwnFolder) {
  fs::permissions(bin_, fs::perms::all);
  fs::permissions(bin_ / ".lock", fs::perms::owner_read | fs::perms::owner_write);
  GiveTo(bin_ / ".lock", kAnotherUser);
  EXPECT_EQ(testing::AsOrdinaryUser([&]() -> std::string {
              const std::string folder = WorkFolder(dir_.path());
              return folder == UserWorkFolder(bin_.string()) ? "" : "the work folder is " + folder;
            }),
            "");
  EXPECT_EQ(WorkFolder(dir_.path()), bin_.string());  // root opens any lock file
}
#else
TEST_F(WorkFolderTest, UserFolderNamesTheBinItStandsFor) {
  const fs::path below = fs::path("tonkari-converter") / fs::canonical(bin_).relative_path();
  EXPECT_EQ(UserWorkFolder(bin_.string()), (cache_ / below).string());
  testing::SetEnvironment(kCacheVariable, "relative\\folder");
  EXPECT_EQ(UserWorkFolder(bin_.string()), "");
  testing::UnsetEnvironment(kCacheVariable);
  EXPECT_EQ(UserWorkFolder(bin_.string()), "");
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool ReadOnly(const fs::path& file) { return (fs::status(file).permissions() & fs::perms::owner_write) == fs::perms::none; }

// The user's folder on Windows holds copies of the tools: made writable
// even from a read-only installed file (so that they can be refreshed and
// removed), kept while the tool is unchanged, refreshed when it changes; a
// program planted under a tool's name is replaced. Nothing else is left.
TEST_F(WorkFolderTest, ToolsAreCopiedWritableAndRefreshed) {
  const fs::path own = cache_ / "own";
  fs::create_directories(own);
  fs::permissions(bin_ / "midinote", fs::perms::owner_write, fs::perm_options::remove);
  std::error_code ec;
  ASSERT_TRUE(PlaceToolFile(bin_ / "midinote", own / "midinote", ec)) << ec.message();
  EXPECT_EQ(Read(own / "midinote"), "midinote");
  EXPECT_FALSE(ReadOnly(own / "midinote"));
  EXPECT_EQ(fs::last_write_time(own / "midinote"), fs::last_write_time(bin_ / "midinote"));

  fs::permissions(bin_ / "midinote", fs::perms::owner_write, fs::perm_options::add);
  std::ofstream(bin_ / "midinote", std::ios::binary) << "midinote, version two";
  fs::last_write_time(bin_ / "midinote", fs::last_write_time(bin_ / "midinote") + std::chrono::hours(1));
  ASSERT_TRUE(PlaceToolFile(bin_ / "midinote", own / "midinote", ec)) << ec.message();
  EXPECT_EQ(Read(own / "midinote"), "midinote, version two");

  std::ofstream(own / "build.sh") << "a planted program";
  ASSERT_TRUE(PlaceToolFile(bin_ / "build.sh", own / "build.sh", ec)) << ec.message();
  EXPECT_EQ(Read(own / "build.sh"), "build.sh");
  for (const auto& entry : fs::directory_iterator(own)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind: " << entry.path();
  }
}
#endif

}  // namespace
}  // namespace tonkari
