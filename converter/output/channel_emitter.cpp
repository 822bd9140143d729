/*
 * Writes a channel as assembler or C source text and looks formats up in kChannelFormats. Both
 * emitters walk the pairs through ForEachPair, which skips empty notes, and send text to a
 * BlockWriter. Their string versions wrap the same code in CollectText, so both ways give the same
 * text.
 */
#include "output/channel_emitter.h"

#include <array>
#include <string>
#include <string_view>

#include "core/word_table.h"

namespace tonkari {
namespace {

// Decimal texts of the durations 0 to 255, made once.
std::string_view DurationText(int duration) {
  // A function static is built on the first call and lives on, so the returned views stay valid.
  static const std::array<std::string, 256> kTexts = [] {
    std::array<std::string, 256> texts;
    for (int i = 0; i < 256; ++i) texts[static_cast<size_t>(i)] = std::to_string(i);
    return texts;
  }();
  // The duration is the index as it stands, so it must be 0 to 255.
  return kTexts[static_cast<size_t>(duration)];
}

// Calls `write(note, duration)` for every pair whose note text is not empty.
template <class Write>
void ForEachPair(const Channel& channel, Write write) {
  for (const ChannelPair& pair : channel.pairs) {
    const std::string_view note = channel.note(pair);
    if (!note.empty()) write(note, DurationText(pair.duration));
  }
}

}  // namespace

void EmitAsmChannel(const ChannelSource& source, BlockWriter& out) {
  out.line({";Tempo for this channel: ", source.tempo});
  out.line({"channel:"});
  ForEachPair(source.channel,
              [&](std::string_view note, std::string_view duration) { out.line({"\tdc.b\t", note, ",", duration}); });
  out.line({"\tdc.b\t255"});
}

std::string EmitAsmChannel(const ChannelSource& source) {
  return CollectText([&](BlockWriter& out) { EmitAsmChannel(source, out); });
}

void EmitCChannel(const ChannelSource& source, BlockWriter& out) {
  constexpr int kPairsPerLine = 10;
  out.line({"//Tempo for this channel: ", source.tempo});
  out.line({"unsigned char channel[] = {"});
  int count = 0;  // pairs on the line being written
  ForEachPair(source.channel, [&](std::string_view note, std::string_view duration) {
    if (count == 0) out.add("\t");
    for (std::string_view piece : {note, std::string_view(","), duration, std::string_view(",")}) out.add(piece);
    // Ten pairs end the line here and reset the count, so the break after the loop is left out;
    // with 11 pairs the last line holds one and gets its break there.
    if (++count == kPairsPerLine) {
      out.add("\r\n");
      count = 0;
    }
  });
  if (count > 0) out.add("\r\n");
  out.line({"\t255};"});
}

std::string EmitCChannel(const ChannelSource& source) {
  return CollectText([&](BlockWriter& out) { EmitCChannel(source, out); });
}

const ChannelFormatInfo& InfoOf(ChannelFormat format) {
  return EntryWith(kChannelFormats, &ChannelFormatInfo::format, format);
}

std::optional<ChannelFormat> ChannelFormatNamed(std::string_view word) {
  const ChannelFormatInfo* info = EntryNamed(kChannelFormats, word);
  // EntryNamed gives null for an unknown word, which becomes an empty optional.
  return info ? std::optional<ChannelFormat>(info->format) : std::nullopt;
}

std::string ChannelFormatWords() { return WordsOf(kChannelFormats); }

std::string SaveFilter() {
  std::string filter;
  // An entry already holds its own caption and pattern with a bar between, so one more bar joins
  // it to the next.
  for (const ChannelFormatInfo& info : kChannelFormats) filter += std::string(info.filter) + "|";
  return filter + "All files (*.*)|*.*";
}

}  // namespace tonkari
