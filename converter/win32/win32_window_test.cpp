// The real main window under wine: its initial state, Open of a real MIDI
// file through midinote, moving tracks, Convert, the roll, the preview,
// warnings, DPI, dropping a file, Quit and closing.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "dpi.h"
#include "host/windows_preferences.h"
#include "engine/roll.h"
#include "platform/text.h"
#include "roll_view.h"
#include "test_window.h"
#include "tivar/run_tool.h"
#include "window_text.h"

namespace tonkari::win32 {
namespace {

namespace fs = std::filesystem;

const std::string kMidiFolder = TONKARI_MIDI_DIR;
const std::string kTwoTracks = kMidiFolder + "/test-2-tracks-type-1.mid";
const std::string kScale = kMidiFolder + "/test-c-major-scale.mid";
// A colour of the rolls' palette as the window paints it.
COLORREF Painted(Ink ink, uint32_t track = 0) {
  const Rgb rgb = ColourOf(ink, track);
  return RGB(rgb.red, rgb.green, rgb.blue);
}

// A program folder of its own with the MIDI-to-text tool in its work folder.
class ProgramFolder {
 public:
  ProgramFolder() {
    fs::create_directories(folder_ / "bin");
    fs::copy_file(Utf8Path(MIDINOTE_PATH), folder_ / "bin" / "midinote.exe");
  }
  std::string text() const { return folder_.path().string(); }

 private:
  const tivar::testing::TempFolder folder_;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { t_ = std::make_unique<TestWindow>(folder_.text()); }
  void TearDown() override {
    t_.reset();
    FixDpi(0);
    PumpMessages();
  }

  HWND at(int id) const { return t_->window.control(id); }
  std::string text(int id) const { return WindowText(at(id)); }
  bool enabled(int id) const { return IsWindowEnabled(at(id)) != FALSE; }
  // Shown, as far as the window goes (the tests do not show the window itself).
  bool shown(int id) const { return hasStyle(id, WS_VISIBLE); }
  bool checked(int id) const { return SendMessageW(at(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  bool hasStyle(int id, LONG_PTR style) const { return (GetWindowLongPtrW(at(id), GWL_STYLE) & style) == style; }
  bool menuEnabled(UINT item, UINT by) const {
    return !(GetMenuState(GetMenu(t_->window.window()), item, by) & (MF_GRAYED | MF_DISABLED));
  }
  // Pixels of the roll as it paints now in this colour.
  int rollPixels(COLORREF colour) const {
    RECT client{};
    GetClientRect(at(kRoll), &client);
    const Picture picture =
        PaintedPicture(SIZE{client.right, client.bottom}, [this](HDC dc) { t_->window.roll().paint(dc); });
    int count = 0;
    for (COLORREF pixel : picture.pixels) count += pixel == colour;
    return count;
  }

  ProgramFolder folder_;
  std::unique_ptr<TestWindow> t_;
};

TEST_F(WindowTest, OpensWithOnlyFileAboutTheOptionsAndThePlayerButtonUsable) {
  EXPECT_EQ(WindowText(t_->window.window()), "Tonkari MIDI Converter v3.2");
  EXPECT_TRUE(menuEnabled(0, MF_BYPOSITION));
  EXPECT_TRUE(menuEnabled(kMnuOpen, MF_BYCOMMAND));
  EXPECT_TRUE(menuEnabled(kMnuQuit, MF_BYCOMMAND));
  EXPECT_FALSE(menuEnabled(kMnuSave, MF_BYCOMMAND));
  EXPECT_TRUE(menuEnabled(kMnuAbout, MF_BYCOMMAND));
  for (int usable : {kOpt1, kOpt4, kOptAsm, kOptC, kCmdplayer}) EXPECT_TRUE(enabled(usable)) << usable;
  for (int off : {kCmdAdd, kCmddel, kCmdconvert, kTxtduree, kTxtoct, kTxtfrom, kTxtto, kCmdplay, kCmdplayoriginal,
                  kCmdstop}) {
    EXPECT_FALSE(enabled(off)) << off;
  }
  const std::map<int, std::string> texts = {{kTxttempo1, "0"}, {kTxttempo2, "0"}, {kTxtduree, "3.0"},
                                            {kTxtoct, "2"},    {kTxtlose, "0"},   {kTxtsize, "0 octet"},
                                            {kTxtfrom, ""},    {kTxtto, ""}};
  for (const auto& [id, shown] : texts) EXPECT_EQ(text(id), shown) << id;
  EXPECT_TRUE(checked(kOpt1) && !checked(kOpt2));
  EXPECT_TRUE(checked(kOptAsm) && !checked(kOptC));
  // Read-only fields are no stop of the Tab key; the adjustments are.
  for (int readOnly : {kTxttempo1, kTxttempo2, kTxtsize}) {
    EXPECT_TRUE(hasStyle(readOnly, ES_READONLY)) << readOnly;
    EXPECT_FALSE(hasStyle(readOnly, WS_TABSTOP)) << readOnly;
  }
  for (int field : {kTxtduree, kTxtoct, kTxtfrom, kTxtto}) {
    EXPECT_TRUE(hasStyle(field, WS_TABSTOP) && !hasStyle(field, ES_READONLY));
  }
  EXPECT_TRUE(hasStyle(kTxtduree, ES_RIGHT));
  EXPECT_TRUE(hasStyle(kTxtsize, ES_CENTER));
  EXPECT_TRUE(hasStyle(kLsttracks, LBS_EXTENDEDSEL));
  EXPECT_FALSE(shown(kLblprogress) || shown(kProgressBar));
  EXPECT_FALSE(enabled(kTxtarpeggio));  // until the Arpeggio mode is chosen
  EXPECT_EQ(text(kTxtarpeggio), "20");
  EXPECT_EQ(text(kTxtrepeats), "Repeated notes merged: 0");
  for (int help : {kTxtduree, kTxtoct, kTxtfrom, kTxtto, kTxttempo2, kTxtarpeggio, kChkseparate}) {
    EXPECT_FALSE(t_->window.tipOf(at(help)).empty()) << help;
  }
  for (int help = kOpt1; help <= kLastModeOption; ++help) {
    EXPECT_FALSE(t_->window.tipOf(at(help)).empty()) << help;
  }
}

TEST_F(WindowTest, TabGoesThroughTheControlsTheUserCanChange) {
  t_->open(kTwoTracks);
  // Disabled buttons and fields (Convert before tracks are chosen, the
  // arpeggio time outside its mode), read-only fields and labels are passed;
  // one stop per group of options; after the roll the first list again.
  const std::vector<int> expected = {kLsttracks, kCmdAdd, kLsttracks2, kOpt1,       kTxtduree,  kTxtoct,
                                     kTxtfrom,   kTxtto, kChkseparate, kOptAsm,    kCmdfit,    kCmdplayer,
                                     kCmdzoomout, kCmdzoomin, kRoll,   kLsttracks};
  std::vector<int> order;
  HWND at = this->at(kLsttracks);
  for (size_t i = 0; i < expected.size(); ++i, at = GetNextDlgTabItem(t_->window.window(), at, FALSE)) {
    order.push_back(GetDlgCtrlID(at));
  }
  EXPECT_EQ(order, expected);
}

TEST_F(WindowTest, EditsAndOptionsReachTheModel) {
  t_->press(kOptC);
  t_->press(kOpt3);
  EXPECT_TRUE(t_->form.opt_c.checked && !t_->form.opt_asm.checked);
  EXPECT_TRUE(t_->form.opt3.checked && !t_->form.opt1.checked);
  // The added modes: the Arpeggio mode's time is usable only with it.
  t_->press(kLastModeOption);
  EXPECT_TRUE(t_->form.modeOptions.back().checked && enabled(kTxtarpeggio));
  t_->press(kOpt1);
  EXPECT_FALSE(enabled(kTxtarpeggio));
  t_->form.Frame1.enabled = true;
  t_->window.refresh();
  SendMessageW(at(kTxtduree), EM_SETSEL, 0, -1);
  Type(at(kTxtduree), L"1.5");
  EXPECT_EQ(t_->form.txtduree.caption, "1.5");
  Type(at(kTxtfrom), L"12.5");
  Type(at(kTxtto), L"30");
  EXPECT_EQ(t_->form.txtfrom.caption, "12.5");
  EXPECT_EQ(t_->form.txtto.caption, "30");
  t_->press(kChkseparate);
  EXPECT_TRUE(t_->form.chkseparate.checked && checked(kChkseparate));
  t_->press(kChkseparate);
  EXPECT_FALSE(t_->form.chkseparate.checked || checked(kChkseparate));
}

TEST_F(WindowTest, OpensMovesAndConvertsARealFile) {
  t_->open(kTwoTracks);
  EXPECT_TRUE(t_->host.messages.empty());
  EXPECT_EQ(WindowText(t_->window.window()), "Tonkari MIDI Converter (test-2-tracks-type-1)");
  EXPECT_EQ(t_->entries(kLsttracks), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(enabled(kCmdAdd) && enabled(kTxtduree));
  EXPECT_FALSE(enabled(kCmddel) || enabled(kCmdconvert));
  // The melody track (2) comes selected.
  EXPECT_GT(SendMessageW(at(kLsttracks), LB_GETSEL, 1, 0), 0);
  EXPECT_EQ(SendMessageW(at(kLsttracks), LB_GETSEL, 0, 0), 0);

  // Track 2 by ">", track 1 by a double click: both in sorted order.
  t_->clickEntry(kLsttracks, 1);
  t_->press(kCmdAdd);
  EXPECT_EQ(t_->entries(kLsttracks2), (std::vector<std::string>{"2"}));
  EXPECT_TRUE(enabled(kCmddel) && enabled(kCmdconvert));
  t_->clickEntry(kLsttracks, 0, true);
  EXPECT_TRUE(t_->entries(kLsttracks).empty());
  EXPECT_EQ(t_->entries(kLsttracks2), (std::vector<std::string>{"1", "2"}));
  EXPECT_FALSE(enabled(kCmdAdd));

  // Convert. With every yield processed, the window shows the model's
  // progress at each of them, with the commands locked meanwhile.
  t_->host.yieldInterval = std::chrono::milliseconds(0);
  int progressShown = 0;
  t_->host.onYield = [&] {
    const ProgressBar& bar = t_->form.progressBar;
    EXPECT_EQ(shown(kProgressBar), bar.visible);
    EXPECT_EQ(shown(kLblprogress), t_->form.lblprogress.visible);
    // The progress stands in the place of Convert and the player button.
    const bool busy = bar.visible || t_->form.lblprogress.visible;
    EXPECT_EQ(shown(kCmdconvert) || shown(kCmdplayer), !busy);
    if (bar.visible) {
      EXPECT_EQ(SendMessageW(at(kProgressBar), PBM_GETPOS, 0, 0), bar.value);
      EXPECT_EQ(text(kLblprogress), t_->form.lblprogress.caption);
      ++progressShown;
    }
    EXPECT_FALSE(enabled(kCmdconvert) || enabled(kLsttracks) || enabled(kTxtduree) || enabled(kCmdplay));
    EXPECT_FALSE(menuEnabled(0, MF_BYPOSITION) || menuEnabled(kMnuAbout, MF_BYCOMMAND));
  };
  t_->press(kCmdconvert);
  t_->host.onYield = nullptr;
  EXPECT_GT(progressShown, 0);
  EXPECT_TRUE(t_->host.messages.empty());
  EXPECT_EQ(text(kTxttempo1), "120");
  EXPECT_EQ(text(kTxttempo2), "120");
  EXPECT_EQ(text(kTxtlose), t_->form.txtlose.caption);
  EXPECT_NE(t_->form.txtheard.caption, "0 of 0");
  EXPECT_EQ(text(kTxtheard), t_->form.txtheard.caption);
  ASSERT_FALSE(t_->form.List3.empty());
  EXPECT_EQ(text(kTxtsize), std::to_string(2 * t_->form.List3.size() + 1) + " octets");
  EXPECT_FALSE(shown(kProgressBar) || shown(kLblprogress));
  EXPECT_TRUE(shown(kCmdconvert) && shown(kCmdplayer));
  EXPECT_TRUE(menuEnabled(kMnuSave, MF_BYCOMMAND) && enabled(kCmdconvert) && enabled(kTxtduree));
  ASSERT_EQ(t_->host.started.size(), size_t(1));
  EXPECT_EQ(t_->host.started[0].rfind("notepad.exe ", 0), 0u) << t_->host.started[0];
  EXPECT_NE(t_->host.started[0].find("test-2-tracks-type-1.asm"), std::string::npos) << t_->host.started[0];
  EXPECT_FALSE(shown(kLbllimit) || shown(kLblfit));

  // Names beyond the player's octaves: the warning stands in the window,
  // with the advice; Fit takes it away and says what it chose.
  SendMessageW(at(kTxtoct), EM_SETSEL, 0, -1);
  Type(at(kTxtoct), L"8");
  t_->press(kCmdconvert);
  EXPECT_TRUE(shown(kLbllimit));
  EXPECT_NE(text(kLbllimit).find("Press Fit to choose settings that fit."), std::string::npos) << text(kLbllimit);
  t_->press(kCmdfit);
  EXPECT_FALSE(shown(kLbllimit));
  EXPECT_TRUE(shown(kLblfit));
  EXPECT_EQ(text(kLblfit), t_->form.lblfit.caption);
  EXPECT_EQ(text(kLblfit).rfind("Fit: ", 0), 0u) << text(kLblfit);
}

TEST_F(WindowTest, TheListsShowTheDetailsAndTheRollTheChannel) {
  t_->open(kScale);
  // The entry stays the track number; its details stand beside it.
  EXPECT_EQ(t_->entries(kLsttracks), std::vector<std::string>{"1"});
  EXPECT_NE(t_->window.trackList(kLsttracks).details(0).find("8 notes, c4"), std::string::npos)
      << t_->window.trackList(kLsttracks).details(0);
  t_->chooseAllTracks();
  EXPECT_NE(t_->window.trackList(kLsttracks2).details(0).find("8 notes, c4"), std::string::npos);
  // Before Convert the roll holds the chosen notes alone.
  EXPECT_EQ(t_->form.roll.notes.size(), size_t(8));
  EXPECT_GT(rollPixels(Painted(Ink::Channel)), 0);  // the legend's swatch alone
  const int swatch = rollPixels(Painted(Ink::Channel));
  EXPECT_GT(rollPixels(Painted(Ink::Track, 0)), 0);
  t_->press(kCmdconvert);
  EXPECT_FALSE(t_->form.roll.channel.runs.empty());
  EXPECT_GT(rollPixels(Painted(Ink::Channel)), swatch);
  // The zoom buttons change the roll's scale.
  const double zoom = t_->window.roll().pixelsPerSecond();
  t_->press(kCmdzoomin);
  EXPECT_GT(t_->window.roll().pixelsPerSecond(), zoom);
  t_->press(kCmdzoomout);
  t_->press(kCmdzoomout);
  EXPECT_LT(t_->window.roll().pixelsPerSecond(), zoom);
}

TEST_F(WindowTest, ChangedSettingsShowAHintUntilTheNextConvert) {
  t_->open(kScale);
  t_->chooseAllTracks();
  t_->press(kCmdconvert);
  EXPECT_FALSE(shown(kLblsettings));
  EXPECT_EQ(t_->form.roll.notes.at(0).pitch, 84);  // c4 with 2 octaves added
  SendMessageW(at(kTxtoct), EM_SETSEL, 0, -1);
  Type(at(kTxtoct), L"4");
  EXPECT_TRUE(shown(kLblsettings));
  EXPECT_EQ(text(kLblsettings), "Settings changed: press Convert to update");
  EXPECT_EQ(t_->form.roll.notes.at(0).pitch, 84);  // still what was converted
  t_->press(kCmdconvert);
  EXPECT_FALSE(shown(kLblsettings));
  EXPECT_EQ(t_->form.roll.notes.at(0).pitch, 108);
}

TEST_F(WindowTest, PlayAndStopFollowThePreview) {
  t_->open(kScale);
  t_->chooseAllTracks();
  EXPECT_FALSE(enabled(kCmdplay));
  EXPECT_TRUE(enabled(kCmdplayoriginal));
  t_->press(kCmdconvert);
  EXPECT_TRUE(enabled(kCmdplay) && !enabled(kCmdstop));

  // Zoomed in so far that the playback position after 1 s lies beyond the
  // view: the roll scrolls to it at the playback timer's next tick.
  for (int i = 0; i < 8; ++i) t_->press(kCmdzoomin);
  ASSERT_EQ(t_->window.roll().scrolled(), 0);
  t_->press(kCmdplay);
  SilentAudioOutput& audio = *t_->silent();
  EXPECT_TRUE(audio.playing() && enabled(kCmdstop));
  audio.advance(1000);
  SendMessageW(t_->window.window(), WM_TIMER, 1, 0);
  EXPECT_GT(t_->window.roll().scrolled(), 0);
  // The channel lasts as long as its steps at 360 / tempo ms.
  EXPECT_NEAR(audio.playedSeconds() * 1000, t_->form.roll.channel.end, 1);
  t_->press(kCmdstop);
  EXPECT_FALSE(audio.playing() || enabled(kCmdstop));

  t_->press(kCmdplayoriginal);
  EXPECT_TRUE(audio.playing());
  audio.end();
  // The playback timer finds the end and the window shows it.
  for (int tick = 0; tick < 100 && enabled(kCmdstop); ++tick) {
    Sleep(20);
    PumpMessages();
  }
  EXPECT_FALSE(enabled(kCmdstop));
  EXPECT_TRUE(t_->host.messages.empty());
}

TEST_F(WindowTest, AClickOnTheRollChoosesWherePlayStarts) {
  t_->open(kScale);
  t_->chooseAllTracks();
  t_->press(kCmdconvert);
  EXPECT_EQ(rollPixels(Painted(Ink::Position)), 0);
  RECT client{};
  GetClientRect(at(kRoll), &client);
  const LPARAM middle = MAKELPARAM(client.right / 8, client.bottom / 2);  // about 1 s in
  SendMessageW(at(kRoll), WM_LBUTTONDOWN, MK_LBUTTON, middle);
  SendMessageW(at(kRoll), WM_LBUTTONUP, 0, middle);
  // The position line stands where the click was, and Play starts there.
  EXPECT_GT(rollPixels(Painted(Ink::Position)), client.bottom / 3);
  t_->press(kCmdplay);
  SilentAudioOutput& audio = *t_->silent();
  ASSERT_TRUE(audio.playing());
  EXPECT_GT(audio.from(), 0);
  audio.end();
  SendMessageW(t_->window.window(), WM_TIMER, 1, 0);
  EXPECT_FALSE(enabled(kCmdstop));
  EXPECT_GT(rollPixels(Painted(Ink::Position)), client.bottom / 3);  // back where Play starts
}

// Presses Play on a window whose roll holds a short channel.
void PlayAShortChannel(TestWindow& t) {
  Channel channel;
  channel.add("_a4", 10);
  t.form.roll.channel = RunsOfChannel(channel, 3);
  t.window.refresh();
  t.press(kCmdplay);
}

constexpr char kNoOutput[] = "No audio output was found: the preview cannot be played.";

TEST(WindowAudio, WithoutAnOutputPlaySaysSo) {
  ProgramFolder folder;
  TestWindow t(folder.text(), std::make_unique<AbsentAudioOutput>());
  PlayAShortChannel(t);
  ASSERT_EQ(t.host.messages.size(), size_t(1));
  EXPECT_EQ(t.host.messages[0].text, kNoOutput);
  EXPECT_EQ(t.host.messages[0].icon, Icon::Exclamation);
  EXPECT_FALSE(IsWindowEnabled(t.window.control(kCmdstop)));
}

TEST(WindowAudio, TheSystemsOutputPlaysOrSaysWhyNot) {
  ProgramFolder folder;
  TestWindow t(folder.text(), MakeSystemAudioOutput());
  PlayAShortChannel(t);
  if (IsWindowEnabled(t.window.control(kCmdstop))) {
    EXPECT_TRUE(t.host.messages.empty());
    t.press(kCmdstop);
    EXPECT_FALSE(IsWindowEnabled(t.window.control(kCmdstop)));
    return;
  }
  ASSERT_EQ(t.host.messages.size(), size_t(1));
  EXPECT_EQ(t.host.messages[0].text, kNoOutput);
}

TEST_F(WindowTest, AWarningShowsInItsColoursAndAsTheTooltip) {
  HDC dc = CreateCompatibleDC(nullptr);
  const auto background = [&] {
    SendMessageW(t_->window.window(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(at(kTxtsize)));
    return GetBkColor(dc);
  };
  const COLORREF usual = background();
  t_->form.txtsize.warning = "too large";
  t_->form.notifyChanged();
  EXPECT_EQ(t_->window.tipOf(at(kTxtsize)), "too large");
  EXPECT_EQ(background(), RGB(0xff, 0xf3, 0xcd));
  t_->form.txtsize.warning.clear();
  t_->form.notifyChanged();
  EXPECT_EQ(t_->window.tipOf(at(kTxtsize)), t_->form.txtsize.help);
  EXPECT_EQ(background(), usual);
  // A field with help shows it again once its warning is gone.
  t_->form.txtoct.warning = "no such octave";
  t_->form.notifyChanged();
  EXPECT_EQ(t_->window.tipOf(at(kTxtoct)), "no such octave");
  t_->form.txtoct.warning.clear();
  t_->form.notifyChanged();
  EXPECT_EQ(t_->window.tipOf(at(kTxtoct)), t_->form.txtoct.help);
  DeleteDC(dc);
}

// A song cut short opens with a line in view, in the warning colours, that
// says what midinote found wrong, the whole of it in the tooltip; a sound
// song's Open takes the line away. Every figure's tooltip says what it counts.
TEST_F(WindowTest, ADamagedSongShowsWhatIsWrongInViewAndFiguresExplainThemselves) {
  std::ifstream whole(Utf8Path(kMidiFolder + "/music21-k525MIDIMvt1.mid"), std::ios::binary);
  std::string bytes(5000, '\0');
  whole.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const fs::path cut = Utf8Path(folder_.text()) / "cut.mid";
  std::ofstream(cut, std::ios::binary) << bytes;
  t_->open(cut.string());
  EXPECT_TRUE(t_->host.messages.empty());
  EXPECT_TRUE(shown(kLblwarnings));
  EXPECT_EQ(text(kLblwarnings).rfind("This file is damaged: ", 0), 0u) << text(kLblwarnings);
  EXPECT_FALSE(t_->form.lblwarnings.warning.empty());
  EXPECT_EQ(t_->window.tipOf(at(kLblwarnings)), t_->form.lblwarnings.warning);
  t_->open(kScale);
  EXPECT_FALSE(shown(kLblwarnings));

  const std::pair<int, const Control*> figures[] = {{kTxttempo1, &t_->form.txttempo1},
                                                    {kTxttempo2, &t_->form.txttempo2},
                                                    {kTxtlose, &t_->form.txtlose},
                                                    {kTxtheard, &t_->form.txtheard},
                                                    {kTxtrepeats, &t_->form.txtrepeats},
                                                    {kTxtsize, &t_->form.txtsize}};
  for (const auto& [id, control] : figures) {
    EXPECT_FALSE(control->help.empty()) << id;
    EXPECT_EQ(t_->window.tipOf(at(id)), control->help) << id;
  }
}

TEST_F(WindowTest, TwiceTheDpiLaysOutTwiceAsLarge) {
  const auto placed = [this](UINT dpi) {
    FixDpi(dpi);
    t_->window.applyDpi();
    t_->window.resizeClient(Scale(820, dpi), Scale(800, dpi));
    std::map<int, RECT> boxes;
    for (int id = kFrame4; id <= kLastControl; ++id) {
      RECT box{};
      GetWindowRect(at(id), &box);
      MapWindowPoints(nullptr, t_->window.window(), reinterpret_cast<POINT*>(&box), 2);
      boxes[id] = box;
    }
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(at(kCmdconvert), WM_GETFONT, 0, 0)), sizeof(font), &font);
    return std::make_pair(boxes, font.lfHeight);
  };
  const auto [single, singleFont] = placed(96);
  const auto [twice, twiceFont] = placed(192);
  for (const auto& [id, box] : single) {
    const RECT& large = twice.at(id);
    EXPECT_NEAR(large.left, 2 * box.left, 2) << id;
    EXPECT_NEAR(large.top, 2 * box.top, 2) << id;
    EXPECT_NEAR(large.right, 2 * box.right, 2) << id;
    EXPECT_NEAR(large.bottom, 2 * box.bottom, 2) << id;
  }
  EXPECT_NEAR(twiceFont, 2 * singleFont, 1);
}

// Texts about as wide as the window's font makes them.
LayoutTexts SomeTexts() {
  LayoutTexts texts;
  texts.tempo1Label = 100, texts.tempo2Label = 80, texts.dureeLabel = 110, texts.octLabel = 70;
  texts.fromLabel = 50, texts.toLabel = 40, texts.loseLabel = 160, texts.heardLabel = 70, texts.repeats = 170;
  texts.loseFigure = 40, texts.heardFigure = 100;
  texts.arpeggioLabel = 80, texts.separateBox = 140;
  texts.modeOptions = {70, 100, 60, 60, 75, 75, 60};
  texts.dataTypeLabel = 65, texts.sizeLabel = 60, texts.playerButton = 150;
  texts.formatOptions = {35, 15};
  texts.settingsHint = 230;
  texts.trackRow = 16;
  return texts;
}

TEST(MainWindowLayout, TheFileWarningsTakeALineUnderTheListsOnlyWhileShown) {
  LayoutTexts texts = SomeTexts();
  texts.fileWarnings = true;
  const auto boxes = LayOutMainWindow(kOpeningWidth, kOpeningHeight, texts);
  const Box list = boxes.at(kLsttracks), warnings = boxes.at(kLblwarnings), frame = boxes.at(kFrame4);
  EXPECT_DOUBLE_EQ(warnings.y + warnings.height, frame.y + frame.height - 10);
  EXPECT_DOUBLE_EQ(list.y + list.height + 4, warnings.y);
  // The lists keep their wanted rows when the window has room.
  texts.fileWarnings = false;
  EXPECT_DOUBLE_EQ(LayOutMainWindow(kOpeningWidth, kOpeningHeight, texts).at(kLsttracks).height, list.height);
}

TEST(MainWindowLayout, TheLinesOfFitAndOfTheLimitsTakeRoomFromTheRollOnlyWhileShown) {
  LayoutTexts texts = SomeTexts();
  const auto hidden = LayOutMainWindow(kOpeningWidth, kOpeningHeight, texts);
  texts.fitLine = texts.limitLines = true;
  const auto shown = LayOutMainWindow(kOpeningWidth, kOpeningHeight, texts);
  EXPECT_EQ(hidden.at(kLblfit).height, 0);
  EXPECT_EQ(hidden.at(kLbllimit).height, 0);
  const Box fit = shown.at(kLblfit), limit = shown.at(kLbllimit), roll = shown.at(kRoll);
  EXPECT_GT(fit.height, 0);
  EXPECT_GE(limit.height, 3 * fit.height);  // the warnings and the advice
  EXPECT_LE(fit.y + fit.height, limit.y);
  EXPECT_LE(limit.y + limit.height, shown.at(kCmdplay).y);
  EXPECT_DOUBLE_EQ(roll.y + roll.height, hidden.at(kRoll).y + hidden.at(kRoll).height);
  EXPECT_DOUBLE_EQ(shown.at(kLsttracks).height, hidden.at(kLsttracks).height);
}

TEST(MainWindowLayout, TheRollGivesWayFirstThenTheTrackLists) {
  const LayoutTexts texts = SomeTexts();
  const auto box = [&](double width, double client, int id) { return LayOutMainWindow(width, client, texts).at(id); };
  const double least = LeastHeight();
  for (double width : {kLeastWidth, kOpeningWidth}) {
    double tracks = 0, roll = 0;
    for (double client = kOpeningHeight; client >= least; client -= 10) {
      SCOPED_TRACE(testing::Message() << width << " x " << client);
      // Everything in view.
      for (const auto& [id, at] : LayOutMainWindow(width, client, texts)) {
        EXPECT_LE(at.y + at.height, client + 1e-9) << id;
        EXPECT_LE(at.x + at.width, width + 1e-9) << id;
      }
      // The lists fill their frame down to its padding.
      const Box list = box(width, client, kLsttracks), frame = box(width, client, kFrame4);
      EXPECT_DOUBLE_EQ(list.y + list.height, frame.y + frame.height - 10);
      // They give way only once the roll is at its least.
      const double rollNow = box(width, client, kRoll).height;
      if (tracks && frame.height < tracks) {
        EXPECT_DOUBLE_EQ(rollNow, kRollLeastHeight);
      } else if (roll) {
        EXPECT_LT(rollNow, roll);
      }
      tracks = frame.height;
      roll = rollNow;
    }
    EXPECT_DOUBLE_EQ(box(width, least, kRoll).height, kRollLeastHeight);
    EXPECT_LT(box(width, least, kFrame4).height, box(width, kOpeningHeight, kFrame4).height);
  }
}

TEST_F(WindowTest, TheLeastSizeFitsTheScreen) {
  const auto least = [this](UINT dpi) {
    FixDpi(dpi);
    MINMAXINFO limits{};
    SendMessageW(t_->window.window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    return limits.ptMinTrackSize;
  };
  // The whole layout at its least fits 1366 x 768 at 125 %, 1920 x 1080 at
  // 150 % and 1600 x 1200 at 200 %, each less a taskbar of 40 pixels.
  struct Screen {
    UINT dpi;
    LONG width, height;
  };
  for (const Screen& screen : {Screen{120, 1366, 768}, Screen{144, 1920, 1080}, Screen{192, 1600, 1200}}) {
    FixDpi(screen.dpi);
    const RECT window =
        FrameAround(t_->window.window(), SIZE{Scale(kLeastWidth, screen.dpi), Scale(LeastHeight(), screen.dpi)}, true);
    EXPECT_LE(window.right - window.left, screen.width) << screen.dpi;
    EXPECT_LE(window.bottom - window.top, screen.height - 40) << screen.dpi;
  }
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(t_->window.window(), MONITOR_DEFAULTTOPRIMARY), &monitor);
  const LONG workHeight = monitor.rcWork.bottom - monitor.rcWork.top;
  const RECT single = FrameAround(t_->window.window(), SIZE{Scale(kLeastWidth, 96), Scale(LeastHeight(), 96)}, true);
  EXPECT_EQ(least(96).y, single.bottom - single.top);
  // At 300 % the whole layout is taller than this screen: the least size is the screen's.
  ASSERT_GT(Scale(LeastHeight(), 288), workHeight);
  EXPECT_EQ(least(288).y, workHeight);
  EXPECT_LE(least(288).x, monitor.rcWork.right - monitor.rcWork.left);
}

TEST_F(WindowTest, TheTrackListsShowSixteenRowsOnALaptopScreen) {
  // 1366 x 768 at 100 % less a taskbar of 40 pixels, the window's frame and menu bar.
  FixDpi(96);
  t_->window.applyDpi();
  const RECT frame = FrameAround(t_->window.window(), SIZE{0, 0}, true);
  t_->window.resizeClient(1366 - (frame.right - frame.left), 728 - (frame.bottom - frame.top));
  for (int id : {kLsttracks, kLsttracks2}) {
    RECT list{};
    GetClientRect(at(id), &list);
    const auto row = static_cast<LONG>(SendMessageW(at(id), LB_GETITEMHEIGHT, 0, 0));
    ASSERT_GT(row, 0);
    EXPECT_GE(list.bottom / row, Form1::kTrackListRows) << id << ": " << list.bottom << " / " << row;
  }
  RECT roll{};
  GetWindowRect(at(kRoll), &roll);
  EXPECT_GE(roll.bottom - roll.top, kRollLeastHeight - 1);
}

// A file dropped from the desktop, as the shell hands it over.
HGLOBAL DroppedFile(const std::wstring& path) {
  const size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), path.c_str(), path.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return memory;
}

TEST_F(WindowTest, CtrlOOpensAndCtrlSSavesOnlyWhenSaveCanBeChosen) {
  t_->host.openAnswers.push_back(FileChoice{kScale, "test-c-major-scale.mid"});
  t_->pressWithControl(kOpt1, 'O');
  EXPECT_EQ(t_->entries(kLsttracks), std::vector<std::string>{"1"});
  // Save is not on before a conversion: the save dialog's answer stays unused.
  t_->host.saveAnswers.push_back(std::nullopt);
  t_->pressWithControl(kOpt1, 'S');
  EXPECT_EQ(t_->host.saveAnswers.size(), size_t(1));
  t_->chooseAllTracks();
  t_->press(kCmdconvert);
  t_->pressWithControl(kCmdconvert, 'S');
  EXPECT_TRUE(t_->host.saveAnswers.empty());
}

TEST_F(WindowTest, ADroppedFileOpens) {
  SendMessageW(t_->window.window(), WM_DROPFILES, reinterpret_cast<WPARAM>(DroppedFile(Utf16(kTwoTracks))), 0);
  // No answer is queued: a dialog would have cancelled the Open.
  EXPECT_EQ(t_->entries(kLsttracks), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(WindowText(t_->window.window()), "Tonkari MIDI Converter (test-2-tracks-type-1)");
}

TEST_F(WindowTest, AFileNamedAtStartOpensOnceTheLoopRuns) {
  t_->window.openAtStart(kScale);
  EXPECT_TRUE(t_->entries(kLsttracks).empty());
  PumpMessages();
  EXPECT_EQ(t_->entries(kLsttracks), std::vector<std::string>{"1"});
}

// The registry keeps the window's size and place and the files it opened;
// a second window over the same key starts from them.
TEST_F(WindowTest, SizePlaceAndRecentFilesSurviveARestart) {
  const std::string key = "Software\\Tonkari\\Window test " + std::to_string(GetCurrentProcessId());
  const auto removeKey = [&key] { RegDeleteTreeW(HKEY_CURRENT_USER, Utf16(key).c_str()); };
  removeKey();
  WindowsPreferences store(key);
  const auto restart = [&] {
    t_.reset();
    t_ = std::make_unique<TestWindow>(folder_.text(), std::make_unique<SilentAudioOutput>(), &store);
  };
  const auto frame = [this] {
    RECT rect{};
    GetWindowRect(t_->window.window(), &rect);
    return std::vector<LONG>{rect.left, rect.top, rect.right, rect.bottom};
  };
  restart();
  const HMENU file = GetSubMenu(GetMenu(t_->window.window()), 0);
  EXPECT_EQ(GetMenuItemCount(file), 4);  // Open, Save, a separator, Quit
  t_->open(kTwoTracks);
  RECT opened{};
  GetWindowRect(t_->window.window(), &opened);
  SetWindowPos(t_->window.window(), nullptr, opened.left + 11, opened.top + 7, opened.right - opened.left - 13,
               opened.bottom - opened.top - 5, SWP_NOZORDER | SWP_NOACTIVATE);
  const std::vector<LONG> left = frame();

  restart();
  EXPECT_EQ(frame(), left);
  const HMENU menu = GetSubMenu(GetMenu(t_->window.window()), 0);
  EXPECT_EQ(GetMenuItemCount(menu), 6);  // and the song with its separator before Quit
  wchar_t caption[200] = {};
  GetMenuStringW(menu, kMnuRecent1, caption, 200, MF_BYCOMMAND);
  EXPECT_EQ(Utf8(caption), "&1 test-2-tracks-type-1.mid");
  SendMessageW(t_->window.window(), WM_COMMAND, MAKEWPARAM(kMnuRecent1, 0), 0);
  EXPECT_EQ(t_->entries(kLsttracks), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(t_->host.messages.empty());
  t_.reset();

  // A value of another type, or a damaged one, is ignored.
  const std::wstring wideKey = Utf16(key);
  const DWORD number = 7;
  RegSetKeyValueW(HKEY_CURRENT_USER, wideKey.c_str(), L"Window/Placement", REG_DWORD, &number, sizeof(number));
  RegSetKeyValueW(HKEY_CURRENT_USER, wideKey.c_str(), L"RecentFiles/1", REG_SZ, L"bad\nname", 20);
  restart();
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetMenu(t_->window.window()), 0)), 4);
  t_.reset();
  removeKey();
  t_ = std::make_unique<TestWindow>(folder_.text());
}

TEST_F(WindowTest, ACancelledOpenEmptiesTheLists) {
  t_->open(kScale);
  ASSERT_EQ(t_->entries(kLsttracks), std::vector<std::string>{"1"});
  SendMessageW(t_->window.window(), WM_COMMAND, MAKEWPARAM(kMnuOpen, 0), 0);  // no answer: cancelled
  EXPECT_TRUE(t_->entries(kLsttracks).empty());
  EXPECT_FALSE(enabled(kCmdAdd) || enabled(kTxtduree));
  EXPECT_EQ(WindowText(t_->window.window()), "Tonkari MIDI Converter (test-c-major-scale)");
  EXPECT_TRUE(t_->host.messages.empty());
}

TEST_F(WindowTest, QuitAndClosingEndAtOnce) {
  for (const bool byMenu : {true, false}) {
    t_ = std::make_unique<TestWindow>(folder_.text());
    bool endedOnTheSpot = false;
    t_->host.endAtOnce = [&] { endedOnTheSpot = true; };
    if (byMenu) SendMessageW(t_->window.window(), WM_COMMAND, MAKEWPARAM(kMnuQuit, 0), 0);
    else SendMessageW(t_->window.window(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(t_->form.ended()) << byMenu;
    EXPECT_TRUE(t_->host.ending());
    // No step runs: the program ends through its message loop.
    EXPECT_FALSE(endedOnTheSpot);
    MSG quit;
    EXPECT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  }
}

TEST_F(WindowTest, ClosingWhileConvertRunsEndsOnTheSpot) {
  t_->open(kScale);
  t_->chooseAllTracks();
  t_->host.yieldInterval = std::chrono::milliseconds(0);
  // The user closes the window while a step shows its progress: the close
  // arrives through the step's yield.
  bool closeSent = false, endedOnTheSpot = false;
  t_->host.endAtOnce = [&] { endedOnTheSpot = true; };
  t_->host.onYield = [&] {
    if (closeSent || !t_->form.progressBar.visible) return;
    closeSent = true;
    PostMessageW(t_->window.window(), WM_CLOSE, 0, 0);
  };
  t_->press(kCmdconvert);
  t_->host.onYield = nullptr;
  EXPECT_TRUE(closeSent);
  EXPECT_TRUE(endedOnTheSpot);
  MSG quit;
  PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

}  // namespace
}  // namespace tonkari::win32
