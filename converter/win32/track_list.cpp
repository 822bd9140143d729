/*
 * Keeps an owner-drawn list box in step with a list of the model and paints its rows. show()
 * copies the entries, their details and the selection, and sends the box only what differs from
 * those copies. draw() and the tooltip look up their texts by row in the copies, so both must stay
 * in the same order. The user's selection travels the other way: selectedRows() asks the box
 * itself.
 */
#include "track_list.h"

#include "app/form1.h"
#include "app/track_details_text.h"
#include "dpi.h"
#include "window_text.h"

namespace tonkari::win32 {

void TrackList::show(const TextList& list, const Form1& form) {
  if (entries_ != list.items()) {
    entries_ = list.items();
    details_.clear();
    // LB_RESETCONTENT also drops the box's selection, so the remembered one is emptied to match;
    // otherwise an unchanged model selection would return early below and leave the new rows
    // unselected.
    selection_.clear();
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    for (const std::string& entry : entries_) {
      SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf16(entry).c_str()));
      details_.push_back(TrackDetailsText(form.detailsOf(entry)));
    }
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    // Turning WM_SETREDRAW back on repaints nothing by itself, so the rows added while it was off
    // need this.
    InvalidateRect(list_, nullptr, TRUE);
  }
  if (list.selection() == selection_) return;
  selection_ = list.selection();
  for (int row = 0; row < list.count(); ++row) {
    const bool selected = list.isSelected(row);
    if ((SendMessageW(list_, LB_GETSEL, row, 0) > 0) != selected) SendMessageW(list_, LB_SETSEL, selected, row);
  }
}

std::vector<int> TrackList::selectedRows() const {
  const auto count = SendMessageW(list_, LB_GETSELCOUNT, 0, 0);
  if (count <= 0) return {};
  std::vector<int> rows(static_cast<size_t>(count));
  rows.resize(static_cast<size_t>(SendMessageW(list_, LB_GETSELITEMS, count, reinterpret_cast<LPARAM>(rows.data()))));
  return rows;
}

const std::string& TrackList::details(int row) const {
  static const std::string none;
  // The shared empty string lets a missing row return a reference that stays valid.
  return row >= 0 && row < static_cast<int>(details_.size()) ? details_[static_cast<size_t>(row)] : none;
}

const std::string& TrackList::detailsUnderPointer() const {
  POINT at{};
  GetCursorPos(&at);
  ScreenToClient(list_, &at);
  const auto hit = SendMessageW(list_, LB_ITEMFROMPOINT, 0, MAKELPARAM(at.x, at.y));
  // The high word is set when the point lies outside every entry.
  return HIWORD(hit) ? details(-1) : details(LOWORD(hit));
}

int TrackList::EntryHeight(HFONT font, UINT dpi) { return TextSize(font, L"0").cy + Scale(3, dpi); }

void TrackList::setFont(HFONT font) {
  SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // In a fixed-height list box this sets the height of every row, not just row 0.
  SendMessageW(list_, LB_SETITEMHEIGHT, 0, EntryHeight(font, DpiOf(list_)));
}

void TrackList::draw(const DRAWITEMSTRUCT& item) const {
  // An empty list box with the focus asks for a draw with item -1.
  if (item.itemID == static_cast<UINT>(-1)) return;
  const bool selected = item.itemState & ODS_SELECTED;
  const bool enabled = IsWindowEnabled(list_);
  HDC dc = item.hDC;
  FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  const int row = static_cast<int>(item.itemID);
  const std::wstring number = row < static_cast<int>(entries_.size()) ? Utf16(entries_[static_cast<size_t>(row)]) : L"";
  const int padding = Scale(2, DpiOf(list_));
  RECT text = item.rcItem;
  text.left += padding;
  SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  DrawTextW(dc, number.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  // The number takes a fixed column, the details the rest of the row.
  SIZE column{};
  // Measuring three digits and a space, not the number itself, makes the details of rows 7 and 12
  // start at the same x.
  GetTextExtentPoint32W(dc, L"000 ", 4, &column);
  text.left += column.cx + padding;
  text.right -= padding;
  SetTextColor(dc, GetSysColor(selected && enabled ? COLOR_HIGHLIGHTTEXT : COLOR_GRAYTEXT));
  const std::wstring details = Utf16(this->details(row));
  DrawTextW(dc, details.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

}  // namespace tonkari::win32
