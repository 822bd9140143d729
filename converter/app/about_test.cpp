/*
 * Drives the About box against a scripted host and checks its captions, its registry reading and
 * the start of the system information viewer. The fixture joins an in-memory registry, a temporary
 * folder and the box. A test puts registry values and, where needed, a viewer file in place, calls
 * a handler, then reads the programs and messages that the host recorded. Two parameterised suites
 * cover how stored values are read and the ways in which no viewer can be started.
 */
#include "app/about.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/form1.h"
#include "testing/scripted_host.h"
#include "tivar/run_tool.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

// The two keys and the message repeat text that about.cpp keeps in its unnamed namespace, so a
// change there has to be made here too.
const std::string kMsinfo = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const std::string kLocation = "SOFTWARE\\Microsoft\\Shared Tools Location";
const std::string kNotAvailable = "Les informations système ne sont pas disponibles actuellement";

// Member order matters: the box keeps a reference to the host, so the host is declared, and thus
// built, before it.
class AboutTest : public ::testing::Test {
 protected:
  // Puts an MSINFO32.EXE into the test folder and returns its path.
  std::string placeViewer() const {
    // The name has to be the one FindSysInfo appends to the folder from the registry.
    const fs::path viewer = folder_ / "MSINFO32.EXE";
    // The temporary stream closes at the end of the statement, so the file is on disk before its
    // path is returned. Its content is irrelevant: the box tests for a regular file.
    std::ofstream(viewer) << "viewer";
    return viewer.string();
  }

  void setString(const std::string& key, const std::string& name, const std::string& text) {
    host.memoryRegistry.setString(kHKeyLocalMachine, key, name, text);
  }

  const tivar::testing::TempFolder folder_;
  ScriptedHost host{fs::temp_directory_path().string()};
  frmAbout about{host};
};

TEST_F(AboutTest, LoadSetsCaptionTitleAndVersion) {
  about.Form_Load();
  EXPECT_EQ(about.caption, "À propos de Tonkari MIDI Converter");
  EXPECT_EQ(about.lblTitle.caption, "Tonkari MIDI Converter");
  // Form_Load joins three version numbers; comparing with kVersionText keeps that constant in step
  // with them.
  EXPECT_EQ(about.lblVersion.caption, "Version " + std::string(kVersionText));
  EXPECT_EQ(about.lblDescription.caption,
            "The Tonkari MIDI Converter convert MIDI file to data for programming in C or ASM. "
            "This version is compatible that Tonkari v2.0.");
  EXPECT_EQ(about.lblDisclaimer.caption, "Read the documentation for most details.");
  EXPECT_EQ(about.cmdSysInfo.caption, "&Infos système...");
  EXPECT_FALSE(about.unloaded());
  about.cmdOK_Click();
  EXPECT_TRUE(about.unloaded());
}

TEST_F(AboutTest, AboutCommandShowsTheBoxModally) {
  Form1 form(host);
  form.mnuAbout_Click();
  EXPECT_EQ(host.modalForms, std::vector<std::string>{"frmAbout"});
}

// One stored registry value with the result and the text expected from GetKeyValue.
struct KeyCase {
  const char* name;
  RegistryValue stored;
  bool read;
  std::string value;  // KeyVal afterwards, which starts as "before"
};

class GetKeyValueTest : public AboutTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(GetKeyValueTest, ReadsTheValueAsTheBoxSeesIt) {
  const KeyCase& c = GetParam();
  host.memoryRegistry.set(kHKeyLocalMachine, kMsinfo, "PATH", c.stored);
  // A start text other than empty tells a cleared KeyVal from one left untouched.
  std::string value = "before";
  EXPECT_EQ(about.GetKeyValue(kHKeyLocalMachine, kMsinfo, "PATH", value), c.read);
  EXPECT_EQ(value, c.value);
}

// 1023 characters plus the closing NUL make 1024 bytes, exactly the size GetKeyValue passes to the
// query. The next case up, with one more character, is refused.
const std::string kBytes1024(1023, 'x');

// The strings with an explicit length hold NUL bytes that a plain literal would cut off. In the
// last case, type 3 is neither of the two types handled: the read succeeds but KeyVal is not
// assigned.
INSTANTIATE_TEST_SUITE_P(
    Values, GetKeyValueTest,
    ::testing::Values(
        KeyCase{"StringWithClosingNul", {kRegString, std::string("C:\\msinfo32.exe\0", 16)}, true, "C:\\msinfo32.exe"},
        KeyCase{"StringWithoutNul", {kRegString, "abc"}, true, "abc"},
        KeyCase{"StringFillingTheBuffer", {kRegString, kBytes1024 + '\0'}, true, kBytes1024},
        KeyCase{"LongerThanTheBuffer", {kRegString, kBytes1024 + "y" + '\0'}, false, ""},
        KeyCase{"EmptyValue", {kRegString, ""}, false, ""},
        // 0x12345678 little-endian: every byte kept, read back in order.
        KeyCase{"Dword", {kRegDword, "\x78\x56\x34\x12"}, true, "305419896"},
        // 0x00000102: the last byte is 0 and dropped, each byte loses its
        // leading zero: "&h" "0" "1" "2" reads as 18.
        KeyCase{"DwordWithHighZeroBytes", {kRegDword, std::string("\x02\x01\x00\x00", 4)}, true, "18"},
        KeyCase{"OtherTypeKeepsTheText", {3, "\x01\x02"}, true, "before"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutTest, MissingKeyEmptiesTheValue) {
  std::string value = "before";
  EXPECT_FALSE(about.GetKeyValue(kHKeyLocalMachine, kMsinfo, "PATH", value));
  EXPECT_EQ(value, "");
}

// Both places are filled, and the first wins. Its path is passed on without a check that the file
// exists, with the space left inside the program name.
TEST_F(AboutTest, SysInfoStartsThePathOfTheFirstPlaceAsOneProgram) {
  setString(kMsinfo, "PATH", "C:\\Program Files\\msinfo32.exe");
  setString(kLocation, "MSINFO", folder_.path().string());
  placeViewer();
  about.cmdSysInfo_Click();
  EXPECT_EQ(host.started, std::vector<std::string>{"C:\\Program Files\\msinfo32.exe"});
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(about.unloaded());
}

TEST_F(AboutTest, SysInfoFallsBackToTheViewerInTheSecondPlace) {
  // A first-place value too long for the buffer counts as missing.
  setString(kMsinfo, "PATH", std::string(2000, 'p'));
  // 2000 characters exceed the 1024-byte buffer, so GetKeyValue returns false and FindSysInfo goes
  // on to this key.
  setString(kLocation, "MSINFO", folder_.path().string());
  const std::string viewer = placeViewer();
  about.StartSysInfo();
  EXPECT_EQ(host.started, std::vector<std::string>{viewer});
  EXPECT_TRUE(host.messages.empty());
}

// Which registry values and files exist, and whether the host refuses to start a program.
struct UnavailableCase {
  const char* name;
  bool firstPlace, secondPlace, viewerFile, startFails;
};

class SysInfoUnavailableTest : public AboutTest, public ::testing::WithParamInterface<UnavailableCase> {};

TEST_P(SysInfoUnavailableTest, ShowsTheMessageWithoutIconAndStaysOpen) {
  const UnavailableCase& c = GetParam();
  if (c.firstPlace) setString(kMsinfo, "PATH", "/nowhere/msinfo32");
  if (c.secondPlace) setString(kLocation, "MSINFO", folder_.path().string());
  if (c.viewerFile) placeViewer();
  host.failStarts = c.startFails;
  about.cmdSysInfo_Click();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, kNotAvailable);
  EXPECT_EQ(host.messages[0].icon, Icon::None);
  EXPECT_EQ(host.messages[0].title, "Tonkari MIDI Converter");
  // The host records a refused start too, so the count tells "found but not started" from "nothing
  // found".
  EXPECT_EQ(host.started.size(), c.startFails ? 1u : 0u);
  EXPECT_FALSE(about.unloaded());
}

// Without the viewer file the second place yields an empty command and no start is tried. A failed
// start goes straight to the message, as StartSysInfo asks for one command and does not look
// further.
INSTANTIATE_TEST_SUITE_P(Cases, SysInfoUnavailableTest,
                         ::testing::Values(UnavailableCase{"NoRegistryEntries", false, false, false, false},
                                           UnavailableCase{"SecondPlaceWithoutViewerFile", false, true, false, false},
                                           UnavailableCase{"FirstPlaceCannotStart", true, false, false, true},
                                           UnavailableCase{"SecondPlaceCannotStart", false, true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tonkari
