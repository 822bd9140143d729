// Lookups in a table of choices that the command line names by a word: the
// PolyNotes modes and the channel formats. Each entry has a `word`.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tonkari {

// The entry whose `field` holds `value`; the first entry when none does
// (every value of the tables' enums has its entry, as their tests check).
template <class Entry, std::size_t N, class Value>
const Entry& EntryWith(const std::array<Entry, N>& table, Value Entry::*field, Value value) {
  for (const Entry& entry : table) {
    if (entry.*field == value) return entry;
  }
  return table.front();
}

// The entry named `word`; null for any other text.
template <class Entry, std::size_t N>
const Entry* EntryNamed(const std::array<Entry, N>& table, std::string_view word) {
  for (const Entry& entry : table) {
    if (entry.word == word) return &entry;
  }
  return nullptr;
}

// The words, as a sentence lists them: "asm or c", "a, b or c".
template <class Entry, std::size_t N>
std::string WordsOf(const std::array<Entry, N>& table) {
  std::string words;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0) words += i + 1 == N ? " or " : ", ";
    words += table[i].word;
  }
  return words;
}

}  // namespace tonkari
