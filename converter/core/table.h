#pragma once
// Working table: rows numbered from 1, cells addressed by column from 1, all text.

#include <functional>
#include <string>
#include <vector>

namespace tonkari {

class Table {
 public:
  // One row: its cells (column 1 first) and a spare tag per cell. Both vectors
  // grow only as far as a column is written, so one-column rows stay small.
  struct Row {
    std::vector<std::string> cells;
    std::vector<std::string> tags;
  };

  explicit Table(std::vector<std::string> headers = {});

  const std::vector<std::string>& headers() const { return headers_; }
  int count() const { return static_cast<int>(rows_.size()); }
  bool empty() const { return rows_.empty(); }

  // Appends a row whose first cell is `text`; returns its number.
  int append(std::string text);
  // Text of a cell; empty when the row has nothing in that column.
  const std::string& cell(int row, int column) const;
  void setCell(int row, int column, std::string text);
  const std::string& tag(int row, int column) const;
  void setTag(int row, int column, std::string tag);
  // Removes one row; the rows below move up one place.
  void remove(int row);
  // Removes every row for which `doomed(row number)` holds, in one pass;
  // numbers passed are those before any removal.
  void removeWhere(const std::function<bool(int row)>& doomed);
  void clear();
  void reserve(int rows) { rows_.reserve(static_cast<size_t>(rows)); }

  // Sort settings. Switching the sorted mode on orders the rows by the text
  // of the key column (stable, byte order), descending when the order is 1.
  bool sorted() const { return sorted_; }
  void setSorted(bool on);
  int sortKey() const { return sortKey_; }  // 0-based column number
  void setSortKey(int column0) { sortKey_ = column0; }
  int sortOrder() const { return sortOrder_; }  // 0 ascending, 1 descending
  void setSortOrder(int order) { sortOrder_ = order; }
  // Puts the rows in the order given (0-based indices of the present rows,
  // each once) and leaves the sorted mode on; for sorts done outside.
  void arrange(const std::vector<int>& order);

 private:
  Row& at(int row);
  const Row& at(int row) const;

  std::vector<std::string> headers_;
  std::vector<Row> rows_;
  bool sorted_ = false;
  int sortKey_ = 0;
  int sortOrder_ = 0;
};

}  // namespace tonkari
