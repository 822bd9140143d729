#pragma once
// Working table: rows numbered from 1, cells addressed by column from 1, all text.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/large_allocator.h"

namespace tonkari {

// Holds the bytes of texts too long to sit inside their cell, in blocks
// that never move: a text stays where it is until the store is emptied.
class TextStore {
 public:
  TextStore() = default;
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;
  // The blocks change hands: texts stay where they are.
  TextStore(TextStore&& other) noexcept { *this = std::move(other); }
  TextStore& operator=(TextStore&& other) noexcept;
  ~TextStore() { clear(); }

  // A lasting copy of `text`.
  const char* keep(std::string_view text);
  void clear();

 private:
  struct Block {
    char* data;
    size_t size;
  };
  static constexpr size_t kFirstBlock = size_t(16) << 10;
  static constexpr size_t kLargestBlock = size_t(2) << 20;  // a huge page

  std::vector<Block> blocks_;  // every block, to be freed
  char* free_ = nullptr;       // where the block being filled has room
  size_t room_ = 0;
  // Blocks grow fourfold from 16 KiB to 2 MiB, so that a large table soon
  // takes huge pages; a text larger than a quarter of the next block gets a
  // block of its own.
  size_t nextBlock_ = kFirstBlock;
};

// The text of one cell in 16 bytes: up to 15 bytes inside the cell, longer
// texts in the table's TextStore. Most cells are short numbers and note
// names, so a million-row table stays small and needs no allocation per cell.
class CellText {
 public:
  CellText() = default;
  // `store` keeps the bytes of a text longer than 15 bytes.
  CellText(std::string_view text, TextStore& store) {
    if (text.size() <= kInside) putInside(text);
    else putOutside(text, store);
  }

  std::string_view view() const {
    const auto length = static_cast<unsigned char>(bytes_[kInside]);
    return length == kOutside ? outside() : std::string_view(bytes_, length);
  }

 private:
  static constexpr size_t kInside = 15;
  static constexpr unsigned char kOutside = 0xFF;

  void putInside(std::string_view text);
  void putOutside(std::string_view text, TextStore& store);
  std::string_view outside() const;

  // Bytes 0-14 the text, byte 15 its length; or, when byte 15 is kOutside,
  // bytes 0-7 the address of the kept text and bytes 8-11 its length.
  alignas(8) char bytes_[16] = {};
};

class Table {
 public:
  explicit Table(std::vector<std::string> headers = {});

  const std::vector<std::string>& headers() const { return headers_; }
  int count() const { return count_; }
  bool empty() const { return count_ == 0; }

  // Appends a row whose first cell is `text`; returns its number.
  int append(std::string_view text);
  // Appends a row with the given cells from column 1 on; returns its number.
  int appendRow(std::initializer_list<std::string_view> cells);
  // Text of a cell; empty when the row has nothing in that column. The view
  // stays valid until that cell is written or rows are added or removed.
  std::string_view cell(int row, int column) const { return get(cells_, place(row), column); }
  void setCell(int row, int column, std::string_view text);
  std::string_view tag(int row, int column) const { return get(tags_, place(row), column); }
  void setTag(int row, int column, std::string_view tag);
  // Removes one row; the rows below move up one place.
  void remove(int row);
  // Removes every row for which `doomed(row number)` holds, in one pass;
  // numbers passed are those before any removal.
  void removeWhere(const std::function<bool(int row)>& doomed);
  void clear();
  // Gives every column up to `lastColumn` a cell in each present row, so that
  // filling them row by row allocates no more.
  void prepareColumns(int lastColumn);
  // Makes room for `rows` rows in the first `columns` columns ahead of appending.
  void reserve(int rows, int columns = 1);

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
  // was written and then holds one cell per stored row, so a million rows
  // cost one small cell per written cell and no allocation per row. Tags
  // likewise.
  using Column = std::vector<CellText, LargeAllocator<CellText>>;
  using Columns = std::vector<Column>;

  // Stored place of a row (from 1), through the pending order.
  size_t place(int row) const {
    if (row < 1 || row > count_) throw std::out_of_range("table row out of range");
    const auto index = static_cast<size_t>(row - 1);
    return pending_.empty() ? index : static_cast<size_t>(pending_[index]);
  }
  // Applies a pending order to the stored cells; done before any change, so
  // that successive sorts only reorder row numbers.
  void settle() {
    if (!pending_.empty()) applyPendingOrder();
  }
  void applyPendingOrder();
  static std::string_view get(const Columns& columns, size_t place, int column) {
    if (column < 1 || static_cast<size_t>(column) > columns.size()) return {};
    const Column& cells = columns[static_cast<size_t>(column - 1)];
    return place < cells.size() ? cells[place].view() : std::string_view();
  }
  void put(Columns& columns, size_t place, int column, std::string_view text);

  std::vector<std::string> headers_;
  Columns cells_;
  Columns tags_;
  TextStore store_;  // long texts of cells and tags
  int count_ = 0;
  // Stored place of each row after a sort not yet applied; empty otherwise.
  std::vector<int> pending_;
  bool sorted_ = false;
  int sortKey_ = 0;
  int sortOrder_ = 0;
};

}  // namespace tonkari
