// Text handed on in blocks, so that a large channel source never sits whole
// in memory on its way to a file.
#pragma once

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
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
    fill(text.size(), [&](char* at) { return Put(at, text); });
  }
  // Appends the pieces of one line and its CR LF; a full block goes to the
  // sink once the line is whole.
  void line(std::initializer_list<std::string_view> pieces) {
    size_t size = 2;
    for (std::string_view piece : pieces) size += piece.size();
    fill(size, [&](char* at) {
      for (std::string_view piece : pieces) at = Put(at, piece);
      return Put(at, "\r\n");
    });
  }
  // Appends text written in place: `write(at)` writes at most `most` bytes
  // from `at` on (the bytes past the text it gives may be left as they are)
  // and gives the end of its text; a full block then goes to the sink.
  template <class Write>
  void fill(size_t most, Write write) {
    char* const start = room(most);
    used_ += static_cast<size_t>(write(start) - start);
    if (used_ >= kBlock) handOn();
  }
  // Hands on what is left; false when the sink refused any block.
  bool finish();

  // A fill of at most this many bytes fits after any block not yet full;
  // a larger one may hand on a shorter block first.
  static constexpr size_t kFillRoom = size_t(16) << 10;

 private:
  // Large blocks: a file system takes fewer, larger writes faster (a 6.8 MB
  // source went to an ext4 file in 6.6 ms in 64 KiB blocks, 4.9 ms in 512 KiB).
  static constexpr size_t kBlock = size_t(512) << 10;

  static char* Put(char* at, std::string_view text) {
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    return at + text.size();
  }
  // Where the next `most` bytes go: a block without the room for them is
  // handed on first, and the buffer grows for a fill larger than it.
  char* room(size_t most);
  void handOn();

  Sink sink_;
  std::unique_ptr<char[]> buffer_;  // reused for every block
  size_t capacity_;
  size_t used_ = 0;
  bool ok_ = true;  // after a refused block nothing more is handed on
};

// The whole text that `write` gives a BlockWriter, as one string.
std::string CollectText(const std::function<void(BlockWriter& out)>& write);

}  // namespace tonkari
