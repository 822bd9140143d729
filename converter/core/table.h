#pragma once
// Working table: rows numbered from 1, cells addressed by column from 1, all text.

#include <functional>
#include <string>
#include <vector>

#include "core/large_allocator.h"

namespace tonkari {

class Table {
 public:
  explicit Table(std::vector<std::string> headers = {});

  const std::vector<std::string>& headers() const { return headers_; }
  int count() const { return count_; }
  bool empty() const { return count_ == 0; }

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
  // Gives every column up to `lastColumn` a cell in each present row, so that
  // filling them row by row allocates no more.
  void prepareColumns(int lastColumn);
  // Makes room for `rows` rows in the first column ahead of appending.
  void reserve(int rows);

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
  // Cells are kept column by column: a column exists once any of its cells
  // was written and then holds one text per stored row, so a million rows
  // cost one text per written cell and no allocation per row. Tags likewise.
  using Column = std::vector<std::string, LargeAllocator<std::string>>;
  using Columns = std::vector<Column>;

  // Stored place of a row (from 1), through the pending order.
  size_t place(int row) const;
  // Applies a pending order to the stored cells; done before any change, so
  // that successive sorts only reorder row numbers.
  void settle();
  static const std::string& get(const Columns& columns, size_t place, int column);
  void put(Columns& columns, size_t place, int column, std::string text);

  std::vector<std::string> headers_;
  Columns cells_;
  Columns tags_;
  int count_ = 0;
  // Stored place of each row after a sort not yet applied; empty otherwise.
  std::vector<int> pending_;
  bool sorted_ = false;
  int sortKey_ = 0;
  int sortOrder_ = 0;
};

}  // namespace tonkari
