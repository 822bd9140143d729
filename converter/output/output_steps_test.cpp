/*
 * Drives the window's Convert and Save steps and the file writer under them against real files in
 * the test's folders. OutputTest fills the form with a small channel, queues answers in the test
 * host and then reads back the files, messages and started programs. SourceFileTest calls
 * WholeFileWriter and WriteWholeFile directly, on devices, FIFOs, links and files with set
 * permissions. In both, a write that fails or is not committed must leave no file behind.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include "app/convert_command.h"
#include "app/model_fixture.h"
#include "output/source_file.h"

namespace tonkari::testing {
namespace {

const char* const kAsm =
    ";Tempo for this channel: 93\r\n"
    "channel:\r\n"
    "\tdc.b\t_c4,12\r\n"
    "\tdc.b\tpause,3\r\n"
    "\tdc.b\t255\r\n";
const char* const kC =
    "//Tempo for this channel: 93\r\n"
    "unsigned char channel[] = {\r\n"
    "\t_c4,12,pause,3,\r\n"
    "\t255};\r\n";

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps each CR LF as written, so the comparison covers line ends.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class OutputTest : public ModelTest {
 protected:
  // Each test starts from this form: three rows of which two have a note, so kAsm and kC are the
  // expected texts.
  OutputTest() {
    form->midiBaseName = "Song";
    form->txttempo2.caption = "93";
    // The row with an empty note cell is left out by both formats.
    for (auto [note, duration] : {std::pair{"_c4", "12"}, {"", "7"}, {"pause", "3"}}) {
      form->List3.setCell(form->List3.append(note), 2, duration);
    }
  }
  // Where Convert writes the sources it shows.
  fs::path shown() const { return work() / "shown"; }
  // After a success or a failure alike the progress display must be gone and the pointer normal
  // again.
  void expectProgressEnded() const {
    EXPECT_FALSE(form->progressBar.visible);
    EXPECT_FALSE(form->lblprogress.visible);
    EXPECT_FALSE(form->busyPointer);
  }
  // Answers the next save dialog with a file of the music folder.
  fs::path saveAs(const std::string& name) const {
    const fs::path path = root() / "music" / name;
    host->saveAnswers.push_back(FileChoice{path.string(), name});
    return path;
  }
};

TEST_F(OutputTest, ConvertShowsTheSourceInTheViewer) {
  form->CreateOutputData();
  EXPECT_EQ(ReadFile(shown() / "Song.asm"), kAsm);
  EXPECT_EQ(host->started, std::vector<std::string>{"notepad.exe " + (shown() / "Song.asm").string()});
  expectProgressEnded();

  form->selectOption(form->opt_c);
  form->CreateOutputData();
  EXPECT_EQ(ReadFile(shown() / "Song.h"), kC);
  EXPECT_EQ(host->started.back(), "notepad.exe " + (shown() / "Song.h").string());
  EXPECT_TRUE(host->messages.empty());
}

TEST_F(OutputTest, ShownSourcesStayUntilReplacedAndNeverPileUp) {
  form->CreateOutputData();
  EXPECT_TRUE(fs::exists(shown() / "Song.asm")) << "the viewer reads the file after it starts";
  form->CreateOutputData();  // the same file, rewritten in place
  EXPECT_EQ(ReadFile(shown() / "Song.asm"), kAsm);
  form->midiBaseName = "Other";
  form->CreateOutputData();
  // A new base name means a new path, so the earlier source must be deleted, not left beside it.
  EXPECT_FALSE(fs::exists(shown() / "Song.asm"));
  EXPECT_TRUE(fs::exists(shown() / "Other.asm"));
  // Destroying the form removes the last source and then its folder.
  form.reset();  // the window goes
  EXPECT_FALSE(fs::exists(shown())) << "the folder goes with its last source";
}

TEST_F(OutputTest, ShownSourceNeverTakesTheNameOfAWorkFile) {
  struct Case {
    std::string song;  // MIDI base name
    bool asC;
    std::string workFile;
  };
  // Song "notes" as C gives notes.h, and "temp" as assembler gives temp.asm: both are also the
  // names of files placed in the work folder below.
  for (const Case& c : {Case{"notes", true, "notes.h"}, Case{"temp", false, "temp.asm"}}) {
    // A fresh form for each case, since the one before is destroyed to see what its cleanup
    // removes.
    form = std::make_unique<Form1>(*host);
    form->midiBaseName = c.song;
    form->selectOption(c.asC ? form->opt_c : form->opt_asm);
    for (auto [note, duration] : {std::pair{"_c4", "12"}, {"pause", "3"}}) form->List3.appendRow({note, duration});
    std::ofstream(work() / c.workFile, std::ios::binary) << "work file";
    form->CreateOutputData();
    EXPECT_EQ(ReadFile(shown() / c.workFile).substr(0, 10), c.asC ? "//Tempo fo" : ";Tempo for");
    form.reset();
    // Checked after the form is gone, so neither the write nor the cleanup may have touched the
    // work file.
    EXPECT_EQ(ReadFile(work() / c.workFile), "work file") << c.workFile;
  }
  EXPECT_TRUE(host->messages.empty());
}

TEST_F(OutputTest, ConvertOutputFailures) {
  // The file is written but the viewer does not start, so the message names the file and the file
  // is removed again.
  host->failStarts = true;
  form->CreateOutputData();
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].icon, Icon::Stop);
  EXPECT_NE(host->messages[0].text.find((shown() / "Song.asm").string()), std::string::npos);
  EXPECT_FALSE(fs::exists(shown() / "Song.asm")) << "nobody will read it";

  host->failStarts = false;
  host->messages.clear();
  // Without the work folder the write itself fails, before a viewer is tried.
  fs::remove_all(work());
  form->CreateOutputData();
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].icon, Icon::Stop);
  EXPECT_NE(host->messages[0].text.find((shown() / "Song.asm").string()), std::string::npos);
  EXPECT_EQ(host->started.size(), 1u) << "no viewer for a file that was not written";
  EXPECT_FALSE(fs::exists(work())) << "only the folder of shown sources is made";
  expectProgressEnded();
}

TEST_F(OutputTest, SaveDialogFollowsTheDataType) {
  // No answer is queued, so both dialogs count as cancelled; just the requests are of interest.
  form->mnuSave_Click();
  form->selectOption(form->opt_c);
  form->mnuSave_Click();
  ASSERT_EQ(host->saveRequests.size(), 2u);
  for (const FileDialogRequest& request : host->saveRequests) {
    EXPECT_EQ(request.title, "Save data in file...");
    EXPECT_EQ(request.filter, "Assembly files (*.asm)|*.asm|Header files (*.h)|*.h|All files (*.*)|*.*");
    EXPECT_EQ(request.initialFolder, root().string());
  }
  // The filter index counts from 1, in the order of the filter's entries, and the default
  // extension goes without its dot.
  EXPECT_EQ(host->saveRequests[0].filterIndex, 1);
  EXPECT_EQ(host->saveRequests[0].defaultExt, "asm");
  EXPECT_EQ(host->saveRequests[0].fileName, "Song.asm");
  EXPECT_EQ(host->saveRequests[1].filterIndex, 2);
  EXPECT_EQ(host->saveRequests[1].defaultExt, "h");
  EXPECT_EQ(host->saveRequests[1].fileName, "Song.h");
  EXPECT_TRUE(host->messages.empty()) << "cancel says nothing";
  EXPECT_TRUE(fs::is_empty(root() / "music"));
}

TEST_F(OutputTest, SaveWritesTheChosenDataTypeWhateverTheName) {
  // Both names carry the other format's extension: the option decides the content, not the name.
  const fs::path asmAsHeader = saveAs("song.h");
  form->mnuSave_Click();
  EXPECT_EQ(ReadFile(asmAsHeader), kAsm);
  form->selectOption(form->opt_c);
  const fs::path header = saveAs("song.asm");
  form->mnuSave_Click();
  EXPECT_EQ(ReadFile(header), kC);
  ASSERT_EQ(host->messages.size(), 2u);
  EXPECT_EQ(host->messages[0].text, "Data as correctly save in file 'song.h'.");
  EXPECT_EQ(host->messages[0].icon, Icon::Information);
  EXPECT_EQ(host->messages[0].title, "Tonkari MIDI Converter");
  expectProgressEnded();
}

TEST_F(OutputTest, SaveOfAnEmptyChannel) {
  form->List3.clear();
  form->txttempo2.caption = "";
  const fs::path path = saveAs("empty.asm");
  form->mnuSave_Click();
  EXPECT_EQ(ReadFile(path), ";Tempo for this channel: \r\nchannel:\r\n\tdc.b\t255\r\n");
}

TEST_F(OutputTest, SaveLocksTheWindowWhileItWrites) {
  // Convert starts disabled and Save enabled, so the unlock must restore each earlier state and
  // not just enable everything.
  form->cmdconvert.enabled = false;  // as after an Open without a Convert
  form->mnuSave.enabled = true;
  std::vector<bool> seen;
  // The host yields during the save; each time the state of every window command is recorded.
  host->onYield = [&] {
    for (Control* command : WindowCommands(*form)) seen.push_back(command->enabled);
  };
  saveAs("locked.asm");
  form->mnuSave_Click();
  // Without a yield the next check would pass on an empty list.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 0);
  EXPECT_FALSE(form->cmdconvert.enabled);
  EXPECT_TRUE(form->mnuSave.enabled);
  EXPECT_TRUE(form->Frame3.enabled);
}

TEST_F(OutputTest, FailedSaveSaysSoAndLeavesNothing) {
  // Two ways to fail: the parent folder does not exist, or the target name is a folder.
  const fs::path inMissingFolder = saveAs("missing/song.asm");
  fs::create_directory(root() / "music" / "taken.asm");  // a folder where the file should go
  const fs::path onFolder = saveAs("taken.asm");
  for (const fs::path& path : {inMissingFolder, onFolder}) {
    host->messages.clear();
    form->mnuSave_Click();
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(host->messages[0].icon, Icon::Stop);
    EXPECT_NE(host->messages[0].text.find(path.string()), std::string::npos);
    EXPECT_FALSE(fs::exists(path.string() + ".part"));
    expectProgressEnded();
    EXPECT_TRUE(form->mnu_file.enabled);
  }
  EXPECT_TRUE(fs::is_directory(onFolder));
}

// WholeFileWriter and WriteWholeFile, in a folder of their own.
class SourceFileTest : public ModelTest {
 protected:
  fs::path dir() const { return root() / "music"; }
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir())) names.insert(entry.path().filename().string());
    return names;
  }
  // Gives the permission bits with setuid, setgid and sticky, or 0 when stat fails.
  static unsigned mode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }
  static void write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
};

// A character device: a null device of the test's own where one may be made,
// so that a faulty writer can only harm that one.
fs::path NullDevice(const fs::path& folder) {
  const fs::path own = folder / "null";
  // Making a device node needs privileges; where mknod fails the system's own null device is used.
  return ::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? own : fs::path("/dev/null");
}

TEST_F(SourceFileTest, DevicesAndFifosAreWrittenInPlace) {
  const fs::path device = NullDevice(dir());
  const fs::path deviceLink = dir() / "to-device.asm";
  fs::create_symlink(device, deviceLink);
  // Replacing the path by a new file would turn the device or the link into a regular file, so the
  // text must go through the link into the device.
  EXPECT_TRUE(WriteWholeFile(deviceLink.string(), "into the device"));
  EXPECT_TRUE(fs::is_character_file(device));
  EXPECT_TRUE(fs::is_symlink(deviceLink));

  const fs::path fifo = dir() / "pipe.asm";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // An open read end lets the writer open the FIFO without waiting.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(WriteWholeFile(fifo.string(), "through the pipe"));
  char got[64] = {};
  const ssize_t size = ::read(reader, got, sizeof got);
  ::close(reader);
  // Nothing read, or an error, becomes an empty string and fails the comparison; a negative size
  // must not reach the constructor.
  EXPECT_EQ(std::string(got, size > 0 ? static_cast<std::size_t>(size) : 0), "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(SourceFileTest, LinksAreFollowedAndStayLinks) {
  const fs::path real = dir() / "real.asm";
  write(real, "old");
  fs::create_symlink("real.asm", dir() / "link.asm");
  // dangling.asm points to a file that does not exist yet: the write must create created.asm and
  // keep the link.
  fs::create_symlink("created.asm", dir() / "dangling.asm");
  for (const char* link : {"link.asm", "dangling.asm"}) {
    EXPECT_TRUE(WriteWholeFile((dir() / link).string(), link)) << link;
    EXPECT_TRUE(fs::is_symlink(dir() / link)) << link;
    EXPECT_EQ(ReadFile(dir() / link), link);
  }
  EXPECT_EQ(ReadFile(real), "link.asm");
  // The exact list shows that no side file stays behind.
  EXPECT_EQ(entries(), (std::set<std::string>{"created.asm", "dangling.asm", "link.asm", "real.asm"}));
}

// A file or a link planted where a side file could go (the name "PATH.part"
// of old) is neither followed nor replaced nor removed, whether the writer
// commits or not.
TEST_F(SourceFileTest, SideFilesNeverTakeAnExistingName) {
  const fs::path victim = root() / "victim.txt";
  write(victim, "victim");
  write(dir() / "file.asm.part", "someone's file");
  fs::create_symlink(victim, dir() / "link.asm.part");
  // The folder's names before a write; each later check allows the finished targets and nothing
  // else.
  std::set<std::string> expected = entries();
  for (const char* name : {"file.asm", "link.asm"}) {
    const fs::path target = dir() / name;
    {
      // Leaving the block destroys the writer without commit, which must remove its side file and
      // not create the target.
      WholeFileWriter uncommitted(target.string());
      EXPECT_TRUE(uncommitted.write("never committed"));
    }
    EXPECT_EQ(entries(), expected) << name;
    EXPECT_TRUE(WriteWholeFile(target.string(), name));
    EXPECT_EQ(ReadFile(target), name);
    EXPECT_FALSE(fs::is_symlink(target)) << name;
    expected.insert(name);
    EXPECT_EQ(entries(), expected) << name;
  }
  EXPECT_EQ(ReadFile(dir() / "file.asm.part"), "someone's file");
  EXPECT_TRUE(fs::is_symlink(dir() / "link.asm.part"));
  EXPECT_EQ(ReadFile(victim), "victim");
}

TEST_F(SourceFileTest, ReplacedFilesKeepTheirPermissionsNewOnesFollowTheUmask) {
  // 0751 has execute bits that a newly made file would lack, so a lost mode shows.
  for (const unsigned kept : {0600u, 0751u}) {
    const fs::path path = dir() / ("kept" + std::to_string(kept));
    write(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), kept), 0);
    EXPECT_TRUE(WriteWholeFile(path.string(), "new"));
    EXPECT_EQ(ReadFile(path), "new");
    EXPECT_EQ(mode(path), kept);
  }
  // With umask 027 a new file's 0666 becomes 0640.
  const mode_t previous = ::umask(027);
  // The result is kept until the umask is restored, since the umask applies to the whole process
  // and so to later tests.
  const bool written = WriteWholeFile((dir() / "new.asm").string(), "new");
  ::umask(previous);
  EXPECT_TRUE(written);
  EXPECT_EQ(mode(dir() / "new.asm"), 0640u);
}

}  // namespace
}  // namespace tonkari::testing
