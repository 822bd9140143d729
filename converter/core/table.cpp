#include "core/table.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <stdexcept>

namespace tonkari {
namespace {

const std::string kEmpty;

template <class Column, class Keep>
void CompactColumn(Column& column, Keep keep) {
  size_t kept = 0;
  for (size_t i = 0; i < column.size(); ++i) {
    if (!keep(i)) continue;
    if (kept != i) column[kept] = std::move(column[i]);
    ++kept;
  }
  column.resize(kept);
}

template <class Column>
void Permute(Column& column, const std::vector<int>& order) {
  Column arranged;
  arranged.reserve(column.size());
  for (int i : order) arranged.push_back(std::move(column[static_cast<size_t>(i)]));
  column = std::move(arranged);
}

}  // namespace

Table::Table(std::vector<std::string> headers) : headers_(std::move(headers)) {}

size_t Table::place(int row) const {
  if (row < 1 || row > count_) throw std::out_of_range("table row out of range");
  const size_t index = static_cast<size_t>(row - 1);
  return pending_.empty() ? index : static_cast<size_t>(pending_[index]);
}

void Table::settle() {
  if (pending_.empty()) return;
  for (Columns* columns : {&cells_, &tags_})
    for (auto& column : *columns)
      if (!column.empty()) Permute(column, pending_);
  pending_.clear();
}

const std::string& Table::get(const Columns& columns, size_t place, int column) {
  if (column < 1 || column > static_cast<int>(columns.size())) return kEmpty;
  const auto& cells = columns[static_cast<size_t>(column - 1)];
  return place < cells.size() ? cells[place] : kEmpty;
}

void Table::put(Columns& columns, size_t place, int column, std::string text) {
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
  cells[place] = std::move(text);
}

int Table::append(std::string text) {
  settle();
  if (cells_.empty()) cells_.resize(1);
  ++count_;
  // Written columns keep one text per row; column 1 always exists.
  for (auto& column : cells_)
    if (!column.empty() || &column == &cells_[0]) column.resize(static_cast<size_t>(count_));
  for (auto& column : tags_)
    if (!column.empty()) column.resize(static_cast<size_t>(count_));
  cells_[0].back() = std::move(text);
  return count_;
}

const std::string& Table::cell(int row, int column) const { return get(cells_, place(row), column); }

void Table::setCell(int row, int column, std::string text) {
  settle();
  put(cells_, place(row), column, std::move(text));
}

const std::string& Table::tag(int row, int column) const { return get(tags_, place(row), column); }

void Table::setTag(int row, int column, std::string tag) {
  settle();
  put(tags_, place(row), column, std::move(tag));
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
  for (int r = 1; r <= count_; ++r) kept += (keep[static_cast<size_t>(r - 1)] = !doomed(r));
  for (Columns* columns : {&cells_, &tags_})
    for (auto& column : *columns)
      if (!column.empty()) CompactColumn(column, [&](size_t i) { return keep[i]; });
  count_ = kept;
}

void Table::clear() {
  cells_.clear();
  tags_.clear();
  pending_.clear();
  count_ = 0;
}

void Table::prepareColumns(int lastColumn) {
  settle();
  if (lastColumn > static_cast<int>(cells_.size())) cells_.resize(static_cast<size_t>(lastColumn));
  for (int c = 0; c < lastColumn; ++c) cells_[static_cast<size_t>(c)].resize(static_cast<size_t>(count_));
}

void Table::reserve(int rows) {
  settle();
  if (cells_.empty()) cells_.resize(1);
  cells_[0].reserve(static_cast<size_t>(std::max(rows, 0)));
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
    const std::string& text = cell(r, sortKey_ + 1);
    uint64_t prefix = 0;
    for (size_t i = 0; i < 7; ++i) prefix = (prefix << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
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
    places[i] = static_cast<int>(place(row + 1));
  }
  pending_ = std::move(places);
  sorted_ = true;
}

}  // namespace tonkari
