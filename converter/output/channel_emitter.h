// Channel source writers: one emitter per format, each writing a channel
// source as its complete text (CR LF after every line).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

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

using ChannelEmitter = void (*)(const ChannelSource&, BlockWriter&);

// A source format as the window, the command line and the files name it.
struct ChannelFormatInfo {
  ChannelFormat format;
  std::string_view caption;    // the data type option's caption
  std::string_view word;       // the command line's --format value
  std::string_view extension;  // of its files, with the dot
  std::string_view filter;     // its entry of the save dialog's filter
  std::string_view help;       // the option's tooltip
  ChannelEmitter write;
};

// The formats in the order the window lists them.
inline constexpr std::array<ChannelFormatInfo, 2> kChannelFormats = {{
    {ChannelFormat::kAsm, "ASM", "asm", ".asm", "Assembly files (*.asm)|*.asm",
     "Assembler source (dc.b lines): the channel file the player dialog takes.", EmitAsmChannel},
    {ChannelFormat::kC, "C", "c", ".h", "Header files (*.h)|*.h", "C source: the channel as an unsigned char array.",
     EmitCChannel},
}};

// The table entry of a format.
const ChannelFormatInfo& InfoOf(ChannelFormat format);

// The format whose command-line word is `word`; nothing for any other text.
std::optional<ChannelFormat> ChannelFormatNamed(std::string_view word);

// The command-line words, as a sentence lists them: "asm or c".
std::string ChannelFormatWords();

// The save dialog's filter: every format's entry, then all files.
std::string SaveFilter();

}  // namespace tonkari
