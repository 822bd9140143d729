/*
 * Turns the window's channel table and options into source text for a sink: ReadChannel gathers
 * the rows, ChosenFormat picks the format and WriteChannelSource joins them.
 */
#include "output/channel_source.h"

#include "output/channel_emitter.h"

namespace tonkari {

ChannelFormat ChosenFormat(const Form1& form) {
  return form.opt_asm.checked ? ChannelFormat::kAsm : ChannelFormat::kC;
}

Channel ReadChannel(const Form1& form, const std::function<void(int row)>& afterRow) {
  Channel channel{form.txttempo2.caption, {}};
  const Table& List3 = form.List3;
  channel.pairs.reserve(static_cast<size_t>(List3.count()));
  for (int i = 1; i <= List3.count(); ++i) {
    if (!List3.cell(i, 1).empty()) channel.pairs.push_back({List3.cell(i, 1), List3.cell(i, 2)});
    afterRow(i);
  }
  return channel;
}

bool WriteChannelSource(const Form1& form, const std::function<void(int row)>& afterRow,
                        const BlockWriter::Sink& sink) {
  BlockWriter out(sink);
  // The whole table is read, and afterRow has run for every row, before the first line is emitted.
  EmitterFor(ChosenFormat(form))(ReadChannel(form, afterRow), out);
  return out.finish();
}

}  // namespace tonkari
