/*
 * Gathers text in one reused buffer and passes it to a sink in blocks; finish() must come last, or
 * text still in the buffer never reaches the sink.
 */
#include "output/block_writer.h"

#include <utility>

namespace tonkari {

BlockWriter::BlockWriter(Sink sink)
    : sink_(std::move(sink)), buffer_(std::make_unique_for_overwrite<char[]>(kBlock + kFillRoom)),
      capacity_(kBlock + kFillRoom) {}

char* BlockWriter::room(size_t most) {
  if (capacity_ - used_ < most) {
    handOn();
    if (capacity_ < most) {
      // The old contents need no copying, since handOn() has just set used_ to 0.
      buffer_ = std::make_unique_for_overwrite<char[]>(most);
      capacity_ = most;
    }
  }
  return buffer_.get() + used_;
}

void BlockWriter::handOn() {
  if (ok_ && used_ > 0) ok_ = sink_({buffer_.get(), used_});
  used_ = 0;
}

bool BlockWriter::finish() {
  handOn();
  return ok_;
}

std::string CollectText(const std::function<void(BlockWriter& out)>& write) {
  std::string text;
  BlockWriter out([&](std::string_view block) {
    text += block;
    return true;
  });
  write(out);
  out.finish();
  return text;
}

}  // namespace tonkari
