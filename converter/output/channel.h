// The channel as the output formats receive it: neutral of any format.
#pragma once

#include <string_view>
#include <vector>

#include "core/large_allocator.h"

namespace tonkari {

// One (note, duration) pair, both texts exactly as the channel table holds
// them. A channel only views the texts: the table outlives it.
struct ChannelPair {
  std::string_view note;
  std::string_view duration;
};

// The Tonkari tempo text and the pairs in playing order; the end mark 255
// is not stored, every format writes it after the last pair.
struct Channel {
  std::string_view tempo;
  std::vector<ChannelPair, LargeAllocator<ChannelPair>> pairs;  // may hold a million pairs
};

// The two source formats of a channel.
enum class ChannelFormat { kAsm, kC };

}  // namespace tonkari
