/*
 * Runs the output step of Convert and File > Save on a real Form1 with a scripted host, and
 * compares the files they leave on disk with the expected source byte for byte. The fixture gives
 * the form one small channel; a test then sets options, queues dialog answers or failures on the
 * host, calls the handler, and looks at the files, host->messages and host->started. Answers must
 * be queued before the click that uses them, since a save dialog without one counts as cancelled.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "app/convert_command.h"
#include "testing/model_fixture.h"

namespace tonkari::testing {
namespace {

// The fixture's channel as assembly: one dc.b line for each pair, then the closing 255. Its second
// pair, with the empty name and length 7, must not show up.
const char* const kAsm =
    ";Tempo for this channel: 93\r\n"
    "channel:\r\n"
    "\tdc.b\t_c4,12\r\n"
    "\tdc.b\tpause,3\r\n"
    "\tdc.b\t255\r\n";
// The same channel as C: here the pairs share a line, and 255 closes the array.
const char* const kC =
    "//Tempo for this channel: 93\r\n"
    "unsigned char channel[] = {\r\n"
    "\t_c4,12,pause,3,\r\n"
    "\t255};\r\n";

// Binary mode keeps "\r\n" as it is; text mode on Windows would turn it into "\n" and the
// comparison with kAsm or kC would fail. A missing file reads as an empty string, so a test fails
// on the comparison instead of throwing.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class OutputTest : public ModelTest {
 protected:
  // No data type is chosen here: tests that expect kAsm without selecting an option rely on
  // assembly being the form's initial choice.
  OutputTest() {
    form->midiBaseName = "Song";
    form->txttempo2.caption = "93";
    // The pair with an empty note name is left out by both formats.
    form->List3 = ChannelOf({{"_c4", 12}, {"", 7}, {"pause", 3}});
  }
  // Where Convert writes the sources it shows.
  fs::path shown() const { return work() / "shown"; }
  // Holds after failures too, because both handlers call endProgress() before they look at the
  // result of the write.
  void expectProgressEnded() const {
    EXPECT_FALSE(form->progressBar.visible);
    EXPECT_FALSE(form->lblprogress.visible);
    EXPECT_FALSE(form->busyPointer);
  }
  // Answers the next save dialog with a file of the music folder.
  fs::path saveAs(const std::string& name) const {
    // Only the answer is queued; the file is not created. Each click takes the next answer in the
    // order queued. The handler writes to the full path, while the success message shows just the
    // name.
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

  // The extension comes from the chosen format, so the same song now goes to Song.h.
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
  // A new base name gives a new path, so replacing the shown source has to delete Song.asm. In the
  // rewrite above, old and new path were equal and the file had to survive.
  form->midiBaseName = "Other";
  form->CreateOutputData();
  EXPECT_FALSE(fs::exists(shown() / "Song.asm"));
  EXPECT_TRUE(fs::exists(shown() / "Other.asm"));
  form.reset();  // the window goes
  EXPECT_FALSE(fs::exists(shown())) << "the folder goes with its last source";
}

// Each song name plus its extension equals a file already in the work folder, such as "notes" +
// ".h". Both can exist because the source goes into the subfolder "shown", and the work file must
// keep its content even after the form has cleaned up.
TEST_F(OutputTest, ShownSourceNeverTakesTheNameOfAWorkFile) {
  struct Case {
    std::string song;  // MIDI base name
    bool asC;
    std::string workFile;
  };
  for (const Case& c : {Case{"notes", true, "notes.h"}, Case{"temp", false, "temp.asm"}}) {
    // The previous turn destroyed its form, and the fixture's constructor fills only the first
    // one, so name and rows are set again.
    form = std::make_unique<Form1>(*host);
    form->midiBaseName = c.song;
    form->selectOption(c.asC ? form->opt_c : form->opt_asm);
    form->List3 = ChannelOf({{"_c4", 12}, {"pause", 3}});
    std::ofstream(work() / c.workFile, std::ios::binary) << "work file";
    form->CreateOutputData();
    // Ten characters are enough to tell the two formats apart; the tempo was not set on this form,
    // so the whole text is not compared.
    EXPECT_EQ(ReadFile(shown() / c.workFile).substr(0, 10), c.asC ? "//Tempo fo" : ";Tempo for");
    form.reset();
    EXPECT_EQ(ReadFile(work() / c.workFile), "work file") << c.workFile;
  }
  EXPECT_TRUE(host->messages.empty());
}

#ifndef _WIN32  // making links needs a privilege on Windows
// Links that someone else who may write in the work folder planted where
// Convert writes the source it shows: the folder "shown" itself, or the
// file in it. The source goes into a real folder of its own, and nothing is
// written where the links lead.
TEST_F(OutputTest, ShownSourceNeverGoesThroughAPlantedLink) {
  const fs::path victim = root() / "victim";
  fs::create_directories(victim);
  std::ofstream(victim / "Song.asm") << "precious";
  for (const bool folderLink : {true, false}) {
    SCOPED_TRACE(folderLink ? "shown" : "shown/Song.asm");
    // remove_all deletes a symlink itself and not the folder it leads to, so victim keeps its file
    // for the second turn.
    fs::remove_all(shown());
    if (folderLink) {
      fs::create_directory_symlink(victim, shown());
    } else {
      fs::create_directory(shown());
      fs::create_symlink(victim / "Song.asm", shown() / "Song.asm");
    }
    form->CreateOutputData();
    EXPECT_TRUE(host->messages.empty());
    EXPECT_FALSE(fs::is_symlink(shown()));
    EXPECT_EQ(ReadFile(shown() / "Song.asm"), kAsm);
    EXPECT_EQ(ReadFile(victim / "Song.asm"), "precious");
    // One entry means that no further file, finished or temporary, was made beside the precious
    // one.
    EXPECT_EQ(std::distance(fs::directory_iterator(victim), fs::directory_iterator()), 1);
  }
}
#endif

TEST_F(OutputTest, ConvertOutputFailures) {
  host->failStarts = true;
  form->CreateOutputData();
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].icon, Icon::Stop);
  EXPECT_NE(host->messages[0].text.find((shown() / "Song.asm").string()), std::string::npos);
  EXPECT_FALSE(fs::exists(shown() / "Song.asm")) << "nobody will read it";

  host->failStarts = false;
  host->messages.clear();
  // Without the work folder "shown" cannot be made either, so the write fails before the viewer's
  // turn. The message still names the full path.
  fs::remove_all(work());
  form->CreateOutputData();
  ASSERT_EQ(host->messages.size(), 1u);
  EXPECT_EQ(host->messages[0].icon, Icon::Stop);
  EXPECT_NE(host->messages[0].text.find((shown() / "Song.asm").string()), std::string::npos);
  // The host records a start even when it refuses it: the one entry is the failed attempt of the
  // first half.
  EXPECT_EQ(host->started.size(), 1u) << "no viewer for a file that was not written";
  EXPECT_FALSE(fs::exists(work())) << "only the folder of shown sources is made";
  expectProgressEnded();
}

TEST_F(OutputTest, SaveDialogFollowsTheDataType) {
  form->mnuSave_Click();
  form->selectOption(form->opt_c);
  form->mnuSave_Click();
  ASSERT_EQ(host->saveRequests.size(), 2u);
  for (const FileDialogRequest& request : host->saveRequests) {
    EXPECT_EQ(request.title, "Save data in file...");
    EXPECT_EQ(request.filter, "Assembly files (*.asm)|*.asm|Header files (*.h)|*.h|All files (*.*)|*.*");
    EXPECT_EQ(request.initialFolder, root().string());
  }
  // Filter indexes count from 1: assembly, at position 0 of kChannelFormats, gives 1 and C gives
  // 2. The default extension goes without its dot.
  EXPECT_EQ(host->saveRequests[0].filterIndex, 1);
  EXPECT_EQ(host->saveRequests[0].defaultExt, "asm");
  EXPECT_EQ(host->saveRequests[0].fileName, "Song.asm");
  EXPECT_EQ(host->saveRequests[1].filterIndex, 2);
  EXPECT_EQ(host->saveRequests[1].defaultExt, "h");
  EXPECT_EQ(host->saveRequests[1].fileName, "Song.h");
  EXPECT_TRUE(host->messages.empty()) << "cancel says nothing";
  EXPECT_TRUE(fs::is_empty(root() / "music"));
}

// The option on the form decides the format, not the extension typed in the dialog: "song.h"
// receives assembly and "song.asm" receives C.
TEST_F(OutputTest, SaveWritesTheChosenDataTypeWhateverTheName) {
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

// With no rows the heading, the label and the closing 255 are still written; an empty tempo leaves
// the space after the colon.
TEST_F(OutputTest, SaveOfAnEmptyChannel) {
  form->List3 = {};
  form->txttempo2.caption = "";
  const fs::path path = saveAs("empty.asm");
  form->mnuSave_Click();
  EXPECT_EQ(ReadFile(path), ";Tempo for this channel: \r\nchannel:\r\n\tdc.b\t255\r\n");
}

TEST_F(OutputTest, SaveLocksTheWindowWhileItWrites) {
  form->cmdconvert.enabled = false;  // as after an Open without a Convert
  form->mnuSave.enabled = true;
  std::vector<bool> seen;
  // Runs when the host processes events during the progress steps, which is when a user could
  // start another command.
  host->onYield = [&] {
    for (Control* command : WindowCommands(*form)) seen.push_back(command->enabled);
  };
  saveAs("locked.asm");
  form->mnuSave_Click();
  // Without a single yield the count below would be 0 and prove nothing.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 0);
  // The lock puts back the state it found instead of enabling everything: Convert was off before
  // the save and stays off.
  EXPECT_FALSE(form->cmdconvert.enabled);
  EXPECT_TRUE(form->mnuSave.enabled);
  EXPECT_TRUE(form->Frame3.enabled);
}

TEST_F(OutputTest, FailedSaveSaysSoAndLeavesNothing) {
  const fs::path inMissingFolder = saveAs("missing/song.asm");
  fs::create_directory(root() / "music" / "taken.asm");  // a folder where the file should go
  const fs::path onFolder = saveAs("taken.asm");
  for (const fs::path& path : {inMissingFolder, onFolder}) {
    host->messages.clear();
    form->mnuSave_Click();
    ASSERT_EQ(host->messages.size(), 1u);
    EXPECT_EQ(host->messages[0].icon, Icon::Stop);
    EXPECT_NE(host->messages[0].text.find(path.string()), std::string::npos);
    // A failed save must not leave its partial file beside the target.
    EXPECT_FALSE(fs::exists(path.string() + ".part"));
    expectProgressEnded();
    EXPECT_TRUE(form->mnu_file.enabled);
  }
  EXPECT_TRUE(fs::is_directory(onFolder));
}

}  // namespace
}  // namespace tonkari::testing
