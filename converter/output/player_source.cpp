/*
 * Writes the assembler source of a player file as one string and computes how many data bytes that
 * source stands for. PlayerSourceText appends the head, the channel count, the tempo, the channels
 * and the texts in a fixed order. Song texts pass through ToCodePage and then AsmDataString, while
 * channel lines go out unchanged. PlayerDataBytes repeats the same layout in numbers, so a change
 * to one needs the same change in the other.
 */
#include "output/player_source.h"

#include "platform/utf8.h"

namespace tonkari {
namespace {

constexpr std::string_view kEol = "\r\n";

void Line(std::string& out, std::string_view text) {
  out += text;
  out += kEol;
}

void Channel(std::string& out, std::string_view caption, const std::vector<std::string>& lines) {
  Line(out, ToCodePage(caption));
  for (const std::string& line : lines) Line(out, line);
  Line(out, "");
}

}  // namespace

std::string ToCodePage(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t length = Utf8SequenceAt(utf8, i);
    if (length <= 1) {  // ASCII, or a byte that is no UTF-8
      out += utf8[i++];
      continue;
    }
    // Two-byte sequences led by C2 or C3 are the code points 80 to FF.
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the top two bits and the second byte the low six: C3 A9 becomes C0 | 29
    // = E9. A longer sequence gives a single "?", as the index then skips all of it.
    out += length == 2 && lead <= 0xC3
               ? static_cast<char>(((lead & 0x03) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F))
               : '?';
    i += length;
  }
  return out;
}

// A quoted run opens or closes whenever the kind of character changes. For a"b the run "a" closes,
// 34 follows as a number, and a new run opens for b, giving "a",34,"b".
std::string AsmDataString(std::string_view text) {
  std::string out;
  bool in_string = false;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = byte >= 0x20 && byte != 0x7F && c != '"';
    if (plain != in_string) {
      if (in_string) out += '"';
      if (plain) out += out.empty() ? "\"" : ",\"";
      in_string = plain;
    }
    if (plain) {
      out += c;
    } else {
      if (!out.empty()) out += ',';
      out += std::to_string(byte);
    }
  }
  if (in_string) out += '"';
  // The caller appends ",0", so an empty text still needs an operand before that comma.
  return out.empty() ? "\"\"" : out;
}

namespace {

// The words around the player's data.
constexpr std::string_view kBeginMarker = "beginmarker";
// The source text and the byte count both use these markers, so they stay in step when one
// changes.
constexpr std::string_view kEndMarker = "endmarker";

}  // namespace

std::string PlayerSourceHead() {
  std::string out;
  Line(out, "\tinclude \"notes.h\"");
  Line(out, "\t_ti89: xdef _ti89");
  Line(out, "\t_nostub: xdef _nostub");
  Line(out, "");
  Line(out, "\tdc.b    '" + std::string(kBeginMarker) + "'");
  Line(out, "");
  return out;
}

std::string PlayerSourceText(const PlayerSource& source) {
  std::string out = PlayerSourceHead();
  Line(out, source.stereo ? "\tdc.b    2" : "\tdc.b    1");
  Line(out, "\tdc.w\t" + source.tempo);
  Line(out, "");
  Channel(out, source.stereo ? ";Data in the channel n°1:" : ";Data in the channel:", source.channel1);
  if (source.stereo) Channel(out, ";Data in the channel n°2:", source.channel2);
  Line(out, "");
  Line(out, "");
  Line(out, "\tdc.b 0");
  // The code page comes first because AsmDataString works byte by byte; after it each character is
  // one byte.
  for (const std::string& text : source.texts) Line(out, "\tdc.b " + AsmDataString(ToCodePage(text)) + ",0");
  Line(out, "");
  Line(out, "");
  Line(out, "\tdc.b '" + std::string(kEndMarker) + "'");
  return out;
}

// With empty texts and no channel data this gives 11 + 1 + 2 + 0 + 1 + 9, plus 5 closing zeros, so
// 29.
std::size_t PlayerDataBytes(std::size_t channelBytes, const std::array<std::string, 5>& texts) {
  // The markers, the channel count (dc.b), the tempo (dc.w), the channels, the 0 before the texts.
  std::size_t bytes = kBeginMarker.size() + 1 + 2 + channelBytes + 1 + kEndMarker.size();
  for (const std::string& text : texts) bytes += ToCodePage(text).size() + 1;  // each ends with a 0
  return bytes;
}

}  // namespace tonkari
