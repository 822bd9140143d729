/*
 * Builds the main window around a Form1 model, sizes and lays it out for its DPI, and turns window
 * messages into calls on the model. The constructor makes the window, menus, controls and tooltips
 * in that order, then fonts, layout and placement, and connects the callbacks last. From then on
 * Procedure hands each message to handle(), which passes commands, drops and timer ticks on, while
 * changes in the model come back through onChanged. Layout is computed in units of kBaseDpi and
 * scaled to pixels at the end. The destructor saves the placement and disconnects the callbacks
 * before the window goes.
 */
#include "main_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "app/form1.h"
#include "app/window_placement.h"
#include "main_window_bindings.h"
#include "roll_view.h"
#include "win32_host.h"
#include "window_text.h"

namespace tonkari::win32 {
namespace {

constexpr wchar_t kClassName[] = L"TonkariConverterWindow";
// Posted by openAtStart() to this window itself; the WM_APP range keeps it apart from the system's
// messages.
constexpr UINT kOpenAtStart = WM_APP + 1;
// A field whose warning stands: dark amber on light amber.
constexpr COLORREF kWarningText = RGB(0x66, 0x4d, 0x03);
// Used for both the brush and the text background in fieldColours(), so that the letters do not
// stand on patches of another colour.
constexpr COLORREF kWarningBackground = RGB(0xff, 0xf3, 0xcd);

// The common controls of version 6 (the manifest names them), the progress
// bar among them, are made ready once.
void UseCommonControls() {
  static const bool ready = [] {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)ready;
}

void RegisterWindowClass(WNDPROC procedure) {
  // The static runs the registration on the first call only, since registering the same class name
  // twice in a process fails. The procedure of a later call is therefore not looked at.
  static const ATOM registered = [procedure] {
    WNDCLASSEXW type{};
    type.cbSize = sizeof(type);
    type.style = CS_HREDRAW | CS_VREDRAW;
    type.lpfnWndProc = procedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hIcon = LoadIconW(type.hInstance, MAKEINTRESOURCEW(1));
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // Windows takes a system colour index plus one here, so that index 0 can be told from no
    // brush.
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = kClassName;
    return RegisterClassExW(&type);
  }();
  (void)registered;
}

// The work area of the monitor the window is on (the screen less the taskbar).
RECT WorkAreaOf(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

// The frames' ids are not consecutive, as label ids lie between them, so each is compared by
// itself. A new frame has to be added here to be put beneath its controls and filled by the
// window.
bool IsFrame(int id) {
  return id == kFrame4 || id == kFrame3 || id == kFrame1 || id == kFrame2 || id == kFrame5;
}

}  // namespace

MainWindow::MainWindow(Form1& form, Win32Host& host, std::unique_ptr<AudioOutput> audio)
    : form_(form), host_(host), preview_(form, std::move(audio)) {
  UseCommonControls();
  RegisterWindowClass(Procedure);
  // The object travels as the creation parameter. Procedure stores the handle in window_ while
  // this call is still running, so the returned handle is not needed.
  CreateWindowExW(WS_EX_ACCEPTFILES, kClassName, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), this);
  host_.setMainWindow(window_);
  warningBrush_ = CreateSolidBrush(kWarningBackground);
  createMenus();
  createControls();
  addTips();
  // Must come before applyDpi(), whose layOut() does nothing until this is set. Until here a
  // WM_SIZE would find controls or text widths not yet made.
  created_ = true;
  applyDpi();
  // The opening size is the fallback: restorePlacement() replaces it when a placement was saved
  // and leaves it alone otherwise.
  sizeForOpening();
  restorePlacement();
  // The callbacks are connected once everything they touch exists. The refresh() at the end then
  // shows the state the model already had, for which no change was announced.
  host_.beforeYield = [this] {
    if (refreshPending_) refresh();
  };
  form_.onChanged = [this] { modelChanged(); };
  refresh();
}

// The order matters. The placement is read while the window still exists, and the callbacks, which
// hold this object, are cleared before anything is destroyed. The host lets go of the window and
// the shortcut table before these are destroyed, and the brush goes after the window that paints
// with it.
MainWindow::~MainWindow() {
  savePlacement();
  preview_.stop();
  form_.onChanged = nullptr;
  host_.beforeYield = nullptr;
  host_.setMainWindow(nullptr);
  host_.setAccelerators(nullptr);
  DestroyWindow(window_);
  DestroyAcceleratorTable(shortcuts_);
  DeleteObject(warningBrush_);
}

// Needs the roll control, so it may be called only after createControls() has made it.
RollView& MainWindow::roll() const { return *RollView::Of(control(kRoll)); }

// Ties the window to its object through GWLP_USERDATA, set at WM_NCCREATE. Messages that arrive
// earlier find no object and get the default handling. At WM_NCDESTROY the link is cleared, but
// the pointer has been read already, so that last message still reaches handle().
LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return self ? self->handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // The low word is the id of the control or menu command, the high word the notification
      // code.
      command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_SIZE:
      layOut();
      return 0;
    case WM_ERASEBKGND:
      eraseBackground(reinterpret_cast<HDC>(wParam));
      // Nonzero tells Windows that the background is done, so it does not erase again.
      return 1;
    case WM_DPICHANGED: {
      // The new fonts and text widths come first, so that the WM_SIZE caused by the move below
      // lays out with them. The rectangle is the one Windows suggests for the new DPI.
      applyDpi();
      const RECT* place = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window_, nullptr, place->left, place->top, place->right - place->left, place->bottom - place->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_GETMINMAXINFO:
      minimumSize(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_SETCURSOR:
      // While the host is busy the wait cursor replaces the one a control would set; TRUE stops
      // further handling. Otherwise the default handling picks the cursor.
      if (!host_.busy()) break;
      SetCursor(LoadCursorW(nullptr, IDC_WAIT));
      return TRUE;
    case WM_CTLCOLOREDIT:
    // Read-only edit fields ask for their colours with this message rather than WM_CTLCOLOREDIT,
    // so both take the same path.
    case WM_CTLCOLORSTATIC:
      return fieldColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), message, wParam, lParam);
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      trackList(static_cast<int>(item.CtlID)).draw(item);
      return TRUE;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->hwndFrom != tips_ || header->code != TTN_GETDISPINFOW) break;
      auto* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
      // idFrom holds a window handle, not a control id, because addTips() registers the tools with
      // TTF_IDISHWND.
      tipText_ = Utf16(tipOf(reinterpret_cast<HWND>(header->idFrom)));
      tip->lpszText = tipText_.data();
      return 0;
    }
    case WM_DROPFILES:
      dropped(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_TIMER:
      showPlayback();
      return 0;
    case kOpenAtStart:
      form_.openDropped(openingFile_);
      return 0;
    case WM_CLOSE:
      // The default handling, which would destroy the window, is not reached: closing is left to
      // the model, and the window itself is destroyed in the destructor.
      form_.Form_Unload();
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::createMenus() {
  // The text after the tab is only shown, at the right of the entry; the keys work through the
  // accelerator table made below, so the two must agree.
  const auto caption = [](const Control& item, std::string_view shortcut = {}) {
    return Utf16(item.caption + (shortcut.empty() ? "" : "\t" + std::string(shortcut)));
  };
  const Form1& f = form_;
  HMENU file = fileMenu_ = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, kMnuOpen, caption(f.mnuOpen, "Ctrl+O").c_str());
  AppendMenuW(file, MF_STRING, kMnuSave, caption(f.mnuSave, "Ctrl+S").c_str());
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(file, MF_STRING, kMnuQuit, caption(f.mnuQuit).c_str());
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), caption(f.mnu_file).c_str());
  // A command on the bar itself: it acts when clicked, it opens no menu.
  AppendMenuW(bar, MF_STRING, kMnuAbout, caption(f.mnuAbout).c_str());
  // From here the window owns the bar with its File menu and destroys them with itself, which is
  // why the destructor does not.
  SetMenu(window_, bar);

  ACCEL keys[] = {{FCONTROL | FVIRTKEY, 'O', kMnuOpen}, {FCONTROL | FVIRTKEY, 'S', kMnuSave}};
  shortcuts_ = CreateAcceleratorTableW(keys, 2);
  host_.setAccelerators(shortcuts_);
}

// Makes a child of no size at the origin; layOut() gives it its place. For a child window the menu
// argument carries the id, by which control() finds it again.
HWND MainWindow::add(const wchar_t* windowClass, std::string_view text, DWORD style, int id, DWORD exStyle) {
  return CreateWindowExW(exStyle, windowClass, Utf16(text).c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
}

void MainWindow::createControls() {
  const Form1& f = form_;
  // Made in Tab order; WS_GROUP ends each group of option buttons.
  constexpr DWORD kLabel = SS_NOPREFIX | WS_GROUP, kFrame = BS_GROUPBOX | WS_GROUP;
  constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;
  constexpr DWORD kNumber = ES_RIGHT | ES_AUTOHSCROLL | WS_GROUP;
  // Only the first button opens the group and is a Tab stop; the arrow keys move among the rest.
  // The group runs until the next control with WS_GROUP.
  const auto option = [this](const Control& control, int id, bool first) {
    add(L"BUTTON", control.caption, BS_AUTORADIOBUTTON | (first ? WS_GROUP | WS_TABSTOP : 0), id);
  };
  const auto list = [this](int id) { return add(L"LISTBOX", "", TrackList::kStyle | WS_GROUP, id, WS_EX_CLIENTEDGE); };

  add(L"BUTTON", f.Frame4.caption, kFrame, kFrame4);
  add(L"STATIC", Form1::kTracksLabel, kLabel, kTracksLabel);
  lsttracks_ = TrackList(list(kLsttracks));
  add(L"BUTTON", f.cmdAdd.caption, kButton, kCmdAdd);
  add(L"BUTTON", f.cmddel.caption, kButton, kCmddel);
  add(L"STATIC", Form1::kConvertTracksLabel, kLabel, kConvertTracksLabel);
  lsttracks2_ = TrackList(list(kLsttracks2));
  add(L"STATIC", "", kLabel | SS_ENDELLIPSIS | SS_NOTIFY, kLblwarnings);

  add(L"BUTTON", f.Frame3.caption, kFrame, kFrame3);
  // The id is kOpt1 plus the index in the table, so the ids must stay consecutive and in table
  // order; the format buttons below follow the same rule from kOptAsm.
  for (int i = 0; i < kModeOptions; ++i) option(f.modeOptions[i], kOpt1 + i, i == 0);
  add(L"STATIC", f.txtarpeggio.label, kLabel, kArpeggioLabel);
  add(L"EDIT", "", kNumber | WS_TABSTOP, kTxtarpeggio, WS_EX_CLIENTEDGE);

  add(L"BUTTON", f.Frame1.caption, kFrame, kFrame1);
  // Fields the user cannot change are no stop of the Tab key.
  add(L"STATIC", f.txttempo1.label, kLabel | SS_RIGHT, kTempo1Label);
  add(L"EDIT", "", kNumber | ES_READONLY, kTxttempo1, WS_EX_CLIENTEDGE);
  add(L"STATIC", f.txttempo2.label, kLabel | SS_RIGHT, kTempo2Label);
  add(L"EDIT", "", kNumber | ES_READONLY, kTxttempo2, WS_EX_CLIENTEDGE);
  add(L"STATIC", f.txtduree.label, kLabel | SS_RIGHT, kDureeLabel);
  add(L"EDIT", "", kNumber | WS_TABSTOP, kTxtduree, WS_EX_CLIENTEDGE);
  add(L"STATIC", f.txtoct.label, kLabel | SS_RIGHT, kOctLabel);
  add(L"EDIT", "", kNumber | WS_TABSTOP, kTxtoct, WS_EX_CLIENTEDGE);
  add(L"STATIC", f.txtfrom.label, kLabel | SS_RIGHT, kFromLabel);
  add(L"EDIT", "", kNumber | WS_TABSTOP, kTxtfrom, WS_EX_CLIENTEDGE);
  add(L"STATIC", f.txtto.label, kLabel | SS_RIGHT, kToLabel);
  add(L"EDIT", "", kNumber | WS_TABSTOP, kTxtto, WS_EX_CLIENTEDGE);
  // BS_CHECKBOX, unlike the automatic option buttons, does not change its own mark on a click: the
  // mark changes only when it is set by a message.
  add(L"BUTTON", f.chkseparate.caption, BS_CHECKBOX | WS_TABSTOP | WS_GROUP, kChkseparate);
  add(L"BUTTON", f.Frame2.caption, kFrame, kFrame2);
  add(L"STATIC", f.txtlose.label, kLabel, kLoseLabel);
  // SS_NOTIFY: a static control shows its tooltip only when it takes the pointer.
  add(L"STATIC", "", kLabel | SS_CENTER | SS_NOTIFY, kTxtlose);
  add(L"STATIC", f.txtheard.label, kLabel, kHeardLabel);
  add(L"STATIC", "", kLabel | SS_CENTER | SS_NOTIFY, kTxtheard);
  add(L"STATIC", "", kLabel | SS_NOTIFY, kTxtrepeats);

  add(L"BUTTON", f.Frame5.caption, kFrame, kFrame5);
  add(L"STATIC", f.Frame5.label, kLabel, kDataTypeLabel);
  for (int i = 0; i < kFormatOptions; ++i) option(f.formatOptions[i], kOptAsm + i, i == 0);
  add(L"STATIC", f.txtsize.label, kLabel, kSizeLabel);
  add(L"EDIT", "", ES_CENTER | ES_READONLY | ES_AUTOHSCROLL | WS_GROUP, kTxtsize, WS_EX_CLIENTEDGE);

  add(L"BUTTON", f.cmdconvert.caption, kButton, kCmdconvert);
  add(L"BUTTON", f.cmdfit.caption, kButton, kCmdfit);
  add(L"BUTTON", f.cmdplayer.caption, kButton, kCmdplayer);
  add(L"STATIC", "", kLabel, kLblfit);
  add(L"STATIC", "", kLabel, kLbllimit);
  add(L"STATIC", "", kLabel | SS_CENTER, kLblprogress);
  add(PROGRESS_CLASSW, "", WS_GROUP, kProgressBar);

  add(L"BUTTON", "&Play", kButton, kCmdplay);
  add(L"BUTTON", "Play &original", kButton, kCmdplayoriginal);
  add(L"BUTTON", "&Stop", kButton, kCmdstop);
  add(L"BUTTON", "\u2212", kButton, kCmdzoomout);
  add(L"BUTTON", "+", kButton, kCmdzoomin);
  add(L"STATIC", f.lblsettings.caption, kLabel, kLblsettings);
  // A time chosen in the roll becomes the start of the preview and is shown at once.
  RollView::Of(RollView::Create(window_, kRoll))->onTimeChosen = [this](double ms) {
    preview_.setStart(ms);
    showPlayback();
  };

  // Frames lie under the controls they hold, which paint over them.
  for (int id = kFrame4; id <= kLastControl; ++id) {
    if (!IsFrame(id)) continue;
    SetWindowPos(control(id), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  for (HWND list : {lsttracks_.window(), lsttracks2_.window()}) {
    // A list is one tool to the tooltip, whichever entry is under the pointer. The subclass
    // watches the pointer so that the text can follow the entry; it receives this object as its
    // reference data.
    SetWindowSubclass(list, ListHover, 0, reinterpret_cast<DWORD_PTR>(this));
  }
}

// Runs after createControls(), as each tool is named by the handle of an existing control. The
// loop relies on the ids from kFrame4 to kLastControl being consecutive. No text is stored:
// LPSTR_TEXTCALLBACKW makes the tooltip ask the window with TTN_GETDISPINFOW, so a warning that
// has come or gone since is taken into account.
void MainWindow::addTips() {
  tips_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, GetModuleHandleW(nullptr),
                          nullptr);
  for (int id = kFrame4; id <= kLastControl; ++id) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control(id));
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

LRESULT CALLBACK MainWindow::ListHover(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR self) {
  if (message == WM_MOUSEMOVE) {
    auto* window = reinterpret_cast<MainWindow*>(self);
    const auto hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lParam);
    // The low word is the nearest entry even when the point lies outside the client area; the high
    // word tells that case, and it becomes -1.
    const int row = HIWORD(hit) ? -1 : LOWORD(hit);
    // Another entry: the tooltip asks for its text again.
    if (row != window->hoveredRow_) {
      window->hoveredRow_ = row;
      SendMessageW(window->tips_, TTM_UPDATE, 0, 0);
    }
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

// Measures with fonts at kBaseDpi, whatever the window's DPI, because LayOutMainWindow works in
// those units. Each width gets 4 units to spare.
void MainWindow::measureTexts() {
  const Fonts base(kBaseDpi);
  const auto written = [](HFONT font, std::string_view text) {
    const std::wstring wide = Utf16(text);
    return TextSize(font, wide.c_str(), static_cast<int>(wide.size())).cx + 4.0;
  };
  const auto width = [&](std::string_view text) { return written(base.normal(), text); };
  const Form1& f = form_;
  texts_.tempo1Label = width(f.txttempo1.label);
  texts_.tempo2Label = width(f.txttempo2.label);
  texts_.dureeLabel = width(f.txtduree.label);
  texts_.octLabel = width(f.txtoct.label);
  texts_.fromLabel = width(f.txtfrom.label);
  texts_.toLabel = width(f.txtto.label);
  texts_.loseLabel = width(f.txtlose.label);
  texts_.heardLabel = width(f.txtheard.label);
  // The real figures change while the program runs, so sample digits reserve room for five-digit
  // numbers, in the bold font these fields are given by setFonts().
  texts_.loseFigure = written(base.bold(), "00000");
  texts_.heardFigure = written(base.bold(), "00000 of 00000");
  texts_.arpeggioLabel = width(f.txtarpeggio.label);
  // Emptied first, since every change of DPI measures again and would otherwise append a second
  // set of widths.
  texts_.modeOptions.clear();
  for (const Control& option : f.modeOptions) texts_.modeOptions.push_back(width(option.caption));
  texts_.separateBox = width(f.chkseparate.caption);
  texts_.repeats = width("Repeated notes separated: 00000");
  texts_.dataTypeLabel = width(f.Frame5.label);
  texts_.formatOptions.clear();
  for (const Control& option : f.formatOptions) texts_.formatOptions.push_back(width(option.caption));
  texts_.settingsHint = width(f.lblsettings.caption);
  texts_.sizeLabel = width(f.txtsize.label);
  texts_.playerButton = width(f.cmdplayer.caption);
  texts_.trackRow = TrackList::EntryHeight(base.normal(), kBaseDpi);
}

// All children get the normal font first, then three of them the bold one, so the loops cannot
// change places. The tooltip is a popup and not among the children, so it is served separately;
// its maximum width also lets long texts wrap.
void MainWindow::setFonts() {
  for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.normal()), FALSE);
  }
  for (int id : {kTxtlose, kTxtheard, kLblsettings}) {
    SendMessageW(control(id), WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.bold()), FALSE);
  }
  lsttracks_.setFont(fonts_.normal());
  lsttracks2_.setFont(fonts_.normal());
  roll().setFont(fonts_.normal());
  SendMessageW(tips_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.normal()), FALSE);
  SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, Scale(400, fonts_.dpi()));
}

// The fonts come first, as setFonts() hands them to the controls and layOut() takes its DPI from
// them.
void MainWindow::applyDpi() {
  fonts_ = Fonts(DpiOf(window_));
  measureTexts();
  setFonts();
  layOut();
  InvalidateRect(window_, nullptr, TRUE);
}

// Pixels become base units for the layout, and its boxes become pixels again. At one and a half
// times kBaseDpi, a client area 1200 pixels wide is laid out as 800 units.
void MainWindow::layOut() {
  if (!created_) return;
  RECT client{};
  GetClientRect(window_, &client);
  const UINT dpi = fonts_.dpi();
  const double unit = double(kBaseDpi) / dpi;
  const auto boxes = LayOutMainWindow(client.right * unit, client.bottom * unit, texts_);
  HDWP moves = BeginDeferWindowPos(static_cast<int>(boxes.size()));
  for (const auto& [id, box] : boxes) {
    const int left = Scale(box.x, dpi), top = Scale(box.y, dpi);
    // Both edges are scaled and then subtracted, instead of scaling the width. A box ending at 101
    // and its neighbour starting at 101 so meet at the same pixel, and rounding leaves no gap or
    // overlap.
    const int width = Scale(box.x + box.width, dpi) - left, height = Scale(box.y + box.height, dpi) - top;
    // DeferWindowPos may return another handle, or null on failure. After a null the remaining
    // boxes are skipped and the batch is not ended.
    if (moves) moves = DeferWindowPos(moves, control(id), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (moves) EndDeferWindowPos(moves);
}

void MainWindow::eraseBackground(HDC dc) const {
  // The frames paint only their border and caption: the window fills what
  // they hold, and nothing under the other controls, which paint themselves.
  const int saved = SaveDC(dc);
  for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // Hidden controls are not cut out, because they paint nothing and their place would keep old
    // pixels.
    if (!IsWindowVisible(child) || IsFrame(GetDlgCtrlID(child))) continue;
    RECT area{};
    GetWindowRect(child, &area);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&area), 2);
    ExcludeClipRect(dc, area.left, area.top, area.right, area.bottom);
  }
  RECT client{};
  GetClientRect(window_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  // Gives the device context back without the clipping added above.
  RestoreDC(dc, saved);
}

void MainWindow::minimumSize(MINMAXINFO& limits) const {
  const UINT dpi = DpiOf(window_);
  const RECT frame = FrameAround(window_, SIZE{Scale(kLeastWidth, dpi), Scale(LeastHeight(), dpi)}, true);
  // Never more than the screen holds: there the layout squeezes the roll.
  const RECT work = WorkAreaOf(window_);
  limits.ptMinTrackSize = POINT{std::min(frame.right - frame.left, work.right - work.left),
                                std::min(frame.bottom - frame.top, work.bottom - work.top)};
  // A window at 200 % may be larger than the screen when a program asks for it.
  limits.ptMaxTrackSize = POINT{std::max(limits.ptMaxTrackSize.x, 32000L), std::max(limits.ptMaxTrackSize.y, 32000L)};
}

// Adds what the frame takes now to the size asked for. With an outer width of 816 and a client
// width of 800, asking for 1000 sets 1016.
void MainWindow::resizeClient(int width, int height) {
  // The frame and menu bar keep the size they have.
  RECT outer{}, inner{};
  GetWindowRect(window_, &outer);
  GetClientRect(window_, &inner);
  SetWindowPos(window_, nullptr, 0, 0, width + (outer.right - outer.left) - inner.right,
               height + (outer.bottom - outer.top) - inner.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::sizeForOpening() {
  const UINT dpi = DpiOf(window_);
  const RECT frame = FrameAround(window_, SIZE{Scale(kOpeningWidth, dpi), Scale(kOpeningHeight, dpi)}, true);
  // No larger than the screen it opens on, and wholly on it.
  const RECT work = WorkAreaOf(window_);
  const LONG width = std::min(frame.right - frame.left, work.right - work.left);
  const LONG height = std::min(frame.bottom - frame.top, work.bottom - work.top);
  RECT now{};
  GetWindowRect(window_, &now);
  // The width was limited to the work area above, so the clamp's bounds are in order. On a work
  // area from 0 to 1920, a window 1200 wide that stands at 900 moves to 720.
  const LONG left = std::clamp(now.left, work.left, work.right - width);
  const LONG top = std::clamp(now.top, work.top, work.bottom - height);
  SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::restorePlacement() {
  const std::optional<WindowPlacement> saved = ReadWindowPlacement(host_.preferences());
  if (!saved) return;
  const ScreenRect& frame = saved->frame;
  // The normal position counts from the work area of the primary screen;
  // the monitor nearest to it gives the room the window may take.
  const RECT wanted{frame.x, frame.y, frame.x + frame.width, frame.y + frame.height};
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const ScreenRect fitted =
      FittedInto(frame, {work.left, work.top, work.right - work.left, work.bottom - work.top});
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  // Fills in the fields that are not changed below, so that they are set back as they were.
  GetWindowPlacement(window_, &placement);
  placement.showCmd = SW_HIDE;  // WinMain shows it
  placement.rcNormalPosition = {fitted.x, fitted.y, fitted.x + fitted.width, fitted.y + fitted.height};
  SetWindowPlacement(window_, &placement);
  // Only remembered here; whoever shows the window asks startsMaximized().
  startsMaximized_ = saved->maximized;
}

// Saves the normal rectangle, which Windows keeps while the window is maximised or minimised, so
// the size to return to is not lost. If it cannot be read or is empty, the earlier saved placement
// stays.
void MainWindow::savePlacement() const {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  if (!GetWindowPlacement(window_, &placement)) return;
  const RECT& normal = placement.rcNormalPosition;
  if (normal.right <= normal.left || normal.bottom <= normal.top) return;
  WriteWindowPlacement(host_.preferences(),
                       {{normal.left, normal.top, normal.right - normal.left, normal.bottom - normal.top},
                        placement.showCmd == SW_SHOWMAXIMIZED || IsZoomed(window_) != FALSE});
}

// Posting returns at once, and the file is opened when the loop dispatches the message. The path
// waits in openingFile_.
void MainWindow::openAtStart(std::string path) {
  openingFile_ = std::move(path);
  PostMessageW(window_, kOpenAtStart, 0, 0);
}

void MainWindow::dropped(HDROP drop) {
  // Exactly one file: a MIDI file to open.
  std::wstring path;
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
    // The length is asked for first and comes without the closing NUL, hence the extra place. The
    // second call returns the characters copied, again without it: a path of 10 gets room for 11
    // and is cut back to 10.
    path.resize(DragQueryFileW(drop, 0, nullptr, 0) + 1);
    path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
  }
  // Frees the drop's memory before the file is opened, since the path has been copied. With
  // several files dropped the path is still empty and nothing opens.
  DragFinish(drop);
  if (!path.empty()) form_.openDropped(Utf8(path));
}

// The limit label is in warning colours whenever it paints, other fields only while their model
// control has a warning. ShownControl may give null, which counts as no warning.
LRESULT MainWindow::fieldColours(HDC dc, HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
  const Control* shown = ShownControl(form_, GetDlgCtrlID(field));
  const bool warned = GetDlgCtrlID(field) == kLbllimit || (shown && !shown->warning.empty());
  if (!warned) {
    return DefWindowProcW(window_, message, wParam, lParam);
  }
  // A field with a warning standing shows it in the warning colours.
  SetTextColor(dc, kWarningText);
  SetBkColor(dc, kWarningBackground);
  // Windows fills the field with the returned brush but does not take it over, so one brush serves
  // all calls until the destructor deletes it.
  return reinterpret_cast<LRESULT>(warningBrush_);
}

}  // namespace tonkari::win32
