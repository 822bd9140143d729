// The channel: the (note, duration) pairs a calculator plays, in order. The
// end mark 255 is not stored; every output writes it after the last pair.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tonkari {

// The source formats a channel is written in (output/ writes them).
enum class ChannelFormat { kAsm, kC };

struct ChannelPair {
  uint32_t note;  // index into Channel::names
  int duration;   // steps, 1 to 255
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
    pairs.push_back({index, duration});
  }
  // Bytes of the channel data: two per pair and the end mark.
  size_t dataSize() const { return 2 * pairs.size() + 1; }
};

}  // namespace tonkari
