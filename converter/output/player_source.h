// The player source temp.asm that the player build assembles: markers,
// channel count, tempo, the channels' data lines and the five song texts.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tonkari {

// Everything the player source is made of.
struct PlayerSource {
  bool stereo = false;
  std::string tempo;                  // the tempo answer, written verbatim
  std::vector<std::string> channel1;  // first channel file from its third line
  std::vector<std::string> channel2;  // second channel file from its third line (stereo)
  // Name, description, author, composer, comments (UTF-8; comments without CR).
  std::array<std::string, 5> texts;
};

// UTF-8 text in the 8-bit code page of the player source (ISO 8859-1):
// characters beyond it become "?", bytes that are no UTF-8 pass unchanged.
std::string ToCodePage(std::string_view utf8);

// The dc.b operands that give exactly the bytes of text: runs of printable
// characters in double quotes, a double quote or a control character
// (line feed included) as its decimal code; "" for an empty text.
std::string AsmDataString(std::string_view text);

// Lines 1 to 6: include, the two exported labels and the begin marker.
std::string PlayerSourceHead();

// The whole file, every line ended by CR LF.
std::string PlayerSourceText(const PlayerSource& source);

// The bytes of data the player file of this source holds when its channels
// hold `channelBytes` (their "dc.b" values): the markers, the channel count,
// the tempo, the channels and the texts.
std::size_t PlayerDataBytes(std::size_t channelBytes, const std::array<std::string, 5>& texts);

}  // namespace tonkari
