#pragma once
// Text list: entries numbered from 0, optionally kept in ascending text order,
// with the single selection of a list box.

#include <string>
#include <vector>

namespace tonkari {

class TextList {
 public:
  explicit TextList(bool sorted = false) : sorted_(sorted) {}

  bool sorted() const { return sorted_; }
  int count() const { return static_cast<int>(items_.size()); }
  bool empty() const { return items_.empty(); }
  const std::string& at(int index) const;
  const std::vector<std::string>& items() const { return items_; }

  // Appends, or in a sorted list inserts after the entries not greater than
  // `text`; returns the index it took.
  int add(std::string text);
  void remove(int index);
  void clear();

  // Selected entry, -1 when none.
  int selected() const { return selected_; }
  void select(int index);
  bool isSelected(int index) const { return index >= 0 && index == selected_; }

 private:
  bool sorted_;
  std::vector<std::string> items_;
  int selected_ = -1;
};

}  // namespace tonkari
