// Channel source writers: one emitter per format, each writing a Channel as
// the complete source text (CR LF after every line).
#pragma once

#include <string>

#include "output/block_writer.h"
#include "output/channel.h"

namespace tonkari {

// Assembler source: tempo comment, "channel:", one dc.b line per pair, end line.
void EmitAsmChannel(const Channel& channel, BlockWriter& out);
std::string EmitAsmChannel(const Channel& channel);

// C source: tempo comment, array head, body lines of up to ten pairs, end line.
void EmitCChannel(const Channel& channel, BlockWriter& out);
std::string EmitCChannel(const Channel& channel);

// The emitter of a format.
using ChannelEmitter = void (*)(const Channel&, BlockWriter&);
ChannelEmitter EmitterFor(ChannelFormat format);

// File extension of a format, with its dot (".asm", ".h").
const char* ExtensionFor(ChannelFormat format);

}  // namespace tonkari
