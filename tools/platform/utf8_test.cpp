#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tonkari {
namespace {

struct Utf8Case {
  std::string text;
  std::vector<std::size_t> lengths;  // Utf8SequenceAt at each byte
  std::size_t characters;
};

TEST(Utf8, SequencesAndCharacters) {
  const Utf8Case cases[] = {
      {"", {}, 0},
      {"ab", {1, 1}, 2},
      {"\xC3\xA9t\xC3\xA9", {2, 0, 1, 2, 0}, 3},        // été
      {"\xE2\x82\xAC", {3, 0, 0}, 1},                    // euro sign
      {"\xF0\x9F\x8E\xB5!", {4, 0, 0, 0, 1}, 2},         // a four-byte character
      {"\xE9t\xE9", {0, 1, 0}, 3},                       // Latin-1 bytes: one each
      {"\xC3(", {0, 1}, 2},                              // sequence broken by an ASCII byte
      {"x\xE2\x82", {1, 0, 0}, 3},                       // sequence cut at the end
      {"\x80\xBF", {0, 0}, 2},                           // stray continuation bytes
      {"\xC0\xAF\xF5\x80", {0, 0, 0, 0}, 4},             // leads that start no sequence
      {"\xE0\x80\xAF", {0, 0, 0}, 3},                    // overlong form of "/"
      {"\xED\xA0\x80", {0, 0, 0}, 3},                    // a surrogate
      {"\xF4\x90\x80\x80", {0, 0, 0, 0}, 4},             // past U+10FFFF
      {"\xED\x9F\xBF\xF4\x8F\xBF\xBF", {3, 0, 0, 4, 0, 0, 0}, 2},  // the last ones below those
  };
  for (const Utf8Case& c : cases) {
    std::vector<std::size_t> lengths;
    for (std::size_t at = 0; at < c.text.size(); ++at) lengths.push_back(Utf8SequenceAt(c.text, at));
    EXPECT_EQ(lengths, c.lengths) << c.text;
    EXPECT_EQ(Utf8CharacterCount(c.text), c.characters) << c.text;
  }
  EXPECT_EQ(Utf8SequenceAt("a", 1), 0u);
}

}  // namespace
}  // namespace tonkari
