/*
 * Keeps a list's entries and its selected indices in step. The selection stays ascending, unique
 * and in range: selectAll establishes this, add and remove preserve it by shifting indices, and
 * isSelected's binary search depends on it.
 */
#include "core/text_list.h"

#include <algorithm>
#include <stdexcept>

namespace tonkari {

const std::string& TextList::at(int index) const {
  if (index < 0 || index >= count()) throw std::out_of_range("text list index out of range");
  return items_[static_cast<size_t>(index)];
}

int TextList::add(std::string text) {
  auto where = sorted_ ? std::upper_bound(items_.begin(), items_.end(), text) : items_.end();
  // Taken before the insertion, which invalidates the iterator.
  const int index = static_cast<int>(where - items_.begin());
  items_.insert(where, std::move(text));
  for (int& selected : selected_) {
    if (selected >= index) ++selected;  // the selection follows its entries
  }
  return index;
}

void TextList::remove(int index) {
  at(index);  // range check
  items_.erase(items_.begin() + index);
  // Must precede the shift: with 1 and 2 selected, removing 1 leaves 2, which then becomes 1.
  std::erase(selected_, index);
  for (int& selected : selected_) {
    if (selected > index) --selected;
  }
}

void TextList::clear() {
  items_.clear();
  selected_.clear();
}

void TextList::select(int index) {
  if (index == -1) return selectAll({});
  selectAll({index});
}

void TextList::selectAll(std::vector<int> indices) {
  // Checked before anything changes, so a bad index leaves the old selection intact.
  for (int index : indices) {
    if (index < 0 || index >= count()) throw std::out_of_range("text list index out of range");
  }
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  selected_ = std::move(indices);
}

bool TextList::isSelected(int index) const {
  return std::binary_search(selected_.begin(), selected_.end(), index);
}

}  // namespace tonkari
