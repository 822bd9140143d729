// The UTF-8 rules that texts from users and from song files are read by:
// where a well-formed character starts and how many there are. A byte that
// starts no well-formed sequence stands for one character of its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace tonkari {

// The length in bytes of the character that starts at `at` of `text`: 1
// for an ASCII byte, 2 to 4 for a whole well-formed sequence, 0 for a byte
// that starts none (a continuation byte, a lead byte that cannot start one,
// an overlong form, a surrogate, a code point past U+10FFFF, or a sequence
// cut short).
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at);

// How many characters `text` holds, each byte outside a sequence counting
// as one.
std::size_t Utf8CharacterCount(std::string_view text);

}  // namespace tonkari
