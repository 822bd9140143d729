/*
 * Checks the input functions against tables of inputs and expected results, mostly with the input
 * streamed into the failure message. The text checks need no setup. The channel file test writes
 * small files into a temporary folder and reads them back, so it also covers line ends and a
 * missing file.
 */
#include "output/player_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/temporary_folder.h"
#include "platform/text.h"

namespace tonkari {
namespace {

TEST(PlayerInputTest, TempoSuggestions) {
  EXPECT_EQ(TempoText(";Tempo for this channel: 120"), " 120");
  EXPECT_EQ(TempoText("a:b:c"), "b:c");
  EXPECT_EQ(TempoText("no colon"), "no colon");

  // Rounding goes down and not towards zero, hence "-2.5" gives "-3". "inf" is listed because the
  // number parser itself accepts it.
  const std::pair<const char*, std::optional<std::string>> whole[] = {
      {" 120", "120"}, {"120.9", "120"}, {"\t96 ", "96"}, {"+7", "7"},
      {"-2.5", "-3"},  {"1e2", "100"},   {"", std::nullopt}, {"abc", std::nullopt},
      {"12a", std::nullopt}, {"inf", std::nullopt}, {"+-1", std::nullopt},
  };
  for (const auto& [text, expected] : whole) EXPECT_EQ(WholeTempo(text), expected) << text;
}

TEST(PlayerInputTest, TempoAnswers) {
  for (const char* good : {" 120", "1", "65535", "00096", " 60\t"}) EXPECT_TRUE(IsTempoAnswer(good)) << good;
  // "99999999999" would not fit a 32-bit unsigned, so it shows that the range check stops before
  // the value can wrap.
  for (const char* bad : {"", " ", "0", "65536", "99999999999", "12a", "1 2", "-5", "+5", "1.5", "120,0"}) {
    EXPECT_FALSE(IsTempoAnswer(bad)) << bad;
  }
}

TEST(PlayerInputTest, CalculatorNames) {
  for (const char* good : {"Myfile", "a", "song_1", "ABCDEFGH"}) EXPECT_TRUE(IsCalculatorName(good)) << good;
  // The nine-letter name is one over the limit, and the last entry has a letter outside ASCII,
  // given as its two UTF-8 bytes.
  for (const char* bad : {"", "ABCDEFGHI", "1song", "_song", "my file", "a-b", "../x", "a.b", "caf\xC3\xA9"}) {
    EXPECT_FALSE(IsCalculatorName(bad)) << bad;
  }
}

TEST(PlayerInputTest, CalculatorFromTheTitle) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"song.9xy", "92", "9xy"}, {"song.89y", "89", "89y"}, {"song.9XY", "89", "9XY"},
      {"song.txt", "89", "txt"}, {"xy", "89", "xy"},
  };
  for (const auto& [title, option, extension] : cases) {
    EXPECT_EQ(CalculatorOption(title), option) << title;
    EXPECT_EQ(TitleExtension(title), extension) << title;
  }
}

TEST(PlayerInputTest, ChannelFilesNeedTheirTwoHeaderLines) {
  const TemporaryFolder folder("player-input-");
  ASSERT_TRUE(folder.made());
  const std::filesystem::path dir = Utf8Path(folder.path());
  auto write = [&](const char* name, const char* text) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is handed to the reader. Binary mode keeps the line ends exactly as given.
    std::ofstream(dir / name, std::ios::binary) << text;
    return (dir / name).string();
  };
  EXPECT_EQ(ReadChannelFile(write("two.asm", ";Tempo for this channel: 9\r\nchannel:\r\n")),
            (std::vector<std::string>{";Tempo for this channel: 9", "channel:"}));
  // A last line without a line feed still counts as a line.
  EXPECT_EQ(ReadChannelFile(write("open.asm", "t\nchannel:\n\tdc.b\t255")),
            (std::vector<std::string>{"t", "channel:", "\tdc.b\t255"}));
  // The reader returns a file that lacks its label line as it is; it does not judge the number of
  // lines.
  EXPECT_EQ(ReadChannelFile(write("one.asm", ";Tempo for this channel: 9\r\n")),
            (std::vector<std::string>{";Tempo for this channel: 9"}));
  EXPECT_EQ(ReadChannelFile((dir / "missing.asm").string()), std::nullopt);
}

// One byte per value of a "dc.b" line; other lines hold none.
TEST(PlayerInputTest, ChannelDataBytesCountsTheValues) {
  // The first case adds 2 + 2 + 1, the second 3 + 2. In the third no line counts: other
  // directives, no values, or a comment sign in front.
  const std::pair<std::vector<std::string>, std::size_t> cases[] = {
      {{";Tempo for this channel: 120", "channel:", "\tdc.b\t_c4,20", "\tdc.b\tpause,3", "\tdc.b\t255"}, 5},
      {{"  dc.b 1,2,3", "dc.b\t_a4, 1"}, 5},
      {{"\tdc.bx\t1,2", "\tdc.w\t120", "\tdc.b", "\tdc.b   ", ";\tdc.b\t1"}, 0},
  };
  for (const auto& [lines, bytes] : cases) EXPECT_EQ(ChannelDataBytes(lines), bytes) << lines.front();
}

}  // namespace
}  // namespace tonkari
