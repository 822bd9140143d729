#pragma once

#include <cstddef>
#include <cstdint>

namespace midinote {

// A read position inside the file's bytes, limited to one region (the whole
// file, or one chunk's data). `pos` and `end` are offsets from the start of the
// file, so diagnostics can name the byte offset directly.
struct ByteCursor {
  const std::uint8_t* file = nullptr;
  std::size_t pos = 0;
  std::size_t end = 0;

  bool AtEnd() const { return pos >= end; }
  std::size_t Remaining() const { return pos < end ? end - pos : 0; }

  // Reads one byte; false at the end of the region.
  bool ReadByte(std::uint8_t* value) {
    if (AtEnd()) return false;
    *value = file[pos++];
    return true;
  }

  // Reads a big-endian number of `size` bytes (at most 4); false if the region
  // holds fewer bytes, and then nothing is consumed.
  bool ReadBigEndian(int size, std::uint32_t* value) {
    if (Remaining() < static_cast<std::size_t>(size)) return false;
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i) v = (v << 8) | file[pos++];
    *value = v;
    return true;
  }
};

}  // namespace midinote
