// Texts from song files as the listing holds them: readable UTF-8 kept,
// padding dropped, whatever could break a line or a terminal replaced.

#include "printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace midinote::test {
namespace {

TEST(PrintableTextTest, KeepsUtf8DropsPaddingReplacesControlsAndBadBytes) {
  using namespace std::string_literals;
  const struct {
    std::string raw, listed;
  } cases[] = {
      {"Piccolo\0"s, "Piccolo"},                          // a C string's terminating NUL
      {"B\u266d Clarinet\0\0\0"s, "B\u266d Clarinet"},    // UTF-8 kept, fixed-size field
      {"   Flute  \r\n"s, "Flute"},                       // blanks around the name
      {"\0Oboe"s, "?Oboe"},                               // a NUL that ends nothing
      {"Viola\0 da gamba"s, "Viola? da gamba"},
      {"Song\ttitle\x7f", "Song?title?"},                 // TAB and DEL
      {"\xc2\x85next \xc2\xa0 line", "?next \xc2\xa0 line"},  // C1 control; no-break space kept
      {"Cl\xe9 n\xb0" "1", "Cl? n?1"},                    // Latin-1 bytes are no UTF-8
      {"\xc0\xaf\xed\xa0\x80", "?????"},                  // overlong form, surrogate
      {"\xe2\x99", "??"},                                 // a character cut short
      {"\U0001f3b5 Song", "\U0001f3b5 Song"},
      {" \0 "s, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableText(c.raw), c.listed) << c.raw;
}

TEST(PrintableTextTest, CapsCharactersNotBytes) {
  std::string flats;
  for (int i = 0; i < 300; ++i) flats += "\u266d";  // three bytes each
  std::string capped;
  for (std::size_t i = 0; i < kMaxPrintableText; ++i) capped += "\u266d";
  EXPECT_EQ(PrintableText(flats), capped);
  EXPECT_EQ(PrintableText(std::string(300, 'x')), std::string(kMaxPrintableText, 'x'));
  // The cap counts what is shown, after the padding is gone.
  EXPECT_EQ(PrintableText(std::string(50, ' ') + std::string(kMaxPrintableText, 'y')),
            std::string(kMaxPrintableText, 'y'));
}

}  // namespace
}  // namespace midinote::test
