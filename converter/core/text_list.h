#pragma once
// Text list: entries numbered from 0, optionally kept in ascending text order,
// with the selection of a list box (one entry, or several).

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

  // The first selected entry, -1 when none.
  int selected() const { return selected_.empty() ? -1 : selected_.front(); }
  // Every selected entry, in ascending order.
  const std::vector<int>& selection() const { return selected_; }
  // Selects this entry alone (-1: none).
  void select(int index);
  // Selects these entries (any order, each once).
  void selectAll(std::vector<int> indices);
  bool isSelected(int index) const;

 private:
  bool sorted_;
  std::vector<std::string> items_;
  std::vector<int> selected_;  // ascending
};

}  // namespace tonkari
