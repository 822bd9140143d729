// Tokens of tokcut and their search in a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>
#include <vector>

namespace tokcut {

using Bytes = std::vector<std::uint8_t>;

enum class HexError { kNone, kOddLength, kBadCharacter };

struct HexToken {
  HexError error = HexError::kNone;
  Bytes bytes;
};

// Reads pairs of hex digits (either case, no prefix), high digit first.
HexToken ParseHexToken(std::string_view text);

// The bytes of a text token as typed.
Bytes TextToken(std::string_view text);

// Finds every occurrence of a token in a stream fed in pieces, also one that
// overlaps an earlier partial match (Knuth-Morris-Pratt).
class TokenMatcher {
 public:
  static constexpr std::size_t kNoMatch = static_cast<std::size_t>(-1);

  explicit TokenMatcher(std::span<const std::uint8_t> token);

  // Index just after the first match that ends within `bytes`, or kNoMatch.
  // A match may begin in an earlier piece. An empty token never matches.
  std::size_t Feed(std::span<const std::uint8_t> bytes);

 private:
  Bytes token_;
  std::vector<std::size_t> fallback_;  // longest proper border of token_[0..i]
  std::size_t matched_ = 0;
};

enum class SearchStatus { kFound, kNotFound, kReadError };

struct SearchResult {
  SearchStatus status = SearchStatus::kNotFound;
  std::int64_t end_offset = 0;  // file offset just after the token when found
};

// Searches `file` from offset `from` for the first occurrence of `token`.
SearchResult FindToken(std::FILE* file, std::span<const std::uint8_t> token, std::int64_t from);

}  // namespace tokcut
