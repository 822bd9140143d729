// Channel files made by tests, of a chosen size.
#pragma once

#include <cstddef>
#include <string>

namespace tonkari::testing {

// The text of a channel file at `tempo` that holds `pairs` note pairs and
// its end mark: 2 * pairs + 1 bytes of data.
inline std::string ChannelOfPairs(const std::string& tempo, std::size_t pairs) {
  std::string text = ";Tempo for this channel: " + tempo + "\r\nchannel:\r\n";
  for (std::size_t i = 0; i < pairs; ++i) text += "\tdc.b\t_c4,1\r\n";
  return text + "\tdc.b\t255\r\n";
}

}  // namespace tonkari::testing
