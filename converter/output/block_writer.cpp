/*
 * Collects text in one buffer and passes it to a sink, remembering the first refusal.
 */
#include "output/block_writer.h"

#include <utility>

namespace tonkari {

BlockWriter::BlockWriter(Sink sink) : sink_(std::move(sink)) { buffer_.reserve(kBlock + 256); }

void BlockWriter::handOn() {
  // After a refusal the sink is not called again, but the buffer is still emptied so it cannot
  // grow.
  if (ok_ && !buffer_.empty()) ok_ = sink_(buffer_);
  buffer_.clear();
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
