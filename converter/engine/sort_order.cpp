#include "engine/sort_order.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>
#include <optional>

#include "core/numbers.h"

namespace tonkari {
namespace {

using u128 = unsigned __int128;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return i;
}

// Decimal text of a magnitude with 10 fraction digits, zero-padded to 20
// integer digits.
std::string FixedKeyText(double magnitude) {
  char buf[400];
  const auto end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 10).ptr;
  std::string text(buf, end);
  const size_t point = text.find('.');
  if (point < 20) text.insert(0, 20 - point, '0');
  return text;
}

std::string NegativeKey(const std::string& magnitudeKey) { return "&" + InvertDigits(magnitudeKey); }

// The magnitude times 10^10, rounded as its fixed text rounds it.
u128 Scaled(double magnitude) {
  if (magnitude == std::trunc(magnitude) && magnitude < 1e18) {
    return static_cast<u128>(static_cast<unsigned long long>(magnitude)) * 10000000000ULL;
  }
  u128 value = 0;
  for (char c : FixedKeyText(magnitude)) {
    if (IsDigit(c)) value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

// The usual keys in 64 bits: whole values below 10^15 in magnitude (exact
// in 15 digits) order like their key texts as 2^62 plus the value, after 0
// for "not a number".
std::optional<uint64_t> CompactKey(double value) {
  if (!OrdersAsNumber(value)) return std::nullopt;
  return static_cast<uint64_t>((int64_t{1} << 62) + static_cast<int64_t>(value));
}

// The order by compact keys, when every key has one.
std::optional<std::vector<uint32_t>> CompactOrder(const std::vector<SortCells>& rows) {
  struct Entry {
    uint64_t primary, secondary;
  };
  std::vector<Entry> entries;
  entries.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::optional<uint64_t> primary = CompactKey(rows[i].primary);
    const std::optional<uint64_t> secondary =
        rows[i].secondaryEmpty ? std::optional<uint64_t>(0) : CompactKey(rows[i].secondary);
    if (!primary || !secondary) return std::nullopt;
    entries.push_back({*primary, *secondary});
  }
  std::vector<uint32_t> order = StableRunOrder(entries, [](const Entry& a, const Entry& b) {
    return a.primary != b.primary ? a.primary < b.primary : a.secondary < b.secondary;
  });
  if (order.empty()) {  // in order already
    order.resize(entries.size());
    std::iota(order.begin(), order.end(), 0u);
  }
  return order;
}

// Stably sorts `order` by the keys of one column.
void StableSortBy(std::vector<uint32_t>& order, const std::vector<NumberSortKey>& keys) {
  const bool narrow = std::all_of(keys.begin(), keys.end(), [](const NumberSortKey& key) { return key.narrow(); });
  if (narrow) {
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return keys[a].ordinal() < keys[b].ordinal(); });
    return;
  }
  std::vector<std::string> texts;
  texts.reserve(keys.size());
  for (const NumberSortKey& key : keys) texts.push_back(key.text());
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return texts[a] < texts[b]; });
}

}  // namespace

bool OrdersAsNumber(double value) { return value == std::trunc(value) && std::fabs(value) < 1e15; }

std::vector<uint32_t> StableNumberOrder(const std::vector<SortCells>& rows) {
  if (std::optional<std::vector<uint32_t>> order = CompactOrder(rows)) return std::move(*order);
  // Fractions, exponents or huge values: the full keys, column by column.
  std::vector<uint32_t> order(rows.size());
  std::iota(order.begin(), order.end(), 0u);
  std::vector<NumberSortKey> keys;
  keys.reserve(rows.size());
  for (const SortCells& row : rows) keys.push_back(row.secondaryEmpty ? NumberSortKey::None() : NumberSortKey::Of(row.secondary));
  StableSortBy(order, keys);
  keys.clear();
  for (const SortCells& row : rows) keys.push_back(NumberSortKey::Of(row.primary));
  StableSortBy(order, keys);
  return order;
}

NumberSortKey NumberSortKey::Of(double value) {
  // Whole values of the usual size are written without an exponent; their
  // key needs no text.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) return Narrow(value < 0, std::fabs(value));
  return OfText(PlainDecimalText(value));
}

NumberSortKey NumberSortKey::OfText(std::string_view text) {
  if (!IsNumberText(text)) return None();
  const double value = LeadingNumber(text);
  const double magnitude = std::fabs(value);
  if (magnitude < 1e20) return Narrow(value < 0, magnitude);
  NumberSortKey key;
  key.cls_ = value < 0 ? 1 : 2;
  key.wide_ = FixedKeyText(magnitude);
  if (key.cls_ == 1) key.wide_ = NegativeKey(key.wide_);
  return key;
}

NumberSortKey NumberSortKey::Narrow(bool negative, double magnitude) {
  NumberSortKey key;
  key.cls_ = negative ? 1 : 2;
  key.scaled_ = Scaled(magnitude);
  // Not a number, then negatives by falling magnitude, then the rest by
  // rising value: scaled values stay below 10^30 < 2^100.
  key.ordinal_ = negative ? (u128(1) << 120) - key.scaled_ : (u128(1) << 121) + key.scaled_;
  return key;
}

std::string NumberSortKey::text() const {
  if (cls_ == 0) return {};
  if (!wide_.empty()) return wide_;
  std::string digits(30, '0');
  u128 v = scaled_;
  for (size_t i = 30; i-- > 0 && v != 0; v /= 10) digits[i] = static_cast<char>('0' + static_cast<int>(v % 10));
  std::string text = digits.substr(0, 20) + "." + digits.substr(20);
  return cls_ == 1 ? NegativeKey(text) : text;
}

bool IsNumberText(std::string_view s) {
  size_t i = SkipBlanks(s, 0);
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    const size_t first = j;
    while (j < s.size() && IsDigit(s[j])) ++j;
    if (j == first) return false;
    i = j;
  }
  return SkipBlanks(s, i) == s.size();
}

std::string InvertDigits(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (IsDigit(c)) c = static_cast<char>('9' - (c - '0'));
    else if (c == '-') c = ' ';
  }
  return out;
}

}  // namespace tonkari
