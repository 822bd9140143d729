/*
 * Checks the assembler and C emitters byte for byte, plus the format table that picks between
 * them. Small channels are compared with literal texts; one large channel is compared with
 * PlainAsm and PlainC, which build the same text by simple appends. Those two share none of the
 * emitters' batching or wide copies, so a stray byte or a pair lost at a batch or block boundary
 * shows up as a difference.
 */
#include "output/channel_emitter.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tonkari {
namespace {

Channel Pairs(const std::vector<std::pair<std::string, int>>& pairs) {
  Channel channel;
  for (const auto& [note, duration] : pairs) channel.add(note, duration);
  return channel;
}

// A channel of `pairs` pairs (_c1,1), (_c2,2), ...
Channel Numbered(int pairs) {
  Channel channel;
  // Durations equal the pair's number, so keep `pairs` at 255 or below: the emitters' duration
  // texts cover 0 to 255.
  for (int i = 1; i <= pairs; ++i) channel.add("_c" + std::to_string(i), i);
  return channel;
}

TEST(ChannelEmitter, AsmTexts) {
  EXPECT_EQ(EmitAsmChannel({"120", Pairs({{"_c4", 12}, {"pause", 3}})}),
            ";Tempo for this channel: 120\r\n"
            "channel:\r\n"
            "\tdc.b\t_c4,12\r\n"
            "\tdc.b\tpause,3\r\n"
            "\tdc.b\t255\r\n");
  EXPECT_EQ(EmitAsmChannel({"", Channel{}}),
            ";Tempo for this channel: \r\n"
            "channel:\r\n"
            "\tdc.b\t255\r\n");
}

TEST(ChannelEmitter, CTextsBreakAfterTenPairs) {
  EXPECT_EQ(EmitCChannel({"93", Channel{}}),
            "//Tempo for this channel: 93\r\n"
            "unsigned char channel[] = {\r\n"
            "\t255};\r\n");
  EXPECT_EQ(EmitCChannel({"120", Pairs({{"_c4", 12}, {"pause", 3}})}),
            "//Tempo for this channel: 120\r\n"
            "unsigned char channel[] = {\r\n"
            "\t_c4,12,pause,3,\r\n"
            "\t255};\r\n");
  const std::string ten =
      "\t_c1,1,_c2,2,_c3,3,_c4,4,_c5,5,_c6,6,_c7,7,_c8,8,_c9,9,_c10,10,\r\n";
  const std::string head = "//Tempo for this channel: 120\r\nunsigned char channel[] = {\r\n";
  // The tenth pair ends its line and resets the count, so ten pairs leave no open line; an
  // eleventh opens one that must be closed before the end line.
  EXPECT_EQ(EmitCChannel({"120", Numbered(10)}), head + ten + "\t255};\r\n");
  EXPECT_EQ(EmitCChannel({"120", Numbered(11)}), head + ten + "\t_c11,11,\r\n\t255};\r\n");
  EXPECT_EQ(EmitCChannel({"120", Numbered(20)}).find("\t_c11,11,_c12,12,"), head.size() + ten.size());
}

// The texts as written one piece at a time, to check the emitters' copies against.
std::string PlainAsm(const ChannelSource& source) {
  std::string text = ";Tempo for this channel: " + std::string(source.tempo) + "\r\nchannel:\r\n";
  for (const ChannelPair& pair : source.channel.pairs) {
    const std::string_view note = source.channel.note(pair);
    if (!note.empty()) text += "\tdc.b\t" + std::string(note) + "," + std::to_string(pair.duration) + "\r\n";
  }
  return text + "\tdc.b\t255\r\n";
}

std::string PlainC(const ChannelSource& source) {
  std::string text = "//Tempo for this channel: " + std::string(source.tempo) + "\r\nunsigned char channel[] = {\r\n";
  int count = 0;
  for (const ChannelPair& pair : source.channel.pairs) {
    const std::string_view note = source.channel.note(pair);
    // Skipped before counting, so an empty name takes no place among the ten of a line.
    if (note.empty()) continue;
    if (count == 0) text += "\t";
    text += std::string(note) + "," + std::to_string(pair.duration) + ",";
    if (++count == 10) {
      text += "\r\n";
      count = 0;
    }
  }
  if (count > 0) text += "\r\n";
  return text + "\t255};\r\n";
}

// Names of every length from empty (left out) to past the short copies, a
// few long enough to outgrow a block's spare room, every duration 0 to 255,
// and text enough for many blocks.
TEST(ChannelEmitter, EveryNameLengthAndDurationGivesThePlainText) {
  std::vector<std::string> names;
  for (size_t length = 0; length <= 40; ++length) names.push_back(std::string(length, static_cast<char>('a' + length % 26)));
  names.push_back(std::string(70000, 'L'));
  Channel channel;
  for (int i = 0; i < 100000; ++i) {
    // Indexes 0, 997, 1994 and so on take the 70000-byte name, 101 pairs in all; the others cycle
    // through the 41 short names. As 41 and 256 share no factor, the pattern repeats after 10496
    // pairs, and 100000 pairs bring every short name together with every duration.
    const size_t name = i % 997 == 0 ? names.size() - 1 : static_cast<size_t>(i) % (names.size() - 1);
    channel.add(names[name], i % 256);
  }
  const ChannelSource source{"93.75", channel};
  const std::string asmText = EmitAsmChannel(source);
  // More than 8 MiB means more than sixteen blocks of 512 KiB, so the text crosses many block
  // ends.
  ASSERT_GT(asmText.size(), size_t(8) << 20);
  // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of text.
  EXPECT_TRUE(asmText == PlainAsm(source));
  EXPECT_TRUE(EmitCChannel(source) == PlainC(source));
}

TEST(ChannelEmitter, FormatsPickTheirEmitterExtensionAndWord) {
  const Channel channel = Numbered(1);
  const ChannelSource source{"120", channel};
  const auto emitted = [&](ChannelFormat format) {
    return CollectText([&](BlockWriter& out) { InfoOf(format).write(source, out); });
  };
  EXPECT_EQ(emitted(ChannelFormat::kAsm), EmitAsmChannel(source));
  EXPECT_EQ(emitted(ChannelFormat::kC), EmitCChannel(source));
  EXPECT_EQ(InfoOf(ChannelFormat::kAsm).extension, ".asm");
  EXPECT_EQ(InfoOf(ChannelFormat::kC).extension, ".h");
  // Every entry is found by its own word, and the words are a sentence.
  for (const ChannelFormatInfo& info : kChannelFormats) {
    EXPECT_EQ(ChannelFormatNamed(info.word), info.format) << info.word;
    // Same address, not just equal fields: InfoOf must give the table's own entry.
    EXPECT_EQ(&InfoOf(info.format), &info) << info.word;
  }
  // "ASM" is the caption; the word is "asm", and letter case counts.
  EXPECT_EQ(ChannelFormatNamed("ASM"), std::nullopt);
  EXPECT_EQ(ChannelFormatWords(), "asm or c");
  EXPECT_EQ(SaveFilter(), "Assembly files (*.asm)|*.asm|Header files (*.h)|*.h|All files (*.*)|*.*");
}

}  // namespace
}  // namespace tonkari
