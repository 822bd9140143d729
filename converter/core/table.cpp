/*
 * Keeps a table column by column in 16-byte cells and sorts it without moving them. A sort only
 * records in pending_ where each row is stored; reads go through that map, and changes to rows,
 * except clear, first call settle, which applies it to cells and tags alike. Texts longer than 15
 * bytes lie in the TextStore, which frees its blocks only all at once, so cells can be copied
 * within the table while their addresses stay good.
 */
#include "core/table.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace tonkari {
namespace {

// Works in place: `kept` never runs ahead of `i`, so no cell is overwritten before it has been
// looked at.
template <class Column, class Keep>
void CompactColumn(Column& column, Keep keep) {
  size_t kept = 0;
  for (size_t i = 0; i < column.size(); ++i) {
    if (!keep(i)) continue;
    if (kept != i) column[kept] = column[i];
    ++kept;
  }
  column.resize(kept);
}

// order[i] is the old place of the cell that ends up at i. Only the 16 bytes of a cell are copied,
// so long texts stay put.
template <class Column>
void Permute(Column& column, const std::vector<int>& order) {
  Column arranged;
  arranged.reserve(column.size());
  for (int i : order) arranged.push_back(column[static_cast<size_t>(i)]);
  column = std::move(arranged);
}

}  // namespace

const char* TextStore::keep(std::string_view text) {
  if (text.size() > room_) {
    // In a fresh store the next block is 16384 bytes, so a text of 5000 bytes (over 4096) gets its
    // own block. free_ and room_ then still point into the block being filled, whose rest stays
    // usable.
    const bool alone = text.size() > nextBlock_ / 4;
    const size_t size = alone ? text.size() : nextBlock_;
    blocks_.push_back({static_cast<char*>(AllocateLarge(size)), size});
    nextBlock_ = std::min(nextBlock_ * 4, kLargestBlock);
    if (alone) return static_cast<const char*>(std::memcpy(blocks_.back().data, text.data(), text.size()));
    free_ = blocks_.back().data;
    room_ = size;
  }
  char* at = free_;
  free_ += text.size();
  room_ -= text.size();
  return static_cast<const char*>(std::memcpy(at, text.data(), text.size()));
}

TextStore& TextStore::operator=(TextStore&& other) noexcept {
  // Without this test, clear would free the very texts that are to be kept.
  if (this == &other) return *this;
  clear();
  blocks_ = std::exchange(other.blocks_, {});
  free_ = std::exchange(other.free_, nullptr);
  room_ = std::exchange(other.room_, 0);
  nextBlock_ = std::exchange(other.nextBlock_, kFirstBlock);
  return *this;
}

void TextStore::clear() {
  // The size must be the one passed to AllocateLarge, because it selects the matching way to free.
  for (const Block& block : blocks_) FreeLarge(block.data, block.size);
  blocks_.clear();
  free_ = nullptr;
  room_ = 0;
  nextBlock_ = kFirstBlock;
}

void CellText::putInside(std::string_view text) {
  // Fixed-size copies that overlap, so that the compiler copies in place
  // instead of calling memcpy for a few bytes.
  const char* from = text.data();
  const size_t n = text.size();
  // With n = 11 the two copies cover bytes 0-7 and 3-10; with n = 1 the three single writes below
  // all hit byte 0.
  if (n >= 8) {
    std::memcpy(bytes_, from, 8);
    std::memcpy(bytes_ + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(bytes_, from, 4);
    std::memcpy(bytes_ + n - 4, from + n - 4, 4);
  } else if (n > 0) {
    bytes_[0] = from[0];
    bytes_[n / 2] = from[n / 2];
    bytes_[n - 1] = from[n - 1];
  }
  bytes_[kInside] = static_cast<char>(n);
}

void CellText::putOutside(std::string_view text, TextStore& store) {
  if (text.size() > UINT32_MAX) throw std::length_error("cell text too long");
  const char* kept = store.keep(text);
  const auto size = static_cast<uint32_t>(text.size());
  std::memcpy(bytes_, &kept, sizeof kept);
  std::memcpy(bytes_ + 8, &size, sizeof size);
  // An inside length is at most 15, so 0xFF in this byte cannot be mistaken for one.
  bytes_[kInside] = static_cast<char>(kOutside);
}

std::string_view CellText::outside() const {
  const char* kept;
  uint32_t size;
  std::memcpy(&kept, bytes_, sizeof kept);
  std::memcpy(&size, bytes_ + 8, sizeof size);
  return {kept, size};
}

Table::Table(std::vector<std::string> headers) : headers_(std::move(headers)) {}

void Table::applyPendingOrder() {
  for (Columns* columns : {&cells_, &tags_})
    for (auto& column : *columns)
      if (!column.empty()) Permute(column, pending_);
  pending_.clear();
}

// `place` is a stored place, so callers settle before working it out. The first text that isn't
// empty gives an absent column a cell for every row; a replaced long text keeps its bytes in the
// store until that is cleared.
void Table::put(Columns& columns, size_t place, int column, std::string_view text) {
  if (column < 1) throw std::out_of_range("table column must be at least 1");
  if (column > static_cast<int>(columns.size())) {
    if (text.empty()) return;  // absent cells already read as empty
    columns.resize(static_cast<size_t>(column));
  }
  auto& cells = columns[static_cast<size_t>(column - 1)];
  if (cells.size() < static_cast<size_t>(count_)) {
    if (text.empty()) return;
    cells.resize(static_cast<size_t>(count_));
  }
  cells[place] = CellText(text, store_);
}

int Table::append(std::string_view text) { return appendRow({text}); }

int Table::appendRow(std::initializer_list<std::string_view> cells) {
  // pending_ has one entry per present row, so a row added while it is in force would have no
  // entry to read.
  settle();
  if (cells_.size() < std::max<size_t>(cells.size(), 1)) cells_.resize(std::max<size_t>(cells.size(), 1));
  const size_t before = static_cast<size_t>(count_);
  ++count_;
  const std::string_view* text = cells.begin();
  for (Column& column : cells_) {
    const std::string_view cell = text != cells.end() ? *text++ : std::string_view();
    // A column is written (one cell per row, as column 1 always is) or
    // absent (no cells), and stays absent while only empty texts come.
    if (column.size() != before) {
      if (cell.empty()) continue;
      // If a column gets its first text in row 5, this adds four empty cells and the line below
      // the fifth, keeping cells and rows in step.
      column.resize(before);
    }
    column.emplace_back(cell, store_);
  }
  for (Column& column : tags_)
    if (!column.empty()) column.emplace_back();
  return count_;
}

void Table::setCell(int row, int column, std::string_view text) {
  settle();
  put(cells_, place(row), column, text);
}

void Table::setTag(int row, int column, std::string_view tag) {
  settle();
  put(tags_, place(row), column, tag);
}

void Table::remove(int row) {
  settle();
  const size_t at = place(row);
  for (Columns* columns : {&cells_, &tags_})
    for (auto& column : *columns)
      if (at < column.size()) column.erase(column.begin() + static_cast<long>(at));
  --count_;
}

void Table::removeWhere(const std::function<bool(int row)>& doomed) {
  settle();
  std::vector<bool> keep(static_cast<size_t>(count_));
  int kept = 0;
  // All answers are collected before any cell moves, so `doomed` can read the table by the numbers
  // it is given.
  for (int r = 1; r <= count_; ++r) kept += (keep[static_cast<size_t>(r - 1)] = !doomed(r));
  for (Columns* columns : {&cells_, &tags_})
    for (auto& column : *columns)
      if (!column.empty()) CompactColumn(column, [&](size_t i) { return keep[i]; });
  count_ = kept;
}

// Headers and sort settings survive; only rows, tags and their texts go.
void Table::clear() {
  cells_.clear();
  tags_.clear();
  store_.clear();
  pending_.clear();
  count_ = 0;
}

void Table::prepareColumns(int lastColumn) {
  settle();
  if (lastColumn > static_cast<int>(cells_.size())) cells_.resize(static_cast<size_t>(lastColumn));
  for (int c = 0; c < lastColumn; ++c) cells_[static_cast<size_t>(c)].resize(static_cast<size_t>(count_));
}

void Table::reserve(int rows, int columns) {
  settle();
  if (static_cast<int>(cells_.size()) < std::max(columns, 1)) cells_.resize(static_cast<size_t>(std::max(columns, 1)));
  for (int c = 0; c < columns; ++c) cells_[static_cast<size_t>(c)].reserve(static_cast<size_t>(std::max(rows, 0)));
}

void Table::setSorted(bool on) {
  sorted_ = on;
  if (!on) return;
  // Each row's key as its first 7 bytes (zero-padded) and its length, which
  // orders short texts exactly and cheaply; longer texts with equal starts are
  // compared in full.
  struct Entry {
    uint64_t prefix;
    int row;
  };
  std::vector<Entry> entries(static_cast<size_t>(count_));
  for (int r = 1; r <= count_; ++r) {
    // Read through the pending order, so a second sort starts from the rows as last arranged and
    // ties keep that arrangement.
    const std::string_view text = cell(r, sortKey_ + 1);
    uint64_t prefix = 0;
    for (size_t i = 0; i < 7; ++i) prefix = (prefix << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    // "C4" becomes 0x4334000000000002: seven text bytes, then the length. The length puts a
    // shorter text before one that differs only by trailing zero bytes, and 8 marks texts that may
    // need the full comparison.
    entries[static_cast<size_t>(r - 1)] = {(prefix << 8) | std::min<size_t>(text.size(), 8), r - 1};
  }
  const auto less = [&](const Entry& a, const Entry& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if ((a.prefix & 0xFF) < 8) return false;  // equal texts of up to 7 bytes
    return cell(a.row + 1, sortKey_ + 1) < cell(b.row + 1, sortKey_ + 1);
  };
  std::stable_sort(entries.begin(), entries.end(),
                   [&](const Entry& a, const Entry& b) { return sortOrder_ == 1 ? less(b, a) : less(a, b); });
  std::vector<int> order(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) order[i] = entries[i].row;
  arrange(order);
}

void Table::arrange(const std::vector<int>& order) {
  if (order.size() != static_cast<size_t>(count_)) throw std::invalid_argument("row order does not match the table");
  std::vector<int> places(order.size());
  std::vector<bool> taken(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const int row = order[i];
    if (row < 0 || row >= count_ || taken[static_cast<size_t>(row)])
      throw std::invalid_argument("row order must name every row once");
    taken[static_cast<size_t>(row)] = true;
    // Turns a present row into its stored place: with pending_ {2, 0, 1}, the order {1, 2, 0}
    // gives {0, 1, 2}. pending_ must stay unchanged until the loop ends, since place reads it; a
    // rejected order therefore leaves the table as it was.
    places[i] = static_cast<int>(place(row + 1));
  }
  pending_ = std::move(places);
  sorted_ = true;
}

}  // namespace tonkari
