/*
 * Writes the picture of a whole roll as SVG text, piece by piece, to a BlockWriter. EmitRollSvg
 * has PictureScene lay the roll out with the metrics given here, writes the head and the
 * stylesheet, then sends the pieces in painting order through SvgPainter. Elements carry class
 * names and no colours, so the names in Style and ClassOf must agree. The painter holds back an
 * open path to join like pieces, and has to flush it before it writes anything else and before the
 * closing tag.
 */
#include "output/roll_svg.h"

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>

#include "output/roll_scene.h"

namespace tonkari {
namespace {

// A coordinate with at most two decimals ("12.5", "3").
void Number(std::string& text, double value) {
  // Room for a sign, the point, two decimals and 44 digits before them; a longer number makes
  // to_chars fail and is written as 0. to_chars ignores the locale, so the decimal sign is always
  // a point.
  char digits[48];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
  if (error != std::errc()) {
    text += '0';
    return;
  }
  // Trailing zeros go first, then a bare point: "12.50" becomes "12.5" and "3.00" becomes "3". The
  // point stops the loop, so "100.00" keeps the zeros of its 100.
  const char* last = end;
  while (last[-1] == '0') --last;
  if (last[-1] == '.') --last;
  text.append(digits, static_cast<size_t>(last - digits));
}

// The length of the UTF-8 character that starts `text`, or 0 when it is none
// that XML may hold (a broken sequence, a surrogate, U+FFFE or U+FFFF).
size_t Utf8Length(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // `text` must not be empty. Escaped calls this only for bytes from 0x80 up; an ASCII lead would
  // give 0.
  const unsigned char lead = byte(0);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // Bytes below 0xC2 continue a character or could only start an overlong form, and those above
  // 0xF4 would go past U+10FFFF.
  if (lead < 0xC2 || lead > 0xF4 || text.size() < length) return 0;
  // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. C3 A9 gives 3, then
  // 3 << 6 | 0x29 = 0xE9.
  uint32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // The least code that needs this length; anything lower is an overlong form, such as E0 80 80
  // for 0.
  const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) {
    return 0;
  }
  return length;
}

// Text as XML character data or attribute value: the special characters as
// references, control characters as "?", bytes that are no UTF-8 as U+FFFD.
void Escaped(std::string& text, std::string_view raw) {
  for (size_t i = 0; i < raw.size();) {
    const char c = raw[i];
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80) {
      const size_t length = Utf8Length(raw.substr(i));
      text += length ? raw.substr(i, length) : "\xEF\xBF\xBD";
      // A bad byte is skipped alone and reading resumes at the next, so a character cut off after
      // two of its three bytes gives two marks and the text after it survives.
      i += length ? length : 1;
      continue;
    }
    ++i;
    switch (c) {
      case '&': text += "&amp;"; break;
      case '<': text += "&lt;"; break;
      case '>': text += "&gt;"; break;
      case '"': text += "&quot;"; break;
      case '\'': text += "&apos;"; break;
      // Tabs and line breaks turn into "?" as well.
      default: text += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
  }
}

// The number of characters of UTF-8 text (its bytes that start one).
double Characters(std::string_view text) {
  double count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The picture's text: 11 px sans-serif, about 7 px a character.
RollMetrics PictureMetrics() {
  // The layout is measured with these sizes but drawn with the font set in Style, so the two must
  // change together. `unit` stays 1.
  RollMetrics metrics;
  metrics.textHeight = 16;
  metrics.textAscent = 10;
  metrics.textWidth = [](std::string_view text) { return 7 * Characters(text); };
  return metrics;
}

// Two digits for each part, the high four bits first: 255, 128, 0 gives "#ff8000".
void Hex(std::string& text, Rgb colour) {
  static constexpr char kDigits[] = "0123456789abcdef";
  text += '#';
  for (const uint8_t part : {colour.red, colour.green, colour.blue}) {
    text += kDigits[part >> 4];
    text += kDigits[part & 15];
  }
}

// The class of each ink, its colour from the palette.
std::string Style() {
  std::string style = "<style>\n";
  // Writes one rule, such as .g{stroke:#rrggbb;stroke-width:1}; `more` goes in before the closing
  // brace and brings its own semicolon.
  const auto rule = [&style](std::string_view cls, std::string_view property, Rgb colour, std::string_view more = {}) {
    style += '.';
    style += cls;
    style += '{';
    style += property;
    style += ':';
    Hex(style, colour);
    style += more;
    style += '}';
  };
  rule("bg", "fill", ColourOf(Ink::Paper));
  rule("k", "fill", ColourOf(Ink::BlackKey));
  rule("g", "stroke", ColourOf(Ink::OctaveLine), ";stroke-width:1");
  rule("tg", "stroke", ColourOf(Ink::SecondLine), ";stroke-width:1");
  style += "\ntext{font:11px sans-serif;fill:";
  Hex(style, ColourOf(Ink::Text));
  style += "}.pl{text-anchor:end}.tl{text-anchor:middle}.h{font-size:13px}\n";
  // One class for each colour and not for each track, so the stylesheet stays the same size
  // however many tracks there are.
  for (uint32_t track = 0; track < kTrackColours; ++track) rule("t" + std::to_string(track), "fill", ColourOf(Ink::Track, track));
  style += '\n';
  rule("u", "stroke", ColourOf(Ink::Unheard), ";stroke-width:1");
  rule("r", "fill", ColourOf(Ink::Channel));
  style += "\n</style>\n";
  return style;
}

std::string ClassOf(Ink ink, uint32_t track) {
  switch (ink) {
    case Ink::Paper: return "bg";
    case Ink::BlackKey: return "k";
    case Ink::OctaveLine: return "g";
    case Ink::SecondLine: return "tg";
    // Track 13 gets class t3, which has to stay below kTrackColours to find its rule.
    case Ink::Track: return "t" + std::to_string(track % kTrackColours);
    case Ink::Unheard: return "u";
    case Ink::Channel: return "r";
    case Ink::Position: return "p";  // the picture has no playback position
    // Labels take their colour from the stylesheet's rule for text elements, not from a class.
    case Ink::Text: return "";
  }
  return "";
}

// Paints a scene as SVG elements. Every bar is one <rect>, and nothing else
// is: areas and lines are paths, those of one class in a row joined into one.
class SvgPainter {
 public:
  // Keeps a reference, so the writer must outlive the painter, whose destructor still writes to
  // it.
  explicit SvgPainter(BlockWriter& out) : out_(out) {}
  ~SvgPainter() { flush(); }

  void operator()(const SceneRect& rect) {
    std::string cls = ClassOf(rect.ink, rect.track);
    // An outlined note has two classes, such as "t3 u": the first sets only the fill and the
    // second only the stroke, so neither overrides the other.
    if (rect.outlined) cls += " u";
    if (rect.bar) {
      // SVG paints in document order. Without this, areas painted before the bar would be written
      // after it and cover it.
      flush();
      line_ = "<rect class=\"" + cls + '"';
      attribute("x", rect.x);
      attribute("y", rect.y);
      attribute("width", rect.width);
      attribute("height", rect.height);
      line_ += "/>\n";
      out_.add(line_);
      return;
    }
    join(cls);
    // A rectangle of 30 × 5 at 10, 20 becomes "M10 20h30v5h-30Z".
    command('M', {rect.x, rect.y});
    command('h', {rect.width});
    command('v', {rect.height});
    command('h', {-rect.width});
    command('Z', {});
  }
  void operator()(const SceneLine& line) {
    join(ClassOf(line.ink, 0));
    command('M', {line.x0, line.y0});
    // Only one direction is written, which is enough because a scene's lines are horizontal or
    // vertical.
    if (line.x0 == line.x1) command('v', {line.y1 - line.y0});
    else command('h', {line.x1 - line.x0});
  }
  void operator()(const SceneLabel& label) {
    flush();
    line_ = "<text";
    // A heading wins over its anchor. A label anchored at its start needs no class, as that is
    // SVG's default.
    const char* cls = label.heading                   ? "h"
                      : label.anchor == Anchor::End    ? "pl"
                      : label.anchor == Anchor::Middle ? "tl"
                                                       : nullptr;
    if (cls) line_ += std::string(" class=\"") + cls + '"';
    attribute("x", label.x);
    attribute("y", label.y);
    line_ += '>';
    Escaped(line_, label.text);
    line_ += "</text>\n";
    out_.add(line_);
  }

 private:
  // Continues the path of class `cls`, or starts one.
  void join(const std::string& cls) {
    // Only pieces that follow each other directly are joined, so the painting order holds.
    if (pathOpen_ && cls == pathClass_) return;
    flush();
    pathClass_ = cls;
    path_ = "<path class=\"" + cls + "\" d=\"";
    pathOpen_ = true;
  }
  void flush() {
    // Does nothing when no path is open, so it can be called before any element and again by the
    // destructor.
    if (!pathOpen_) return;
    path_ += "\"/>\n";
    out_.add(path_);
    pathOpen_ = false;
  }
  void command(char letter, std::initializer_list<double> numbers) {
    path_ += letter;
    bool first = true;
    for (double number : numbers) {
      if (!first) path_ += ' ';
      Number(path_, number);
      first = false;
    }
  }
  void attribute(std::string_view name, double value) {
    line_ += ' ';
    line_ += name;
    line_ += "=\"";
    Number(line_, value);
    line_ += '"';
  }

  // path_ may stay open from one piece to the next, while line_ is built and written within one
  // call; hence two buffers.
  BlockWriter& out_;
  std::string line_, path_, pathClass_;
  bool pathOpen_ = false;
};

}  // namespace

void EmitRollSvg(const Roll& roll, std::string_view title, BlockWriter& out) {
  const RollScene scene = PictureScene(roll, title, PictureMetrics());
  std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  Number(head, scene.width);
  head += "\" height=\"";
  Number(head, scene.height);
  head += "\" viewBox=\"0 0 ";
  Number(head, scene.width);
  head += ' ';
  Number(head, scene.height);
  head += "\">\n<title>";
  Escaped(head, title);
  head += "</title>\n";
  out.add(head);
  out.add(Style());
  {
    // The block ends the painter's life before the closing tag is written, so the last path lands
    // inside the svg element.
    SvgPainter painter(out);
    for (const ScenePiece& piece : scene.pieces) std::visit(painter, piece);
  }
  out.add("</svg>\n");
}

std::string EmitRollSvg(const Roll& roll, std::string_view title) {
  return CollectText([&](BlockWriter& out) { EmitRollSvg(roll, title, out); });
}

}  // namespace tonkari
