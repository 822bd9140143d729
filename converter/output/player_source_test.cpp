/*
 * Compares the generated player source with the expected text byte for byte, once for mono and
 * once for stereo, with the fixed opening and closing lines shared between the two. Separate
 * tables check the steps that turn a song text into assembler operands: quoting, and conversion to
 * the 8-bit code page.
 */
#include "output/player_source.h"

#include <gtest/gtest.h>

namespace tonkari {
namespace {

// Spelled out here and not taken from PlayerSourceHead, so that a change to the head makes both
// whole-file tests fail.
const std::string kHead =
    "\tinclude \"notes.h\"\r\n"
    "\t_ti89: xdef _ti89\r\n"
    "\t_nostub: xdef _nostub\r\n"
    "\r\n"
    "\tdc.b    'beginmarker'\r\n"
    "\r\n";

// The two blank lines belong to the tail because they follow the last song text in both layouts.
const std::string kTail =
    "\r\n"
    "\r\n"
    "\tdc.b 'endmarker'\r\n";

TEST(PlayerSourceTest, MonoSourceByteForByte) {
  PlayerSource source;
  // The leading blank must survive into the dc.w line, since the tempo is written verbatim.
  source.tempo = " 120";
  source.channel1 = {"\tdc.b\t_c4,12", "\tdc.b\tpause,3", "\tdc.b\t255"};
  source.texts = {"Song", "", "Me", "Bach", "line one\nline two"};
  // Of the three blank lines after the data, the first closes the channel and the other two stand
  // before the 0.
  EXPECT_EQ(PlayerSourceText(source),
            kHead +
                "\tdc.b    1\r\n"
                "\tdc.w\t 120\r\n"
                "\r\n"
                ";Data in the channel:\r\n"
                "\tdc.b\t_c4,12\r\n"
                "\tdc.b\tpause,3\r\n"
                "\tdc.b\t255\r\n"
                "\r\n"
                "\r\n"
                "\r\n"
                "\tdc.b 0\r\n"
                "\tdc.b \"Song\",0\r\n"
                "\tdc.b \"\",0\r\n"
                "\tdc.b \"Me\",0\r\n"
                "\tdc.b \"Bach\",0\r\n"
                "\tdc.b \"line one\",10,\"line two\",0\r\n" +
                kTail);
}

// The second channel file held only its two header lines.
TEST(PlayerSourceTest, StereoSourceWithAnEmptySecondChannel) {
  PlayerSource source;
  source.stereo = true;
  source.tempo = "96";
  source.channel1 = {"\tdc.b\t_a4,1", "\tdc.b\t255"};
  // The quote must leave its string as 34, and the two-byte UTF-8 letter must come out as one
  // byte.
  source.texts = {"a\"b", "caf\xC3\xA9", "", "", ""};
  // The second channel keeps its caption and closing blank line although it has no data. The
  // caption literals are split after \xB0 because a hex escape would otherwise take in the digit
  // that follows.
  EXPECT_EQ(PlayerSourceText(source),
            kHead +
                "\tdc.b    2\r\n"
                "\tdc.w\t96\r\n"
                "\r\n"
                ";Data in the channel n\xB0" "1:\r\n"
                "\tdc.b\t_a4,1\r\n"
                "\tdc.b\t255\r\n"
                "\r\n"
                ";Data in the channel n\xB0" "2:\r\n"
                "\r\n"
                "\r\n"
                "\r\n"
                "\tdc.b 0\r\n"
                "\tdc.b \"a\",34,\"b\",0\r\n"
                "\tdc.b \"caf\xE9\",0\r\n"
                "\tdc.b \"\",0\r\n"
                "\tdc.b \"\",0\r\n"
                "\tdc.b \"\",0\r\n" +
                kTail);
}

TEST(PlayerSourceTest, DataStringsKeepEveryByte) {
  // A text that starts with a code gets no leading comma, and neighbouring codes get no empty
  // string between them. Bytes from 80 up stay inside the quotes.
  const std::pair<std::string, std::string> cases[] = {
      {"", "\"\""},
      {"plain; text, 'quoted'", "\"plain; text, 'quoted'\""},
      {"\"", "34"},
      {"\"x\"", "34,\"x\",34"},
      {"a\tb\n", "\"a\",9,\"b\",10"},
      {"\n\n", "10,10"},
      {"\xE9t\xE9", "\"\xE9t\xE9\""},
  };
  for (const auto& [text, operands] : cases) EXPECT_EQ(AsmDataString(text), operands) << text;
}

TEST(PlayerSourceTest, TextsGoToTheEightBitCodePage) {
  // Characters of three and four bytes each shrink to a single "?", while stray bytes come through
  // unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "abc"},
      {"n\xC2\xB0 caf\xC3\xA9 \xC3\xBF", "n\xB0 caf\xE9 \xFF"},
      {"\xE2\x82\xAC and \xF0\x9F\x8E\xB5", "? and ?"},          // beyond the code page
      {"\xE9t\xE9 \xC3", "\xE9t\xE9 \xC3"},                      // no UTF-8: kept
      {"\xC3(", "\xC3("},                                        // broken sequence
  };
  for (const auto& [utf8, bytes] : cases) EXPECT_EQ(ToCodePage(utf8), bytes) << utf8;
}

}  // namespace
}  // namespace tonkari
