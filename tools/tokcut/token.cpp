/*
 * Turns hex digits or plain text into a byte token and looks for that token in an open file. The
 * search reads the file in blocks and passes each to a matcher that remembers how much of the
 * token it has matched, so a token lying across two blocks is found too. A match comes back as the
 * file offset just after its last byte.
 */
#include "tokcut/token.h"

#include <cstring>

#include "platform/files.h"

namespace tokcut {
namespace {

constexpr std::size_t kSearchBufferSize = 1 << 20;

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

HexToken ParseHexToken(std::string_view text) {
  HexToken token;
  if (text.size() % 2 != 0) {
    token.error = HexError::kOddLength;
    return token;
  }
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigitValue(text[i]);
    const int low = HexDigitValue(text[i + 1]);
    if (high < 0 || low < 0) {
      token.error = HexError::kBadCharacter;
      // The pairs read before the bad one are dropped, so a failed result carries no bytes.
      token.bytes.clear();
      return token;
    }
    token.bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return token;
}

Bytes TextToken(std::string_view text) { return Bytes(text.begin(), text.end()); }

TokenMatcher::TokenMatcher(std::span<const std::uint8_t> token)
    : token_(token.begin(), token.end()), fallback_(token.size(), 0) {
  // Each entry extends the border before it or falls back to a shorter one. For "aabaaab" the
  // table is 0, 1, 0, 1, 2, 2, 3.
  for (std::size_t i = 1, border = 0; i < token_.size(); ++i) {
    while (border > 0 && token_[i] != token_[border]) border = fallback_[border - 1];
    if (token_[i] == token_[border]) ++border;
    fallback_[i] = border;
  }
}

std::size_t TokenMatcher::Feed(std::span<const std::uint8_t> bytes) {
  if (token_.empty()) return kNoMatch;
  const std::uint8_t* const begin = bytes.data();
  const std::uint8_t* const end = begin + bytes.size();
  for (const std::uint8_t* p = begin; p != end; ++p) {
    if (matched_ == 0) {
      // Nothing matched yet: jump straight to the next possible first byte.
      p = static_cast<const std::uint8_t*>(std::memchr(p, token_[0], end - p));
      if (!p) return kNoMatch;
    }
    while (matched_ > 0 && *p != token_[matched_]) matched_ = fallback_[matched_ - 1];
    if (*p == token_[matched_]) ++matched_;
    if (matched_ == token_.size()) {
      // Without this step the next byte would be compared with an element past the end of token_.
      // The border kept here lets an overlapping match follow.
      matched_ = fallback_[matched_ - 1];
      return static_cast<std::size_t>(p - begin) + 1;
    }
  }
  return kNoMatch;
}

SearchResult FindToken(std::FILE* file, std::span<const std::uint8_t> token, std::int64_t from) {
  SearchResult result;
  if (tonkari::Seek(file, from, SEEK_SET) != 0) {
    result.status = SearchStatus::kReadError;
    return result;
  }
  TokenMatcher matcher(token);
  Bytes buffer(kSearchBufferSize);
  std::int64_t offset = from;
  while (true) {
    const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file);
    const std::size_t match_end = matcher.Feed(std::span(buffer).first(count));
    if (match_end != TokenMatcher::kNoMatch) {
      result.status = SearchStatus::kFound;
      result.end_offset = offset + static_cast<std::int64_t>(match_end);
      return result;
    }
    offset += static_cast<std::int64_t>(count);
    // A short read means end of file or an error, told apart below. A file that ends exactly on a
    // block boundary takes one more read of 0 bytes.
    if (count < buffer.size()) break;
  }
  result.status = std::ferror(file) ? SearchStatus::kReadError : SearchStatus::kNotFound;
  return result;
}

}  // namespace tokcut
