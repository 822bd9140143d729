// The intake's use of the work folder: the lock between windows, the user's
// own folder for a read-only install, what a failure leaves and says, and
// running out of memory at Open.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <new>

#include "app/form2.h"
#include "host/work_folder.h"
#include "host/work_folder_lock.h"
#include "testing/model_fixture.h"
#ifdef _WIN32
#include "host/windows_support.h"
#else
#include <unistd.h>

#include "testing/unprivileged.h"
#endif

// Allocations of this many bytes or more fail while a test arms the limit,
// as they would on a machine short of memory.
namespace {
std::size_t allocationLimit = SIZE_MAX;
}  // namespace

// The replacements pair malloc with free, which the compiler cannot see
// through inlined calls.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (size >= allocationLimit) throw std::bad_alloc();
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#pragma GCC diagnostic pop

namespace tonkari::testing {
namespace {

using std::chrono::milliseconds;

const std::vector<std::string> kOneTrack = {"Note\t0ms\tT01\tC 500ms\tc4\tVel 100"};
const std::vector<std::string> kTwoTracks = {"Note\t0ms\tT01\tC 500ms\tc4\tVel 100",
                                             "Note\t500ms\tT02\tC 250ms\te4\tVel 90"};
constexpr const char* kNotValid = "The selected file is not valid, want try again.";

#ifndef _WIN32
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
#endif

class IntakeTest : public ModelTest {
 protected:
  // A listing file of its own for each song, copied by the stand-in tool
  // from wherever it runs.
  void setSong(const std::string& name, const std::vector<std::string>& lines) const {
    const fs::path listing = root() / (name + ".txt");
    std::ofstream out(listing, std::ios::binary);
    out << "Header one\r\nHeader two\r\n";
    for (const auto& line : lines) out << line << "\r\n";
    out.close();
    fs::permissions(listing, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    setTool("copy \"" + root().generic_string() + "/${temp.mid}.txt\" $2");
    const fs::path song = root() / "music" / (name + ".mid");
    std::ofstream(song) << name;
  }
  void choose(ScriptedHost& on, const std::string& name) const {
    on.openAnswers.push_back(FileChoice{(root() / "music" / (name + ".mid")).string(), name + ".mid"});
  }
  bool workFileLeft(const char* name) const { return fs::exists(work() / name); }
};

// Two windows on one program folder: the second Open, tried while the first
// one's tool runs, waits with the busy pointer and gives up with a clear
// message instead of using the first one's work files; once the first has
// finished, it opens its own song.
TEST_F(IntakeTest, SecondWindowNeverUsesTheWorkFilesOfTheFirst) {
  setSong("First", kOneTrack);
  setSong("Second", kTwoTracks);
  ScriptedHost otherHost(root().string());
  Form1 other(otherHost);
  other.workFolderWait = milliseconds(300);
  choose(*host, "First");
  choose(otherHost, "Second");
  bool otherWaitedBusy = false;
  otherHost.onYield = [&] { otherWaitedBusy = otherWaitedBusy || otherHost.busy; };
  host->onYield = [&] {
    if (!otherHost.openRequests.empty()) return;
    other.mnuOpen_Click();
  };
  form->mnuOpen_Click();
  EXPECT_TRUE(otherWaitedBusy);
  EXPECT_FALSE(otherHost.busy);
  ASSERT_EQ(otherHost.messages.size(), 1u);
  const std::string busy = "The work folder " + work().string() + " is busy: ";
  EXPECT_EQ(otherHost.messages[0].text.substr(0, busy.size()), busy);
  EXPECT_EQ(otherHost.messages[0].icon, Icon::Stop);
  EXPECT_TRUE(other.list1.empty());
  EXPECT_FALSE(other.Frame1.enabled);
  EXPECT_TRUE(host->messages.empty());
  EXPECT_EQ(form->lsttracks.items(), std::vector<std::string>{"1"});

  host->onYield = nullptr;
  choose(otherHost, "Second");
  other.mnuOpen_Click();
  EXPECT_EQ(other.lsttracks.items(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(otherHost.messages.size(), 1u);
}

// A window that finds the work folder taken waits for it, and goes on as
// soon as it is free; nothing of the folder is touched meanwhile.
TEST_F(IntakeTest, OpenWaitsForTheWorkFolderToBeFree) {
  setSong("Song", kOneTrack);
  std::ofstream(work() / "temp.txt") << "another window's listing";
  auto elsewhere = std::make_unique<WorkFolderLock>(work().string());
  ASSERT_EQ(elsewhere->take(*host, milliseconds(0)), WorkFolderLock::Outcome::kTaken);
  form->mnuSave.enabled = true;  // as after a Convert
  int waits = 0;
  host->onYield = [&] {
    if (!elsewhere) return;
    EXPECT_TRUE(host->busy);
    EXPECT_FALSE(form->mnuSave.enabled);  // held off while waiting
    EXPECT_TRUE(fs::exists(work() / "temp.txt"));
    if (++waits == 3) elsewhere.reset();
  };
  choose(*host, "Song");
  form->mnuOpen_Click();
  EXPECT_EQ(waits, 3);
  EXPECT_TRUE(form->mnuSave.enabled);
  EXPECT_TRUE(host->messages.empty());
  EXPECT_EQ(form->lsttracks.items(), std::vector<std::string>{"1"});
}

struct LeftoverCase {
  const char* what;
  const char* tool;
  std::string message;
  bool listingLeft;
};

// A failed intake leaves no copy of the file behind, nor a listing cut
// short; a file the tool refuses shows the tool's reason below the message.
TEST_F(IntakeTest, FailureLeavesNoWorkFilesAndGivesTheToolsReason) {
  const LeftoverCase cases[] = {
      {"refused with a reason", "write stderr \"reading temp.mid\\nERROR: temp.mid: no MThd header\\n\"\nexit 1",
       std::string(kNotValid) + "\n\nERROR: Big file.mid: no MThd header", false},
      {"refused without a reason", "write stderr \"something odd\\n\"\nexit 1", kNotValid, false},
      {"listing cut short", "write $2 \"only one\\r\\n\"", kNotValid, false},
      {"listing complete but empty", "write $2 \"a\\r\\nb\\r\\n\"", "", true},
  };
  for (const LeftoverCase& c : cases) {
    SCOPED_TRACE(c.what);
    setTool(c.tool);
    chooseFile("Big file.mid");
    host->messages.clear();
    form->mnuOpen_Click();
    if (c.message.empty()) {
      EXPECT_TRUE(host->messages.empty());
    } else {
      ASSERT_EQ(host->messages.size(), 1u);
      EXPECT_EQ(host->messages[0].text, c.message);
    }
    EXPECT_FALSE(workFileLeft("temp.mid"));
    EXPECT_EQ(workFileLeft("temp.txt"), c.listingLeft);
  }
}

// A file larger than the MIDI tool reads is refused before anything is
// copied into the work folder or the tool runs.
TEST_F(IntakeTest, FileOverTheSizeLimitIsRefusedBeforeItIsCopied) {
  setTool("write ../ran.txt ran");
  const fs::path big = root() / "music" / "Big.mid";
  std::ofstream(big).close();
  fs::resize_file(big, (64u << 20) + 1);  // sparse: no disk is used
  host->openAnswers.push_back(FileChoice{big.string(), "Big.mid"});
  form->mnuOpen_Click();
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].text, std::string(kNotValid) + "\n\nBig.mid is larger than the 64 MB a MIDI file may have.");
  EXPECT_FALSE(workFileLeft("temp.mid"));
  EXPECT_FALSE(fs::exists(root() / "ran.txt"));
  EXPECT_FALSE(form->Frame1.enabled);
}

// A file that cannot be read at all: the message says why below it.
TEST_F(IntakeTest, UnreadableFileGivesTheReasonBelowTheMessage) {
  setSong("Song", kOneTrack);
  const fs::path song = root() / "music" / "Song.mid";
  const fs::path folder = root() / "music" / "Folder.mid";
  fs::create_directory(folder);
  struct Case {
    const char* what;
    fs::path path;
    std::string reason;
  };
  const Case cases[] = {
      {"a folder", folder, "Folder.mid is not a file."},
#ifdef _WIN32
      {"missing", root() / "music" / "Gone.mid", "Gone.mid cannot be read: " + windows::ErrorText(ERROR_FILE_NOT_FOUND) + "."},
#else
      {"missing", root() / "music" / "Gone.mid", "Gone.mid cannot be read: No such file or directory."},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host->messages.clear();
    host->openAnswers.push_back(FileChoice{c.path.string(), c.path.filename().string()});
    form->mnuOpen_Click();
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(host->messages[0].text, std::string(kNotValid) + "\n\n" + c.reason);
    EXPECT_FALSE(workFileLeft("temp.mid"));
  }
#ifdef _WIN32
  // Another program holds the file open and shares nothing.
  const windows::UniqueHandle held(::CreateFileW(song.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ASSERT_TRUE(held);
  const std::string expected = std::string(kNotValid) + "\n\nSong.mid cannot be read: it is in use by another program.";
#else
  fs::permissions(song, fs::perms::none);
  fs::permissions(root(), fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(root() / "music", fs::perms::others_exec, fs::perm_options::add);
  const std::string expected = std::string(kNotValid) + "\n\nSong.mid cannot be read: Permission denied.";
#endif
  const auto openSong = [&]() -> std::string {
    ScriptedHost user(root().string());
    Form1 window(user);
    choose(user, "Song");
    window.mnuOpen_Click();
    return user.messages.size() == 1 ? user.messages[0].text : "messages: " + std::to_string(user.messages.size());
  };
#ifdef _WIN32
  EXPECT_EQ(openSong(), expected);
#else
  EXPECT_EQ(AsOrdinaryUser([&] {
              const std::string said = openSong();
              return said == expected ? "" : said;
            }),
            "");
#endif
}

#ifndef _WIN32
// Links that someone else who may write in the work folder left under the
// names of its work files, leading into the user's own folder: Open never
// writes through them, and opens the song.
TEST_F(IntakeTest, LinksPlantedAsWorkFilesAreNeverFollowed) {
  setSong("Song", kOneTrack);
  const fs::path victim = root() / "victim";
  fs::create_directories(victim);
  std::ofstream(victim / "precious.txt") << "precious";
  const struct {
    const char* workFile;
    fs::path leadsTo;
  } cases[] = {
      {"temp.mid", victim / "precious.txt"},
      {"temp.mid", victim / "new.mid"},  // a dangling link: the file it names would be made
      {"temp.txt", victim / "precious.txt"},
      {"temp.txt", victim / "new.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.workFile) + " -> " + c.leadsTo.filename().string());
    fs::remove(work() / c.workFile);  // the listing of the Open before
    fs::create_symlink(c.leadsTo, work() / c.workFile);
    ASSERT_EQ(::lchown((work() / c.workFile).c_str(), 65533, 65533), 0);
    host->messages.clear();
    choose(*host, "Song");
    form->mnuOpen_Click();
    EXPECT_TRUE(host->messages.empty());
    EXPECT_EQ(form->lsttracks.items(), std::vector<std::string>{"1"});
    EXPECT_EQ(ReadFile(victim / "precious.txt"), "precious");
    EXPECT_EQ(std::distance(fs::directory_iterator(victim), fs::directory_iterator()), 1);
  }
}

// A system-wide install: bin can be read but not written. Open works in the
// user's own folder, which both windows' models name, and bin stays as it
// was. With no user folder to be had, the refusal names bin and the cause
// (the lock file cannot be made there, or, when bin has one, the copy
// fails), and why the user's folder could not stand in for it.
TEST_F(IntakeTest, ReadOnlyInstallOpensInTheUsersOwnFolder) {
  setSong("Song", kOneTrack);
  const fs::path cache = root() / "cache";
  const fs::path noCache = root() / "nocache";
  fs::create_directories(cache);
  fs::create_directories(noCache);
  const auto readable = fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(cache, fs::perms::all);
  fs::permissions(noCache, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read);
  fs::permissions(root(), fs::perms::owner_all | fs::perms::others_exec);
  fs::permissions(root() / "music", readable);
  fs::permissions(work() / "midinote", readable);
  fs::permissions(work(), readable);
  fs::permissions(work(), fs::perms::owner_write, fs::perm_options::remove);
  // Why a cache folder the user may not write cannot hold their work folder.
  const std::string noCacheProblem =
      "This user's own work folder " +
      (noCache / "tonkari-converter" / fs::weakly_canonical(work()).relative_path()).string() +
      " cannot stand in for it: " + (noCache / "tonkari-converter").string() + " cannot be made (Permission denied).";
  // Opens Song in a new window and gives its messages.
  const auto open = [&](const fs::path& cacheFolder, Form1& window, ScriptedHost& user) {
    ::setenv("XDG_CACHE_HOME", cacheFolder.c_str(), 1);
    choose(user, "Song");
    user.messages.clear();
    window.mnuOpen_Click();
    std::string texts;
    for (const Message& message : user.messages) texts += message.text;
    return texts;
  };

  const std::string problems = AsOrdinaryUser([&]() -> std::string {
    ScriptedHost user(root().string());
    Form1 window(user);
    std::string found = open(cache, window, user);
    const std::string own = UserWorkFolder(work().string());
    if (window.lsttracks.items() != std::vector<std::string>{"1"}) found += "the tracks are not listed; ";
    if (window.workFolder() != own || Form2(user, root().string()).workFolder() != own) found += "not the user's folder; ";
    if (!fs::exists(fs::path(own) / "temp.txt")) found += "no listing in the user's folder; ";
    for (const char* name : {"temp.mid", "temp.txt", ".lock"}) {
      if (fs::exists(work() / name)) found += std::string(name) + " written into bin; ";
    }
    const std::string refusal = "The work folder " + work().string() +
                                " cannot be locked: no lock file can be made in it (Permission denied). " +
                                noCacheProblem;
    if (const std::string said = open(noCache, window, user); said != refusal) found += "the refusal reads: " + said;
    return found;
  });
  EXPECT_EQ(problems, "");

  fs::permissions(work(), fs::perms::owner_write, fs::perm_options::add);
  std::ofstream(work() / ".lock").close();
  fs::permissions(work() / ".lock", fs::perms::owner_read | fs::perms::others_read);
  fs::permissions(work(), fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(AsOrdinaryUser([&]() -> std::string {
              ScriptedHost user(root().string());
              Form1 window(user);
              return open(noCache, window, user);
            }),
            "The file could not be copied into the work folder " + work().string() +
                ": Permission denied. " + noCacheProblem);
  fs::permissions(work(), fs::perms::owner_write, fs::perm_options::add);
}

// An installed copy: its program folder cannot be written, so the dialogs
// for channel and player files start where a save can succeed: the folder of
// the song chosen last when the user may write there, else the user's
// documents folder.
TEST_F(IntakeTest, ReadOnlyInstallStartsDialogsWhereTheUserMayWrite) {
  setSong("Song", kOneTrack);
  const fs::path documents = root() / "home" / "Documents";
  const fs::path sealed = root() / "sealed";
  fs::create_directories(documents);
  fs::create_directories(sealed);
  std::ofstream(sealed / "Other.mid") << "Other";
  for (const fs::path& open : {root() / "home", documents, root() / "music"}) fs::permissions(open, fs::perms::all);
  fs::permissions(sealed, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(root(), fs::perms::owner_all | fs::perms::others_exec);

  const std::string problems = AsOrdinaryUser([&]() -> std::string {
    ::setenv("HOME", (root() / "home").c_str(), 1);
    ScriptedHost user(root().string());
    user.onModal = [](ModalForm& form) { dynamic_cast<Form2&>(form).cmd_file1_Click(); };
    Form1 window(user);
    window.mnuSave_Click();
    choose(user, "Song");
    window.mnuOpen_Click();
    window.mnuSave_Click();
    window.cmdplayer_Click();
    user.openAnswers.push_back(FileChoice{(sealed / "Other.mid").string(), "Other.mid"});
    window.mnuOpen_Click();
    window.mnuSave_Click();

    std::string found;
    const auto expect = [&](const FileDialogRequest& dialog, const fs::path& folder) {
      if (dialog.initialFolder != folder.string()) found += dialog.title + " starts in " + dialog.initialFolder + "; ";
    };
    if (user.saveRequests.size() != 3 || user.openRequests.size() != 3) return "not every dialog was shown";
    expect(user.saveRequests[0], documents);
    expect(user.saveRequests[1], root() / "music");
    expect(user.openRequests[1], root() / "music");
    expect(user.saveRequests[2], documents);
    return found;
  });
  EXPECT_EQ(problems, "");
}
#endif

// Running out of memory while the listing is read, or while its tracks are
// listed, ends Open with a message, not the program; the window stays usable.
TEST_F(IntakeTest, RunningOutOfMemoryAtOpenLeavesTheWindowUsable) {
  std::vector<std::string> lines(20000, kOneTrack[0]);
  for (const char* where : {"reading the listing", "listing the tracks"}) {
    SCOPED_TRACE(where);
    setListing(lines);
    chooseFile("Huge.mid");
    host->messages.clear();
    if (where == std::string("reading the listing")) {
      allocationLimit = 256 * 1024;  // below the listing's size
    } else {
      host->onYield = [&] {
        if (form->progressBar.visible) throw std::bad_alloc();
      };
    }
    form->mnuOpen_Click();
    allocationLimit = SIZE_MAX;
    host->onYield = nullptr;
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(host->messages[0].text, "There is not enough memory to open this file.");
    EXPECT_EQ(host->messages[0].icon, Icon::Stop);
    EXPECT_TRUE(form->list1.empty() && form->Combo1.empty() && form->lsttracks.empty());
    EXPECT_FALSE(form->cmdAdd.enabled || form->Frame1.enabled || form->mnuSave.enabled);
    EXPECT_FALSE(host->busy || form->progressBar.visible);
    EXPECT_FALSE(workFileLeft("temp.mid"));
  }
  openListing(kTwoTracks);
  EXPECT_EQ(form->lsttracks.items(), (std::vector<std::string>{"1", "2"}));
}

}  // namespace
}  // namespace tonkari::testing
