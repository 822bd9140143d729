#include "core/table.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace tonkari {
namespace {

const std::string kEmpty;

const std::string& Get(const std::vector<std::string>& v, int column) {
  if (column < 1 || column > static_cast<int>(v.size())) return kEmpty;
  return v[static_cast<size_t>(column - 1)];
}

void Put(std::vector<std::string>& v, int column, std::string text) {
  if (column < 1) throw std::out_of_range("table column must be at least 1");
  if (column > static_cast<int>(v.size())) {
    if (text.empty()) return;  // absent cells already read as empty
    v.resize(static_cast<size_t>(column));
  }
  v[static_cast<size_t>(column - 1)] = std::move(text);
}

}  // namespace

Table::Table(std::vector<std::string> headers) : headers_(std::move(headers)) {}

Table::Row& Table::at(int row) {
  if (row < 1 || row > count()) throw std::out_of_range("table row out of range");
  return rows_[static_cast<size_t>(row - 1)];
}

const Table::Row& Table::at(int row) const {
  if (row < 1 || row > count()) throw std::out_of_range("table row out of range");
  return rows_[static_cast<size_t>(row - 1)];
}

int Table::append(std::string text) {
  Row row;
  row.cells.push_back(std::move(text));
  rows_.push_back(std::move(row));
  return count();
}

const std::string& Table::cell(int row, int column) const { return Get(at(row).cells, column); }

void Table::setCell(int row, int column, std::string text) { Put(at(row).cells, column, std::move(text)); }

const std::string& Table::tag(int row, int column) const { return Get(at(row).tags, column); }

void Table::setTag(int row, int column, std::string tag) { Put(at(row).tags, column, std::move(tag)); }

void Table::remove(int row) {
  at(row);  // range check
  rows_.erase(rows_.begin() + (row - 1));
}

void Table::removeWhere(const std::function<bool(int row)>& doomed) {
  size_t kept = 0;
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (doomed(static_cast<int>(i) + 1)) continue;
    if (kept != i) rows_[kept] = std::move(rows_[i]);
    ++kept;
  }
  rows_.resize(kept);
}

void Table::clear() { rows_.clear(); }

void Table::setSorted(bool on) {
  sorted_ = on;
  if (!on) return;
  std::vector<int> order(rows_.size());
  std::iota(order.begin(), order.end(), 0);
  const int column = sortKey_ + 1;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const std::string& x = Get(rows_[static_cast<size_t>(a)].cells, column);
    const std::string& y = Get(rows_[static_cast<size_t>(b)].cells, column);
    return sortOrder_ == 1 ? y < x : x < y;
  });
  arrange(order);
}

void Table::arrange(const std::vector<int>& order) {
  if (order.size() != rows_.size()) throw std::invalid_argument("row order does not match the table");
  std::vector<Row> arranged;
  arranged.reserve(rows_.size());
  for (int i : order) arranged.push_back(std::move(rows_.at(static_cast<size_t>(i))));
  rows_ = std::move(arranged);
  sorted_ = true;
}

}  // namespace tonkari
