// The window's side of the channel source: what the emitters receive, read
// from the channel table, and which format the data type option chooses.
#pragma once

#include <functional>

#include "app/form1.h"
#include "output/block_writer.h"
#include "output/channel.h"

namespace tonkari {

// The format chosen by the data type option ("ASM" unless "C" is selected).
ChannelFormat ChosenFormat(const Form1& form);

// The channel of List3 with the Tonkari tempo text. Rows whose note cell is
// empty are left out; `afterRow(i)` runs after every row i, kept or not.
Channel ReadChannel(const Form1& form, const std::function<void(int row)>& afterRow);

// Hands the source text of List3 in the chosen format, as Save writes it,
// to `sink` block by block; false when the sink refused a block.
bool WriteChannelSource(const Form1& form, const std::function<void(int row)>& afterRow,
                        const BlockWriter::Sink& sink);

}  // namespace tonkari
