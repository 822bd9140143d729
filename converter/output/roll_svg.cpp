#include "output/roll_svg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tonkari {
namespace {

constexpr double kPxPerMs = 0.1;  // 100 px a second
constexpr double kMostPlotWidth = 60000;
constexpr double kRowPx = 8;  // a semitone
constexpr double kMostPlotHeight = 1600;
constexpr int kPitchMargin = 2;  // semitones shown beyond the highest and lowest pitch
constexpr double kLeft = 56, kTop = 48, kRight = 24, kBottom = 40;
constexpr double kLeastTickPx = 80;
constexpr double kLeastLabelPx = 12;
constexpr double kLeastBarPx = 1;
constexpr double kLeastShadedRowPx = 3;  // thinner rows are not shaded as black keys
constexpr size_t kTrackColours = 10;

constexpr std::string_view kStyle =
    "<style>\n"
    ".bg{fill:#fff}.k{fill:#f2f2f2}.g{stroke:#b8b8b8;stroke-width:1}.tg{stroke:#e4e4e4;stroke-width:1}\n"
    "text{font:11px sans-serif;fill:#333}.pl{text-anchor:end}.tl{text-anchor:middle}.h{font-size:13px}\n"
    ".t0{fill:#aec7e8}.t1{fill:#ffbb78}.t2{fill:#98df8a}.t3{fill:#ff9896}.t4{fill:#c5b0d5}\n"
    ".t5{fill:#c49c94}.t6{fill:#f7b6d2}.t7{fill:#c7c7c7}.t8{fill:#dbdb8d}.t9{fill:#9edae5}\n"
    ".u{stroke:#d62728;stroke-width:1}.r{fill:#16307a;fill-opacity:.85}\n"
    "</style>\n";

// Where the roll lies on the picture.
struct Layout {
  double startMs = 0;
  double pxPerMs = kPxPerMs;
  int top = 0;  // the highest pitch shown
  int rows = 0;
  double row = kRowPx;  // px a semitone
  double plotWidth = 0;
  double legendWidth = 0;

  double x(double ms) const { return kLeft + (ms - startMs) * pxPerMs; }
  double y(int pitch) const { return kTop + (top - pitch) * row; }  // the upper edge of its row
  double plotHeight() const { return rows * row; }
  double width() const { return kLeft + std::max(plotWidth, legendWidth) + kRight; }
  double height() const { return kTop + plotHeight() + kBottom; }
};

// The legend: a swatch (its classes) and a name for every track, the
// unheard notes and the channel.
struct LegendItem {
  std::string cls, name;
  double width() const { return 14 + 7 * static_cast<double>(name.size()) + 16; }  // swatch, text (about 7 px a character), gap
};

std::vector<LegendItem> LegendItems(const Roll& roll) {
  std::vector<LegendItem> items;
  for (size_t i = 0; i < roll.tracks.size(); ++i) {
    items.push_back({"t" + std::to_string(i % kTrackColours), "track " + roll.tracks[i]});
  }
  items.push_back({"t0 u", "not heard"});
  items.push_back({"r", "channel"});
  return items;
}

Layout LayoutOf(const RollExtents& extents, const std::vector<LegendItem>& legend) {
  Layout layout;
  for (const LegendItem& item : legend) layout.legendWidth += item.width();
  const double spanMs = extents.end - extents.start;
  layout.startMs = extents.start;
  if (spanMs > 0) layout.pxPerMs = std::min(kPxPerMs, kMostPlotWidth / spanMs);
  layout.plotWidth = spanMs * layout.pxPerMs;
  // A roll without pitches shows the octave of c4.
  const int lowest = extents.pitched ? extents.lowest : 60;
  const int highest = extents.pitched ? extents.highest : 71;
  layout.top = highest + kPitchMargin;
  layout.rows = highest - lowest + 1 + 2 * kPitchMargin;
  layout.row = std::min(kRowPx, kMostPlotHeight / layout.rows);
  return layout;
}

// A coordinate with at most two decimals ("12.5", "3").
void Number(std::string& text, double value) {
  char digits[48];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2);
  if (error != std::errc()) {
    text += '0';
    return;
  }
  const char* last = end;
  while (last[-1] == '0') --last;
  if (last[-1] == '.') --last;
  text.append(digits, static_cast<size_t>(last - digits));
}

// The length of the UTF-8 character that starts `text`, or 0 when it is none
// that XML may hold (a broken sequence, a surrogate, U+FFFE or U+FFFF).
size_t Utf8Length(std::string_view text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (lead < 0xC2 || lead > 0xF4 || text.size() < length) return 0;
  uint32_t code = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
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
      default: text += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
  }
}

// The pieces of one element, built in one reused string.
class Svg {
 public:
  explicit Svg(BlockWriter& out) : out_(out) {}

  void rect(std::string_view cls, double x, double y, double width, double height) {
    open("rect", cls);
    attribute("x", x);
    attribute("y", y);
    attribute("width", width);
    attribute("height", height);
    line_ += "/>\n";
    out_.add(line_);
  }
  void text(std::string_view cls, double x, double y, std::string_view content) {
    open("text", cls);
    attribute("x", x);
    attribute("y", y);
    line_ += '>';
    Escaped(line_, content);
    line_ += "</text>\n";
    out_.add(line_);
  }
  // A path of class `cls` whose data `draw` appends.
  template <class Draw>
  void path(std::string_view cls, Draw draw) {
    open("path", cls);
    line_ += " d=\"";
    draw(*this);
    line_ += "\"/>\n";
    out_.add(line_);
  }
  // Path data: a command letter and its numbers.
  void command(char letter, std::initializer_list<double> numbers) {
    line_ += letter;
    bool first = true;
    for (double number : numbers) {
      if (!first) line_ += ' ';
      Number(line_, number);
      first = false;
    }
  }
  void raw(std::string_view text) { out_.add(text); }

 private:
  void open(std::string_view element, std::string_view cls) {
    line_ = "<";
    line_ += element;
    if (cls.empty()) return;
    line_ += " class=\"";
    line_ += cls;
    line_ += '"';
  }
  void attribute(std::string_view name, double value) {
    line_ += ' ';
    line_ += name;
    line_ += "=\"";
    Number(line_, value);
    line_ += '"';
  }

  BlockWriter& out_;
  std::string line_;
};

void Head(Svg& svg, const Layout& layout, std::string_view title) {
  std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  Number(head, layout.width());
  head += "\" height=\"";
  Number(head, layout.height());
  head += "\" viewBox=\"0 0 ";
  Number(head, layout.width());
  head += ' ';
  Number(head, layout.height());
  head += "\">\n<title>";
  Escaped(head, title);
  head += "</title>\n";
  svg.raw(head);
  svg.raw(kStyle);
  svg.path("bg", [&](Svg& p) {
    p.command('M', {0, 0});
    p.command('H', {layout.width()});
    p.command('V', {layout.height()});
    p.command('H', {0});
    p.command('Z', {});
  });
}

// Shaded rows of the black keys, a line under every c and its name.
void PitchAxis(Svg& svg, const Layout& layout) {
  const int lowest = layout.top - layout.rows + 1;
  const auto semitone = [](int pitch) { return ((pitch % 12) + 12) % 12; };
  if (layout.row >= kLeastShadedRowPx) {
    svg.path("k", [&](Svg& p) {
      for (int pitch = lowest; pitch <= layout.top; ++pitch) {
        const int s = semitone(pitch);
        if (s != 1 && s != 3 && s != 6 && s != 8 && s != 10) continue;
        p.command('M', {kLeft, layout.y(pitch)});
        p.command('h', {layout.plotWidth});
        p.command('v', {layout.row});
        p.command('h', {-layout.plotWidth});
        p.command('Z', {});
      }
    });
  }
  svg.path("g", [&](Svg& p) {
    for (int pitch = lowest; pitch <= layout.top; ++pitch) {
      if (semitone(pitch) != 0) continue;
      p.command('M', {kLeft, layout.y(pitch) + layout.row});
      p.command('h', {layout.plotWidth});
    }
  });
  // Every octave's name, or every n-th when octaves lie closer than a label.
  const int stride = static_cast<int>(std::ceil(kLeastLabelPx / (12 * layout.row)));
  for (int pitch = lowest; pitch <= layout.top; ++pitch) {
    if (semitone(pitch) != 0) continue;
    const int octave = (pitch - semitone(pitch)) / 12 - 1;
    if (octave % stride != 0) continue;
    svg.text("pl", kLeft - 6, layout.y(pitch) + layout.row, "c" + std::to_string(octave));
  }
}

// Seconds between two time lines: the first of 1, 2, 5, 10, 15, 30 s, 1, 2,
// 5, 10, 15, 30 min, 1 h, 2 h, 4 h ... that leaves kLeastTickPx between them.
double TickSeconds(const Layout& layout) {
  static constexpr std::array<double, 12> kTicks = {1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800};
  for (double seconds : kTicks) {
    if (seconds * 1000 * layout.pxPerMs >= kLeastTickPx) return seconds;
  }
  double seconds = 3600;
  while (seconds * 1000 * layout.pxPerMs < kLeastTickPx) seconds *= 2;
  return seconds;
}

// A line and a label in seconds at every tick.
void TimeAxis(Svg& svg, const Layout& layout, const RollExtents& extents) {
  const double tickMs = TickSeconds(layout) * 1000;
  const double first = std::ceil(extents.start / tickMs);
  const auto ticks = static_cast<int>(std::floor(extents.end / tickMs) - first) + 1;
  svg.path("tg", [&](Svg& p) {
    for (int i = 0; i < ticks; ++i) {
      p.command('M', {layout.x((first + i) * tickMs), kTop});
      p.command('v', {layout.plotHeight()});
    }
  });
  for (int i = 0; i < ticks; ++i) {
    const double ms = (first + i) * tickMs;
    char seconds[32];
    const auto [end, error] = std::to_chars(seconds, seconds + sizeof seconds, ms / 1000);
    svg.text("tl", layout.x(ms), kTop + layout.plotHeight() + 16, std::string(seconds, end) + " s");
  }
}

// The title, and the legend's items in a row.
void Legend(Svg& svg, const std::vector<LegendItem>& legend, std::string_view title) {
  svg.text("h", kLeft, 18, title);
  double x = kLeft;
  for (const LegendItem& item : legend) {
    svg.path(item.cls, [&](Svg& p) {
      p.command('M', {x, 28});
      p.command('h', {10});
      p.command('v', {10});
      p.command('h', {-10});
      p.command('Z', {});
    });
    svg.text("", x + 14, 37, item.name);
    x += item.width();
  }
}

void Bars(Svg& svg, const Layout& layout, const Roll& roll) {
  const double noteHeight = layout.row >= 4 ? layout.row - 1 : layout.row;
  std::string cls;
  for (const RollNote& note : roll.notes) {
    cls = "t" + std::to_string(note.track % kTrackColours);
    if (!note.heard) cls += " u";
    const double width = std::max((note.end - note.start) * layout.pxPerMs, kLeastBarPx);
    svg.rect(cls, layout.x(note.start), layout.y(note.pitch), width, noteHeight);
  }
  for (const RollRun& run : roll.channel.runs) {
    const double width = std::max((run.end - run.start) * layout.pxPerMs, kLeastBarPx);
    svg.rect("r", layout.x(run.start), layout.y(run.pitch) + layout.row / 4, width, layout.row / 2);
  }
}

}  // namespace

void EmitRollSvg(const Roll& roll, std::string_view title, BlockWriter& out) {
  const std::vector<LegendItem> legend = LegendItems(roll);
  const Layout layout = LayoutOf(roll.extents, legend);
  Svg svg(out);
  Head(svg, layout, title);
  Legend(svg, legend, title);
  PitchAxis(svg, layout);
  TimeAxis(svg, layout, roll.extents);
  Bars(svg, layout, roll);
  svg.raw("</svg>\n");
}

std::string EmitRollSvg(const Roll& roll, std::string_view title) {
  return CollectText([&](BlockWriter& out) { EmitRollSvg(roll, title, out); });
}

}  // namespace tonkari
