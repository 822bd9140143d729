#include "output/channel_emitter.h"

#include <string_view>

namespace tonkari {

void EmitAsmChannel(const Channel& channel, BlockWriter& out) {
  out.line({";Tempo for this channel: ", channel.tempo});
  out.line({"channel:"});
  for (const ChannelPair& pair : channel.pairs) out.line({"\tdc.b\t", pair.note, ",", pair.duration});
  out.line({"\tdc.b\t255"});
}

std::string EmitAsmChannel(const Channel& channel) {
  return CollectText([&](BlockWriter& out) { EmitAsmChannel(channel, out); });
}

void EmitCChannel(const Channel& channel, BlockWriter& out) {
  constexpr int kPairsPerLine = 10;
  out.line({"//Tempo for this channel: ", channel.tempo});
  out.line({"unsigned char channel[] = {"});
  int count = 0;  // pairs on the line being written
  for (const ChannelPair& pair : channel.pairs) {
    if (count == 0) out.add("\t");
    for (std::string_view piece : {pair.note, std::string_view(","), pair.duration, std::string_view(",")}) {
      out.add(piece);
    }
    if (++count == kPairsPerLine) {
      out.add("\r\n");
      count = 0;
    }
  }
  if (count > 0) out.add("\r\n");
  out.line({"\t255};"});
}

std::string EmitCChannel(const Channel& channel) {
  return CollectText([&](BlockWriter& out) { EmitCChannel(channel, out); });
}

ChannelEmitter EmitterFor(ChannelFormat format) {
  if (format == ChannelFormat::kAsm) return EmitAsmChannel;
  return EmitCChannel;
}

const char* ExtensionFor(ChannelFormat format) {
  return format == ChannelFormat::kAsm ? ".asm" : ".h";
}

}  // namespace tonkari
