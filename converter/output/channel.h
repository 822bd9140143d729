// The channel as the output formats receive it: neutral of any format.
#pragma once

#include <string_view>

#include "engine/channel.h"

namespace tonkari {

// What a channel source is made of: the Tonkari tempo text and the pairs.
struct ChannelSource {
  std::string_view tempo;
  const Channel& channel;
};

}  // namespace tonkari
