// A track list box of the main window: each entry is its track number, drawn
// with the track's details beside it in a quieter colour (the entry's text
// stays the number); the details of the entry under the pointer are its
// tooltip.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tonkari {
class Form1;
class TextList;
}  // namespace tonkari

namespace tonkari::win32 {

class TrackList {
 public:
  // An owner-drawn list box with several entries selectable, in the model's order.
  static constexpr DWORD kStyle = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_EXTENDEDSEL | LBS_NOTIFY |
                                  LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;

  explicit TrackList(HWND list = nullptr) : list_(list) {}
  HWND window() const { return list_; }

  // Shows the entries of `list` with their details, and its selection.
  void show(const TextList& list, const Form1& form);
  // The rows the user selected.
  std::vector<int> selectedRows() const;
  // The details beside the entry `row`; empty when none.
  const std::string& details(int row) const;
  // The details of the entry under the pointer, for the tooltip.
  const std::string& detailsUnderPointer() const;
  // Draws one entry (WM_DRAWITEM).
  void draw(const DRAWITEMSTRUCT& item) const;
  // The entry height for this font.
  void setFont(HFONT font);
  // The height of an entry written in `font` on a screen of `dpi`.
  static int EntryHeight(HFONT font, UINT dpi);

 private:
  HWND list_;
  std::vector<std::string> entries_;
  std::vector<std::string> details_;
  std::vector<int> selection_;  // the selection shown, so an unchanged one costs nothing
};

}  // namespace tonkari::win32
