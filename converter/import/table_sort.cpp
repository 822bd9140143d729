#include "import/table_sort.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

#include "core/large_allocator.h"
#include "core/numbers.h"

namespace tonkari {
namespace {

using u128 = unsigned __int128;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return i;
}

// Sort key of a number cell. Keys compare like the texts "" (not a number),
// "&" + inverted digits (negative) and 20.10-digit zero-padded values, the
// latter two held as the value times 10^10 rounded, unless a magnitude of
// 10^20 or more needs the full key text.
struct NumberKey {
  int cls = 0;  // 0 not a number, 1 negative, 2 zero or more
  u128 scaled = 0;
  std::string wide;  // key text when the magnitude is 10^20 or more
};

// Decimal text of |value| with 10 fraction digits, zero-padded to 20 integer digits.
std::string FixedKeyText(double magnitude) {
  char buf[400];
  const auto end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 10).ptr;
  std::string text(buf, end);
  const size_t point = text.find('.');
  if (point < 20) text.insert(0, 20 - point, '0');
  return text;
}

// Key of a negative value from the key of its magnitude.
std::string NegativeKey(const std::string& magnitudeKey) {
  std::string key = "&";
  key += InvertDigits(magnitudeKey);
  return key;
}

u128 Scaled(double magnitude) {
  if (magnitude == std::trunc(magnitude) && magnitude < 1e18)
    return static_cast<u128>(static_cast<unsigned long long>(magnitude)) * 10000000000ULL;
  const std::string text = FixedKeyText(magnitude);
  u128 value = 0;
  for (char c : text)
    if (IsDigit(c)) value = value * 10 + static_cast<unsigned>(c - '0');
  return value;
}

NumberKey MakeNumberKey(std::string_view cell) {
  NumberKey key;
  if (!IsNumberText(cell)) return key;
  const double value = LeadingNumber(cell);
  key.cls = value < 0 ? 1 : 2;
  const double magnitude = std::fabs(value);
  if (magnitude >= 1e20) {
    key.wide = FixedKeyText(magnitude);
    if (key.cls == 1) key.wide = NegativeKey(key.wide);
  } else {
    key.scaled = Scaled(magnitude);
  }
  return key;
}

std::string KeyText(const NumberKey& key) {
  if (key.cls == 0) return {};
  if (!key.wide.empty()) return key.wide;
  std::string digits(30, '0');
  u128 v = key.scaled;
  for (size_t i = 30; i-- > 0 && v != 0; v /= 10) digits[i] = static_cast<char>('0' + static_cast<int>(v % 10));
  std::string text = digits.substr(0, 20) + "." + digits.substr(20);
  return key.cls == 1 ? NegativeKey(text) : text;
}

// The key as one number that orders like the key text: not a number, then
// negatives by falling magnitude, then the rest by rising value.
u128 Ordinal(const NumberKey& key) {
  constexpr u128 kNegatives = u128(1) << 120;  // above any scaled value (< 10^30 < 2^100)
  constexpr u128 kPositives = u128(1) << 121;
  if (key.cls == 0) return 0;
  return key.cls == 1 ? kNegatives - key.scaled : kPositives + key.scaled;
}

int TakeNumber(std::string_view s, size_t& i, size_t digits) {
  int value = 0;
  for (size_t n = 0; n < digits; ++n, ++i) {
    if (i >= s.size() || !IsDigit(s[i])) return -1;
    value = value * 10 + (s[i] - '0');
  }
  return value;
}

// "YYYYMMDDHHNNSS" of a "YYYY-MM-DD[ HH:MM[:SS]]" text; the text itself when
// it cannot be read as a date.
std::string DateKey(std::string_view cell) {
  std::string_view s = cell;
  size_t i = SkipBlanks(s, 0);
  int part[6] = {0, 0, 0, 0, 0, 0};
  const size_t widths[6] = {4, 2, 2, 2, 2, 2};
  const char separators[6] = {0, '-', '-', ' ', ':', ':'};
  int parts = 0;
  for (; parts < 6; ++parts) {
    if (parts > 0) {
      if (i >= s.size() || s[i] != separators[parts]) break;
      ++i;
    }
    part[parts] = TakeNumber(s, i, widths[parts]);
    if (part[parts] < 0) return std::string(cell);
  }
  if (parts < 3 || parts == 4 || SkipBlanks(s, i) != s.size()) return std::string(cell);
  if (part[1] < 1 || part[1] > 12 || part[2] < 1 || part[2] > 31 || part[3] > 23 || part[4] > 59 || part[5] > 59)
    return std::string(cell);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", part[0], part[1], part[2], part[3], part[4], part[5]);
  return buf;
}

// Stable order of the rows by their keys, then the table rearranged.
template <class Key, class Keys, class Less>
void SortRows(Table& table, const Keys& keys, Less less, bool ascending) {
  std::vector<int> order(keys.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const Key& x = keys[static_cast<size_t>(a)];
    const Key& y = keys[static_cast<size_t>(b)];
    return ascending ? less(x, y) : less(y, x);
  });
  table.arrange(order);
}

}  // namespace

bool IsNumberText(std::string_view s) {
  size_t i = SkipBlanks(s, 0);
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) ++digits;
  if (i < s.size() && s[i] == '.')
    for (++i; i < s.size() && IsDigit(s[i]); ++i) ++digits;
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

void SortTable(Table& table, int16_t column, int32_t kind, bool ascending) {
  table.setSortOrder(ascending ? 0 : 1);
  table.setSortKey(column - 1);
  const int rows = table.count();
  if (kind == kSortNumbers) {
    std::vector<u128, LargeAllocator<u128>> ordinals;
    ordinals.reserve(static_cast<size_t>(rows));
    for (int r = 1; r <= rows; ++r) {
      const NumberKey key = MakeNumberKey(table.cell(r, column));
      if (!key.wide.empty()) break;
      ordinals.push_back(Ordinal(key));
    }
    if (ordinals.size() == static_cast<size_t>(rows)) return SortRows<u128>(table, ordinals, std::less<u128>(), ascending);
    // A magnitude of 10^20 or more: compare the key texts themselves.
    std::vector<std::string> texts;
    texts.reserve(static_cast<size_t>(rows));
    for (int r = 1; r <= rows; ++r) texts.push_back(KeyText(MakeNumberKey(table.cell(r, column))));
    return SortRows<std::string>(table, texts, std::less<std::string>(), ascending);
  }
  std::vector<std::string> keys;
  keys.reserve(static_cast<size_t>(rows));
  for (int r = 1; r <= rows; ++r)
    keys.push_back(kind == kSortDates ? DateKey(table.cell(r, column)) : std::string(table.cell(r, column)));
  SortRows<std::string>(table, keys, std::less<std::string>(), ascending);
}

}  // namespace tonkari
