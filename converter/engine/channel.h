// The channel: the (note, duration) pairs a calculator plays, in order. The
// end mark 255 is not stored; every output writes it after the last pair.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonkari {

// The source formats a channel is written in (output/ writes them).
enum class ChannelFormat { kAsm, kC };

// The most distinct names a channel holds: a pair keeps its name's index in
// 24 bits, so that a pair takes 4 bytes.
inline constexpr size_t kMostChannelNames = size_t{1} << 24;

struct ChannelPair {
  uint32_t note : 24;     // index into Channel::names
  uint32_t duration : 8;  // steps, 1 to 255

  // The pair as one word, which a vector's fresh memory takes with one
  // store: a pair put in place field by field reads that memory first, at
  // the cost of a second page fault.
  static ChannelPair Of(uint32_t note, uint32_t duration) {
    ChannelPair pair{};
    pair.note = note;
    pair.duration = duration;
    return std::bit_cast<ChannelPair>(std::bit_cast<uint32_t>(pair));
  }
};

struct Channel {
  std::vector<std::string> names;  // the distinct note names ("pause" among them)
  std::vector<ChannelPair> pairs;

  bool empty() const { return pairs.empty(); }
  size_t size() const { return pairs.size(); }
  std::string_view note(const ChannelPair& pair) const { return names[pair.note]; }
  // Appends a pair, keeping its note name once (a channel written by hand).
  void add(std::string_view noteName, int duration) {
    uint32_t index = 0;
    while (index < names.size() && names[index] != noteName) ++index;
    if (index == names.size()) names.emplace_back(noteName);
    pairs.push_back(ChannelPair::Of(index, static_cast<uint32_t>(duration)));
  }
  // Bytes of the channel data: two per pair and the end mark.
  size_t dataSize() const { return 2 * pairs.size() + 1; }
};

}  // namespace tonkari
