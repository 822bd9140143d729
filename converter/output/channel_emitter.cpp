#include "output/channel_emitter.h"

#include <initializer_list>
#include <string_view>

namespace tonkari {
namespace {

// Appends the pieces of one line and its CR LF.
void AppendLine(std::string& out, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) out += piece;
  out += "\r\n";
}

// Room for the text of a channel: a pair takes about 16 characters.
void Reserve(std::string& out, const Channel& channel) { out.reserve(64 + 16 * channel.pairs.size()); }

}  // namespace

std::string EmitAsmChannel(const Channel& channel) {
  std::string out;
  Reserve(out, channel);
  AppendLine(out, {";Tempo for this channel: ", channel.tempo});
  AppendLine(out, {"channel:"});
  for (const ChannelPair& pair : channel.pairs) AppendLine(out, {"\tdc.b\t", pair.note, ",", pair.duration});
  AppendLine(out, {"\tdc.b\t255"});
  return out;
}

std::string EmitCChannel(const Channel& channel) {
  constexpr int kPairsPerLine = 10;
  std::string out;
  Reserve(out, channel);
  AppendLine(out, {"//Tempo for this channel: ", channel.tempo});
  AppendLine(out, {"unsigned char channel[] = {"});
  int count = 0;  // pairs on the line being written
  for (const ChannelPair& pair : channel.pairs) {
    if (count == 0) out += "\t";
    for (std::string_view piece : {pair.note, std::string_view(","), pair.duration, std::string_view(",")}) {
      out += piece;
    }
    if (++count == kPairsPerLine) {
      out += "\r\n";
      count = 0;
    }
  }
  if (count > 0) out += "\r\n";
  AppendLine(out, {"\t255};"});
  return out;
}

ChannelEmitter EmitterFor(ChannelFormat format) {
  return format == ChannelFormat::kAsm ? EmitAsmChannel : EmitCChannel;
}

const char* ExtensionFor(ChannelFormat format) {
  return format == ChannelFormat::kAsm ? ".asm" : ".h";
}

}  // namespace tonkari
