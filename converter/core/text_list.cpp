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
  const int index = static_cast<int>(where - items_.begin());
  items_.insert(where, std::move(text));
  if (selected_ >= index) ++selected_;  // the selection follows its entry
  return index;
}

void TextList::remove(int index) {
  at(index);  // range check
  items_.erase(items_.begin() + index);
  if (selected_ == index) selected_ = -1;
  else if (selected_ > index) --selected_;
}

void TextList::clear() {
  items_.clear();
  selected_ = -1;
}

void TextList::select(int index) {
  if (index < -1 || index >= count()) throw std::out_of_range("text list index out of range");
  selected_ = index;
}

}  // namespace tonkari
