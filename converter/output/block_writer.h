// Text handed on in blocks, so that a large channel source never sits whole
// in memory on its way to a file.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tonkari {

class BlockWriter {
 public:
  // Takes one block of text; false when it could not be kept or written.
  using Sink = std::function<bool(std::string_view block)>;

  explicit BlockWriter(Sink sink);

  // Appends text; a full block goes to the sink.
  void add(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= kBlock) handOn();
  }
  // Appends the pieces of one line and its CR LF; a full block goes to the
  // sink once the line is whole.
  void line(std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces) buffer_ += piece;
    buffer_ += "\r\n";
    if (buffer_.size() >= kBlock) handOn();
  }
  // Hands on what is left; false when the sink refused any block.
  bool finish();

 private:
  static constexpr size_t kBlock = size_t(64) << 10;

  void handOn();

  Sink sink_;
  std::string buffer_;  // reused for every block
  bool ok_ = true;      // after a refused block nothing more is handed on
};

// The whole text that `write` gives a BlockWriter, as one string.
std::string CollectText(const std::function<void(BlockWriter& out)>& write);

}  // namespace tonkari
