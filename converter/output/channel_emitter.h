// Channel source writers: one emitter per format, each writing a channel
// source as its complete text (CR LF after every line).
#pragma once

#include <string>

#include "output/block_writer.h"
#include "output/channel.h"

namespace tonkari {

// Assembler source: tempo comment, "channel:", one dc.b line per pair, end line.
void EmitAsmChannel(const ChannelSource& source, BlockWriter& out);
std::string EmitAsmChannel(const ChannelSource& source);

// C source: tempo comment, array head, body lines of up to ten pairs, end line.
// Both leave out pairs whose note text is empty.
void EmitCChannel(const ChannelSource& source, BlockWriter& out);
std::string EmitCChannel(const ChannelSource& source);

// The emitter of a format.
using ChannelEmitter = void (*)(const ChannelSource&, BlockWriter&);
ChannelEmitter EmitterFor(ChannelFormat format);

// File extension of a format, with its dot (".asm", ".h").
const char* ExtensionFor(ChannelFormat format);

}  // namespace tonkari
