// Channel source writers: one emitter per format, each turning a Channel
// into the complete source text (CR LF after every line).
#pragma once

#include <string>

#include "output/channel.h"

namespace tonkari {

// Assembler source: tempo comment, "channel:", one dc.b line per pair, end line.
std::string EmitAsmChannel(const Channel& channel);

// C source: tempo comment, array head, body lines of up to ten pairs, end line.
std::string EmitCChannel(const Channel& channel);

// The emitter of a format.
using ChannelEmitter = std::string (*)(const Channel&);
ChannelEmitter EmitterFor(ChannelFormat format);

// File extension of a format, with its dot (".asm", ".h").
const char* ExtensionFor(ChannelFormat format);

}  // namespace tonkari
