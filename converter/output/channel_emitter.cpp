#include "output/channel_emitter.h"

namespace tonkari {
namespace {

constexpr const char* kLineEnd = "\r\n";

void AppendLine(std::string& out, const std::string& line) {
  out += line;
  out += kLineEnd;
}

}  // namespace

std::string EmitAsmChannel(const Channel& channel) {
  std::string out;
  AppendLine(out, ";Tempo for this channel: " + channel.tempo);
  AppendLine(out, "channel:");
  for (const ChannelPair& pair : channel.pairs) {
    AppendLine(out, "\tdc.b\t" + pair.note + "," + pair.duration);
  }
  AppendLine(out, "\tdc.b\t255");
  return out;
}

std::string EmitCChannel(const Channel& channel) {
  constexpr int kPairsPerLine = 10;
  std::string out;
  AppendLine(out, "//Tempo for this channel: " + channel.tempo);
  AppendLine(out, "unsigned char channel[] = {");
  std::string buffer;
  int count = 0;
  for (const ChannelPair& pair : channel.pairs) {
    buffer += pair.note + "," + pair.duration + ",";
    if (++count == kPairsPerLine) {
      AppendLine(out, "\t" + buffer);
      buffer.clear();
      count = 0;
    }
  }
  if (!buffer.empty()) AppendLine(out, "\t" + buffer);
  AppendLine(out, "\t255};");
  return out;
}

ChannelEmitter EmitterFor(ChannelFormat format) {
  return format == ChannelFormat::kAsm ? EmitAsmChannel : EmitCChannel;
}

const char* ExtensionFor(ChannelFormat format) {
  return format == ChannelFormat::kAsm ? ".asm" : ".h";
}

}  // namespace tonkari
