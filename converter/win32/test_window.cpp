/*
 * Drives the main window from tests by sending it the messages a user would cause, and captures
 * its pixels. TestHost replaces what would need a person or another program: file dialogs take
 * their answers from lists filled beforehand, and program starts are only recorded. Clicks and
 * commands are sent, not posted, so their handling is over when the helper returns; PumpMessages()
 * deals with what was posted meanwhile.
 */
#include "test_window.h"

#include <filesystem>

#include "window_text.h"

namespace tonkari::win32 {

std::optional<FileChoice> TestHost::openFileDialog(const FileDialogRequest&) { return NextAnswer(openAnswers); }

std::optional<FileChoice> TestHost::saveFileDialog(const FileDialogRequest&) { return NextAnswer(saveAnswers); }

StartResult TestHost::startProgram(const Command& command) {
  // Nothing is started: the command's text is kept for the test to check, and the result is fixed.
  started.push_back(command.text());
  return {true, 0, {}};
}

void TestHost::yield() {
  Win32Host::yield();
  if (onYield) onYield();
}

// `form` is built from `host`, and `window` from both, so the class must declare them in this
// order.
TestWindow::TestWindow(const std::string& programFolder, std::unique_ptr<AudioOutput> audio, Preferences* store)
    : host(programFolder, store), form(host), window(form, host, std::move(audio)) {}

void TestWindow::open(const std::string& path) {
  // Queued first, because the command below asks for the file before SendMessageW returns.
  host.openAnswers.push_back(FileChoice{path, Utf8Path(path).filename().string()});
  SendMessageW(window.window(), WM_COMMAND, MAKEWPARAM(kMnuOpen, 0), 0);
}

void TestWindow::chooseAllTracks() {
  // Relies on the add button taking the chosen entry out of the list: the loop ends only when the
  // list is empty.
  while (!entries(kLsttracks).empty()) {
    clickEntry(kLsttracks, 0);
    press(kCmdAdd);
  }
}

void TestWindow::press(int id) { SendMessageW(window.control(id), BM_CLICK, 0, 0); }

void TestWindow::pressWithControl(int id, WPARAM key) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // The high bit means the key is down. Setting the thread's key state is needed because a key
  // message does not say whether Ctrl is held.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  MSG press{window.control(id), WM_KEYDOWN, key, 1, 0, {}};
  host.deliver(press);
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
}

void TestWindow::clickEntry(int list, int row, bool twice) {
  const HWND box = window.control(list);
  RECT entry{};
  SendMessageW(box, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&entry));
  // The middle of the row: an entry from (0, 32) to (100, 48) is clicked at (50, 40). The row must
  // be scrolled into view.
  const LPARAM at = MAKELPARAM((entry.left + entry.right) / 2, (entry.top + entry.bottom) / 2);
  SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(box, WM_LBUTTONUP, 0, at);
  if (twice) {
    // A real double click arrives as down, up, double click, up, and the first pair has already
    // been sent.
    SendMessageW(box, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    SendMessageW(box, WM_LBUTTONUP, 0, at);
  }
}

std::vector<std::string> TestWindow::entries(int list) const {
  const HWND box = window.control(list);
  std::vector<std::string> texts;
  const auto count = SendMessageW(box, LB_GETCOUNT, 0, 0);
  for (int row = 0; row < count; ++row) {
    // One character more for the terminating null that LB_GETTEXT writes; the resize then cuts it
    // off. A text of 3 needs 4 and ends at 3.
    std::wstring text(static_cast<size_t>(SendMessageW(box, LB_GETTEXTLEN, row, 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(SendMessageW(box, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text.data()))));
    texts.push_back(Utf8(text));
  }
  return texts;
}

void PressButton(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void Type(HWND field, std::wstring_view text) {
  for (wchar_t key : text) SendMessageW(field, WM_CHAR, key, 1);
}

void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // Dropped, so that a quit request from one window does not stop the pumping of the messages
    // after it.
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

namespace {

// A 32-bit picture drawn by `draw` into a bitmap of this size.
Picture Draw(SIZE size, const std::function<void(HDC)>& draw) {
  Picture picture;
  picture.width = size.cx;
  picture.height = size.cy;
  if (size.cx <= 0 || size.cy <= 0) return {};
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(format.bmiHeader);
  format.bmiHeader.biWidth = size.cx;
  format.bmiHeader.biHeight = -size.cy;  // rows from the top
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  draw(memory);
  // GDI may hold drawing calls back in a batch; they must be carried out before the pixels are
  // read directly.
  GdiFlush();
  const auto* pixels = static_cast<const uint32_t*>(bits);
  const size_t count = static_cast<size_t>(size.cx) * size.cy;
  picture.pixels.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // The bitmap stores red in bits 16 to 23, while RGB() puts it in the lowest byte: 0xff0000
    // becomes 0x0000ff.
    picture.pixels.push_back(RGB((pixels[i] >> 16) & 0xff, (pixels[i] >> 8) & 0xff, pixels[i] & 0xff));
  }
  SelectObject(memory, old);
  // The pixels belong to the bitmap, so they are copied out before this.
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return picture;
}

}  // namespace

Picture ScreenPicture(HWND window) {
  RECT area{};
  GetWindowRect(window, &area);
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // A window partly outside the primary screen gives an empty picture, as its pixels cannot all be
  // copied from there.
  if (area.left < screen.left || area.top < screen.top || area.right > screen.right || area.bottom > screen.bottom) {
    return {};
  }
  return Draw(SIZE{area.right - area.left, area.bottom - area.top}, [&area](HDC picture) {
    HDC shown = GetDC(nullptr);
    // Copied from the screen itself, so anything that covers the window is in the picture too.
    BitBlt(picture, 0, 0, area.right - area.left, area.bottom - area.top, shown, area.left, area.top, SRCCOPY);
    ReleaseDC(nullptr, shown);
  });
}

Picture PaintedPicture(SIZE size, const std::function<void(HDC)>& paint) {
  return Draw(size, [&](HDC picture) {
    const RECT all{0, 0, size.cx, size.cy};
    // A white ground shows which parts `paint` leaves untouched.
    FillRect(picture, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    paint(picture);
  });
}

}  // namespace tonkari::win32
