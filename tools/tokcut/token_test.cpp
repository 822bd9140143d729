/*
 * Checks hex parsing, the file search and the matcher on its own. Parsing and search run through
 * tables of cases, with the haystacks written to temporary files so that the real reading loop is
 * exercised. The matcher test cuts one haystack in two at each possible place and expects the same
 * end every time.
 */
#include "tokcut/token.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace tokcut {
namespace {

Bytes B(std::string_view text) { return TextToken(text); }

TEST(ParseHexToken, ReadsPairsOrReportsTheFault) {
  struct Case { std::string_view text; HexError error; Bytes bytes; };
  const Case cases[] = {
      {"4F4b", HexError::kNone, {0x4F, 0x4B}},
      {"00ff80", HexError::kNone, {0x00, 0xFF, 0x80}},
      {"", HexError::kNone, {}},
      {"4F4", HexError::kOddLength, {}},
      {"4G", HexError::kBadCharacter, {}},
      {"0x41", HexError::kBadCharacter, {}},
      {"41 4", HexError::kBadCharacter, {}},
  };
  for (const Case& c : cases) {
    const HexToken token = ParseHexToken(c.text);
    EXPECT_EQ(token.error, c.error) << c.text;
    EXPECT_EQ(token.bytes, c.bytes) << c.text;
  }
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::unique_ptr<std::FILE, FileCloser> FileWith(const std::string& bytes) {
  // The stream is open for writing and reading, and its file goes away when closed. Writing leaves
  // the position at the end; FindToken seeks to its start offset before it reads.
  std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
  std::fwrite(bytes.data(), 1, bytes.size(), file.get());
  return file;
}

// Stands for any status other than kFound. An end offset is not negative, so the two cannot be
// confused.
constexpr std::int64_t kNotFound = -1;

TEST(FindToken, FindsTheFirstOccurrenceFromTheGivenOffset) {
  // The "b" is the last byte of the first 1 MiB read and the "c" the first byte of the second, so
  // the match ends at (1 << 20) + 1.
  const std::string chunk_edge = std::string((1 << 20) - 2, 'a') + "abc" + std::string(10, 'z');
  struct Case { std::string haystack, token; std::int64_t from, end_offset; };
  const Case cases[] = {
      {"aaab", "aab", 0, 4},                  // overlaps a failed partial match
      {"xaab", "aab", 0, 4},
      {"abababc", "ababc", 0, 7},
      {"aabaabaaab", "aabaaab", 0, 10},
      {"abcabc", "abc", 0, 3},                // the first of two
      {"abcabc", "abc", 1, 6},                // searched from an offset
      {"abcabc", "abc", 4, kNotFound},
      {"\xFF\xFE\x80", "\xFE\x80", 0, 3},     // bytes above 127
      {"abc", "abcd", 0, kNotFound},
      {"abc", "", 0, kNotFound},              // an empty token is never found
      {"", "a", 0, kNotFound},
      {chunk_edge, "aabc", 0, (1 << 20) + 1},         // across a read buffer boundary
  };
  for (const Case& c : cases) {
    const auto file = FileWith(c.haystack);
    const SearchResult result = FindToken(file.get(), B(c.token), c.from);
    EXPECT_EQ(result.status == SearchStatus::kFound ? result.end_offset : kNotFound, c.end_offset)
        << c.token << " in " << c.haystack.substr(0, 20) << " from " << c.from;
  }
}

TEST(TokenMatcher, MatchesAcrossPiecesAtEverySplit) {
  const Bytes haystack = B("xyaaaabz");
  const Bytes token = B("aaab");
  for (std::size_t split = 0; split <= haystack.size(); ++split) {
    TokenMatcher matcher(token);
    const std::span<const std::uint8_t> all(haystack);
    const std::size_t first = matcher.Feed(all.first(split));
    // The second index counts from the start of its own piece, so the split is added back. Split
    // at 5, the pieces are "xyaaa" and "abz": the second feed returns 2, and 5 + 2 gives 7.
    const std::size_t second = first == TokenMatcher::kNoMatch ? matcher.Feed(all.subspan(split)) : first;
    const std::size_t end = first == TokenMatcher::kNoMatch ? split + second : first;
    EXPECT_EQ(end, 7u) << "split at " << split;
  }
}

}  // namespace
}  // namespace tokcut
