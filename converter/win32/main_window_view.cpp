// The main window as a view: the model's state shown in the controls, and
// the user's commands and edits passed on to the model.
#include <windows.h>
#include <commctrl.h>

#include <array>
#include <vector>

#include "app/form1.h"
#include "main_window.h"
#include "main_window_bindings.h"
#include "roll_view.h"
#include "win32_host.h"
#include "window_text.h"

namespace tonkari::win32 {

// A control of the window that shows a control of the model, inside the
// frames that hold it (disabling a frame makes all it holds unusable).
struct MainBinding {
  // Note: a text shown only while it has something to say.
  enum class Shows { State, Text, Option, Note };
  int id;
  Control Form1::*control;  // null for labels and lists, which follow their frames, and option buttons
  // Unused places stay null and usable() skips them. It reads just the frames listed here and does
  // not look up a frame's own frame, so a control in a nested frame must name both.
  std::array<Control Form1::*, 2> frames;
  Shows shows = Shows::State;
  std::vector<Control> Form1::*group = nullptr;  // an option button's group
  size_t index = 0;                              // its place in the group
};

namespace {

using Shows = MainBinding::Shows;
constexpr UINT_PTR kPlaybackTimer = 1;
// In milliseconds: the position line is brought up to date at most 25 times a second.
constexpr UINT kPlaybackMs = 40;

// The bindings in the window's order, option buttons from their groups.
std::vector<MainBinding> MakeBindings() {
  // The ids from `first` on must be consecutive and in the order of the group's vector: with i =
  // 2, the control `first` + 2 shows the group's element 2.
  const auto options = [](std::vector<MainBinding>& bindings, int first, int count, std::vector<Control> Form1::*group,
                          Control Form1::*frame) {
    for (int i = 0; i < count; ++i) {
      // The control pointer stays null because ControlOf() finds an option button through its
      // group and index.
      bindings.push_back({first + i, nullptr, {frame}, Shows::Option, group, static_cast<size_t>(i)});
    }
  };
  std::vector<MainBinding> bindings = {
    {kFrame4, &Form1::Frame4, {}},
    {kTracksLabel, nullptr, {&Form1::Frame4}},
    {kLsttracks, nullptr, {&Form1::Frame4}},
    {kCmdAdd, &Form1::cmdAdd, {&Form1::Frame4}},
    {kCmddel, &Form1::cmddel, {&Form1::Frame4}},
    {kConvertTracksLabel, nullptr, {&Form1::Frame4}},
    {kLsttracks2, nullptr, {&Form1::Frame4}},
    {kLblwarnings, &Form1::lblwarnings, {}, Shows::Text},
    {kFrame3, &Form1::Frame3, {}},
  };
  options(bindings, kOpt1, kModeOptions, &Form1::modeOptions, &Form1::Frame3);
  // Frame2 stands inside Frame1, so what it holds lists both: with Frame1 disabled, kTxtlose
  // becomes unusable even while Frame2 itself is enabled.
  bindings.insert(bindings.end(), {
    {kArpeggioLabel, nullptr, {&Form1::Frame3}},
    {kTxtarpeggio, &Form1::txtarpeggio, {&Form1::Frame3}, Shows::Text},
    {kFrame1, &Form1::Frame1, {}},
    {kTempo1Label, nullptr, {&Form1::Frame1}},
    {kTxttempo1, &Form1::txttempo1, {&Form1::Frame1}, Shows::Text},
    {kTempo2Label, nullptr, {&Form1::Frame1}},
    {kTxttempo2, &Form1::txttempo2, {&Form1::Frame1}, Shows::Text},
    {kDureeLabel, nullptr, {&Form1::Frame1}},
    {kTxtduree, &Form1::txtduree, {&Form1::Frame1}, Shows::Text},
    {kOctLabel, nullptr, {&Form1::Frame1}},
    {kTxtoct, &Form1::txtoct, {&Form1::Frame1}, Shows::Text},
    {kFromLabel, nullptr, {&Form1::Frame1}},
    {kTxtfrom, &Form1::txtfrom, {&Form1::Frame1}, Shows::Text},
    {kToLabel, nullptr, {&Form1::Frame1}},
    {kTxtto, &Form1::txtto, {&Form1::Frame1}, Shows::Text},
    {kChkseparate, &Form1::chkseparate, {&Form1::Frame1}, Shows::Option},
    {kFrame2, &Form1::Frame2, {&Form1::Frame1}},
    {kLoseLabel, nullptr, {&Form1::Frame1, &Form1::Frame2}},
    {kTxtlose, &Form1::txtlose, {&Form1::Frame1, &Form1::Frame2}, Shows::Text},
    {kHeardLabel, nullptr, {&Form1::Frame1, &Form1::Frame2}},
    {kTxtheard, &Form1::txtheard, {&Form1::Frame1, &Form1::Frame2}, Shows::Text},
    {kTxtrepeats, &Form1::txtrepeats, {&Form1::Frame1, &Form1::Frame2}, Shows::Text},
    {kFrame5, &Form1::Frame5, {}},
    {kDataTypeLabel, nullptr, {&Form1::Frame5}},
  });
  options(bindings, kOptAsm, kFormatOptions, &Form1::formatOptions, &Form1::Frame5);
  bindings.insert(bindings.end(), {
    {kSizeLabel, nullptr, {}},
    {kTxtsize, &Form1::txtsize, {}, Shows::Text},
    {kCmdconvert, &Form1::cmdconvert, {}},
    {kCmdfit, &Form1::cmdfit, {}},
    {kCmdplayer, &Form1::cmdplayer, {}},
    {kLblfit, &Form1::lblfit, {}, Shows::Note},
    {kLbllimit, &Form1::lbllimit, {}, Shows::Note},
    {kLblprogress, &Form1::lblprogress, {}, Shows::Text},
    {kLblsettings, &Form1::lblsettings, {}},
  });
  return bindings;
}

// The table holds pointers to members, not to controls, so it can be built before a Form1 exists
// and serves whichever form is passed to ControlOf().
const std::vector<MainBinding> kBindings = MakeBindings();

// The model's control a binding shows; null when it shows none.
const Control* ControlOf(const Form1& form, const MainBinding& binding) {
  // The index is not checked here: the group must hold at least as many controls as options() made
  // bindings for it.
  if (binding.group) return &(form.*binding.group)[binding.index];
  return binding.control ? &(form.*binding.control) : nullptr;
}

// Null for an id without a binding, such as the preview and zoom buttons; callers must test for
// it.
const MainBinding* BindingOf(int id) {
  for (const MainBinding& binding : kBindings) {
    if (binding.id == id) return &binding;
  }
  return nullptr;
}

// What the preview's buttons do, as their tooltips say it.
const char* PreviewTip(int id) {
  switch (id) {
    case kCmdplay: return PreviewTips::kPlay;
    case kCmdplayoriginal: return PreviewTips::kPlayOriginal;
    case kCmdstop: return PreviewTips::kStop;
    case kCmdzoomout: return PreviewTips::kZoomOut;
    case kCmdzoomin: return PreviewTips::kZoomIn;
    default: return "";
  }
}

}  // namespace

// Null has two meanings here: the id has no binding, or its binding is a label or list without a
// control of the model.
const Control* ShownControl(const Form1& form, int id) {
  const MainBinding* binding = BindingOf(id);
  return binding ? ControlOf(form, *binding) : nullptr;
}

// A control is usable only when its own model control, if it has one, and each listed frame are
// enabled. A label has only its frames to go by, and a binding with neither is usable at all
// times.
bool MainWindow::usable(const MainBinding& binding) const {
  if (const Control* shown = ControlOf(form_, binding); shown && !shown->enabled) return false;
  for (Control Form1::*frame : binding.frames) {
    if (frame && !(form_.*frame).enabled) return false;
  }
  return true;
}

// The track lists come first because their bindings have no model control and their tip depends on
// the row under the pointer. For the others, a warning takes the place of the help text for as
// long as it lasts.
std::string MainWindow::tipOf(HWND window) const {
  const int id = GetDlgCtrlID(window);
  if (id == kLsttracks || id == kLsttracks2) return trackList(id).detailsUnderPointer();
  if (const Control* shown = ShownControl(form_, id)) return shown->warning.empty() ? shown->help : shown->warning;
  return PreviewTip(id);
}

void MainWindow::modelChanged() {
  // While a step shows its progress it notifies once per item, and a
  // command may hold the changes: the window shows them at the step's
  // yields (or when the hold ends) instead of after every one.
  if (form_.progressBar.visible || form_.changesHeld()) refreshPending_ = true;
  else refresh();
}

// Each part of the window is written only when the model changed it since
// the last refresh: steps refresh the window at every yield.
void MainWindow::refresh() {
  // Cleared before the work, so that a change put off while the refresh runs marks the window as
  // pending again.
  refreshPending_ = false;
  // Writing to an edit control makes it send EN_CHANGE at once, as if the user had typed.
  // controlCommand() drops what arrives while this flag is set; without it the refresh would feed
  // its own texts back into the model as edits.
  refreshing_ = true;
  if (shownCaption_ != form_.caption) {
    ShowText(window_, form_.caption);
    shownCaption_ = form_.caption;
  }
  showMenus();
  showBindings();
  // Some lines take room only while they are shown.
  const bool fileWarnings = form_.lblwarnings.visible && !form_.lblwarnings.caption.empty();
  const bool fitLine = !form_.lblfit.caption.empty(), limitLines = !form_.lbllimit.caption.empty();
  // `texts_` also records which lines the present layout has room for, so the controls are moved
  // only when a line appears or goes, not when its wording changes.
  if (texts_.fileWarnings != fileWarnings || texts_.fitLine != fitLine || texts_.limitLines != limitLines) {
    texts_.fileWarnings = fileWarnings;
    texts_.fitLine = fitLine;
    texts_.limitLines = limitLines;
    layOut();
  }
  lsttracks_.show(form_.lsttracks, form_);
  lsttracks2_.show(form_.lsttracks2, form_);
  showProgress();
  // The roll's address is the same at each refresh, so the revision number is what tells that its
  // contents changed.
  if (form_.rollRevision != shownRollRevision_) {
    shownRollRevision_ = form_.rollRevision;
    roll().setRoll(&form_.roll);
  }
  showPreview();
  refreshing_ = false;
}

void MainWindow::showRecentFiles() {
  const std::vector<std::string>& paths = form_.recentFiles.paths();
  const bool enabled = form_.mnuOpen.enabled;
  // The enabled state counts too, since each entry is greyed or not when it is inserted: a change
  // in it alone also needs new entries.
  if (paths == shownRecent_ && enabled == shownRecentEnabled_) return;
  // The entries and their separator stand before Quit; they are made anew.
  for (int id = kMnuRecent1; id <= kLastMnuRecent; ++id) DeleteMenu(fileMenu_, id, MF_BYCOMMAND);
  // The separator has no command id of its own, so it is found by place. With the entries gone it
  // stands just before Quit, the last item: of 4 items (positions 0 to 3) it is at 4 - 2 = 2. This
  // holds only while Quit ends the menu.
  if (!shownRecent_.empty()) DeleteMenu(fileMenu_, GetMenuItemCount(fileMenu_) - 2, MF_BYPOSITION);
  const UINT state = enabled ? MF_ENABLED : MF_GRAYED;
  for (size_t i = 0; i < paths.size(); ++i) {
    // Each entry goes in directly before Quit and so after the one inserted before it, which keeps
    // the order of the paths. menuCommand() subtracts kMnuRecent1 again to get the index.
    InsertMenuW(fileMenu_, kMnuQuit, MF_BYCOMMAND | MF_STRING | state, kMnuRecent1 + static_cast<int>(i),
                Utf16(RecentFileCaption(i, paths[i])).c_str());
  }
  if (!paths.empty()) InsertMenuW(fileMenu_, kMnuQuit, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
  shownRecent_ = paths;
  shownRecentEnabled_ = enabled;
}

void MainWindow::showMenus() {
  showRecentFiles();
  // The places in this array are used by number below; a reordering must be made in both.
  const std::array<bool, 5> menus = {form_.mnu_file.enabled, form_.mnuAbout.enabled, form_.mnuOpen.enabled,
                                     form_.mnuSave.enabled, form_.mnuQuit.enabled};
  if (shownMenus_ == menus) return;
  shownMenus_ = menus;
  const HMENU bar = GetMenu(window_);
  const auto state = [](bool enabled) { return static_cast<UINT>(enabled ? MF_ENABLED : MF_GRAYED); };
  // The File menu opens a submenu and is addressed by its position, the first in the bar; the
  // other items go by command id.
  EnableMenuItem(bar, 0, MF_BYPOSITION | state(menus[0]));
  EnableMenuItem(bar, kMnuAbout, MF_BYCOMMAND | state(menus[1]));
  EnableMenuItem(bar, kMnuOpen, MF_BYCOMMAND | state(menus[2]));
  EnableMenuItem(bar, kMnuSave, MF_BYCOMMAND | state(menus[3]));
  EnableMenuItem(bar, kMnuQuit, MF_BYCOMMAND | state(menus[4]));
  // A change to an item of the bar itself is not visible until the bar is drawn again.
  DrawMenuBar(window_);
}

void MainWindow::showBindings() {
  // While a step shows its progress, it stands in the place of Convert, Fit
  // and the player button.
  const bool busy = form_.lblprogress.visible || form_.progressBar.visible;
  for (const MainBinding& binding : kBindings) {
    // Labels and lists have no model control: only `enabled` is set for them, and the other fields
    // keep their defaults, equal at each refresh.
    ShownState now;
    now.enabled = usable(binding);
    if (const Control* shown = ControlOf(form_, binding)) {
      const Control& model = *shown;
      const bool button = binding.id == kCmdconvert || binding.id == kCmdfit || binding.id == kCmdplayer;
      now.visible = model.visible && !(busy && button);
      now.checked = model.checked;
      now.warned = !model.warning.empty();
      if (binding.shows == Shows::Text || binding.shows == Shows::Note) now.text = model.caption;
      // This replaces the value set above: a note with an empty caption is hidden even when the
      // model calls it visible.
      if (binding.shows == Shows::Note) now.visible = model.visible && !model.caption.empty();
    }
    // A reference, so that the assignment at the end of the loop updates the record the next
    // refresh compares with.
    ShownState& shown = shown_[binding.id];
    if (shown == now) continue;
    const HWND control = this->control(binding.id);
    if (shown.enabled != now.enabled) EnableWindow(control, now.enabled);
    // SW_SHOWNA shows the control without activating it, so the user's focus stays where it is.
    if (shown.visible != now.visible) ShowWindow(control, now.visible ? SW_SHOWNA : SW_HIDE);
    if (binding.shows == Shows::Text || binding.shows == Shows::Note) ShowText(control, now.text);
    if (binding.shows == Shows::Option) SendMessageW(control, BM_SETCHECK, now.checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // A warning that comes or goes changes the field's colours.
    if (shown.warned != now.warned) InvalidateRect(control, nullptr, TRUE);
    shown = now;
  }
}

void MainWindow::showProgress() {
  const ProgressBar& bar = form_.progressBar;
  const HWND progress = control(kProgressBar);
  if (bar.min != shownBar_.min || bar.max != shownBar_.max) {
    // The upper end is never put below the lower one: min 0 and max -1 give the range 0 to 0. The
    // range is sent before the position because the bar limits a position to the range it has.
    SendMessageW(progress, PBM_SETRANGE32, bar.min, std::max(bar.min, bar.max));
  }
  if (bar.value != shownBar_.value) SendMessageW(progress, PBM_SETPOS, bar.value, 0);
  if (bar.visible != shownBar_.visible) ShowWindow(progress, bar.visible ? SW_SHOWNA : SW_HIDE);
  shownBar_ = bar;
}

// These buttons follow the preview player instead of the model, which is why they have no entry in
// kBindings.
void MainWindow::showPreview() {
  const PreviewPlayer::Buttons usable = preview_.buttons();
  if (usable == shownPreview_) return;
  shownPreview_ = usable;
  EnableWindow(control(kCmdplay), usable.play);
  EnableWindow(control(kCmdplayoriginal), usable.playOriginal);
  EnableWindow(control(kCmdstop), usable.stop);
}

// The ids alone tell the two kinds apart: every menu id must be kMnuOpen or above, and every
// control id below it.
void MainWindow::command(int id, int code) {
  if (id >= kMnuOpen) menuCommand(id);
  else controlCommand(id, code);
}

void MainWindow::menuCommand(int id) {
  // A shortcut reaches the model only when its menu item could be chosen.
  Form1& f = form_;
  switch (id) {
    case kMnuOpen:
      if (f.mnu_file.enabled && f.mnuOpen.enabled) f.mnuOpen_Click();
      return;
    case kMnuSave:
      if (f.mnu_file.enabled && f.mnuSave.enabled) f.mnuSave_Click();
      return;
    case kMnuQuit:
      if (f.mnu_file.enabled && f.mnuQuit.enabled) f.mnuQuit_Click();
      return;
    case kMnuAbout:
      if (f.mnuAbout.enabled) f.mnuAbout_Click();
      return;
    default:
      // Recent files share the enabled state of Open, as showRecentFiles() draws them. The id
      // kMnuRecent1 + 2 stands for the entry with index 2.
      if (id >= kMnuRecent1 && id <= kLastMnuRecent && f.mnu_file.enabled && f.mnuOpen.enabled) {
        f.mnuRecent_Click(static_cast<size_t>(id - kMnuRecent1));
      }
      return;
  }
}

void MainWindow::controlCommand(int id, int code) {
  if (refreshing_) return;
  Form1& f = form_;
  const MainBinding* binding = BindingOf(id);
  // Ids without a binding pass this test; the preview and zoom buttons are handled in the switch
  // at the end.
  if (binding && !usable(*binding)) return;
  if (id == kLsttracks || id == kLsttracks2) {
    TextList& list = id == kLsttracks ? f.lsttracks : f.lsttracks2;
    // The whole selection is read from the list box and handed over, not just the row that
    // changed, as several rows can be selected at once.
    if (code == LBN_SELCHANGE) list.selectAll(trackList(id).selectedRows());
    else if (code == LBN_DBLCLK && id == kLsttracks) f.lsttracks_DblClick();
    else if (code == LBN_DBLCLK) f.lsttracks2_DblClick();
    // Notification codes have a meaning only for their class of control, so a list's code must not
    // reach the edit and button tests below.
    return;
  }
  const bool edited = id == kTxtduree || id == kTxtoct || id == kTxtfrom || id == kTxtto || id == kTxtarpeggio;
  // All five ids have a binding with a control of the model, so `binding` and its `control` are
  // not null here.
  if (code == EN_CHANGE && edited) return f.editField(f.*binding->control, WindowText(control(id)));
  if (code != BN_CLICKED) return;
  // This must come before the option test: the check box is also bound as Shows::Option but has no
  // group, and the next line would use a null member pointer. The new state is worked out from the
  // model, not read from the button.
  if (id == kChkseparate) return f.setChecked(f.chkseparate, !f.chkseparate.checked);
  if (binding && binding->shows == Shows::Option) return f.selectOption((f.*binding->group)[binding->index]);
  switch (id) {
    case kCmdAdd: return f.cmdAdd_Click();
    case kCmddel: return f.cmddel_Click();
    case kCmdconvert: return f.cmdconvert_Click();
    case kCmdfit: return f.cmdfit_Click();
    case kCmdplayer: return f.cmdplayer_Click();
    case kCmdplay:
    case kCmdplayoriginal:
      preview_.play(id == kCmdplayoriginal);
      return showPlayback();
    case kCmdstop:
      preview_.stop();
      return showPlayback();
    case kCmdzoomout: return roll().zoomOut();
    case kCmdzoomin: return roll().zoomIn();
    default: return;
  }
}

// Starts or stops the timer as the player asks and shows the player's present state. Setting a
// timer that already runs replaces it, so repeated calls never leave two running.
void MainWindow::showPlayback() {
  if (preview_.follow()) SetTimer(window_, kPlaybackTimer, kPlaybackMs, nullptr);
  else KillTimer(window_, kPlaybackTimer);
  // Also done when playback has stopped, so that the line does not stay at its last place: a time
  // below 0 removes it from the roll.
  roll().setPosition(preview_.lineMs());
  showPreview();
}

}  // namespace tonkari::win32
