/*
 * Checks EmitRollSvg by looking for exact pieces of its text, so a changed attribute order or
 * spacing fails a test as surely as a changed position. SmallRoll supplies the notes and runs, and
 * Count tallies elements by their opening text. The expected coordinates follow from SmallRoll's
 * times and pitches, so a change there has to be carried into the numbers below.
 */
#include "output/roll_svg.h"

#include <gtest/gtest.h>

#include <string>

namespace tonkari {
namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

Roll SmallRoll() {
  Roll roll;
  roll.tracks = {"1", "2"};
  // Start and end in ms, pitch, index into tracks, and whether the note is heard. The last note
  // has no length, to test the narrowest rectangle.
  roll.notes = {{1000, 1500, 60, 0, true}, {0, 250, 64, 1, false}, {2000, 2000, 67, 0, true}};
  roll.channel.runs = {{0, 250, 64}, {1000, 1300, 60}};
  roll.channel.end = 5000;
  // Worked out from the notes and the channel, so it comes after both are filled in.
  roll.extents = ExtentsOf(roll.notes, roll.channel);
  return roll;
}

TEST(EmitRollSvg, OneRectPerNoteAndRun) {
  const std::string svg = EmitRollSvg(SmallRoll(), "song");
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")) << svg.substr(0, 80);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  // Three notes and two runs.
  EXPECT_EQ(Count(svg, "<rect "), 5u);
  EXPECT_EQ(Count(svg, "<rect class=\"r\" "), 2u);
  EXPECT_EQ(Count(svg, "<rect class=\"t1 u\" "), 1u);  // the unheard note of track 2
  // The quote right after t0 keeps classes such as "t0 u" out of the count.
  EXPECT_EQ(Count(svg, "<rect class=\"t0\" "), 2u);
}

TEST(EmitRollSvg, ScaleAndAxes) {
  // 100 px a second from x = 56; pitches 58 to 69 shown, 8 px each from y = 48.
  const std::string svg = EmitRollSvg(SmallRoll(), "song");
  // 1000 ms is 100 px right of 56, and 500 ms are 50 px wide. Pitch 60 lies 9 rows below 69: 48 +
  // 9 * 8 = 120.
  EXPECT_NE(svg.find("<rect class=\"t0\" x=\"156\" y=\"120\" width=\"50\" height=\"7\"/>"), std::string::npos) << svg;
  // A note of no length is still drawn 1 px wide.
  EXPECT_NE(svg.find("<rect class=\"t0\" x=\"256\" y=\"64\" width=\"1\" height=\"7\"/>"), std::string::npos);
  EXPECT_NE(svg.find("<rect class=\"r\" x=\"156\" y=\"122\" width=\"30\" height=\"4\"/>"), std::string::npos);
  // 5 s take 500 px, with 56 px to their left and 24 to their right. Twelve pitches take 96 px,
  // with 48 above and 40 below.
  EXPECT_NE(svg.find(" width=\"580\" height=\"184\" viewBox=\"0 0 580 184\""), std::string::npos);
  EXPECT_NE(svg.find(">c4</text>"), std::string::npos);
  for (const char* second : {">0 s<", ">1 s<", ">5 s<"}) EXPECT_NE(svg.find(second), std::string::npos) << second;
  EXPECT_EQ(svg.find(">6 s<"), std::string::npos);
  EXPECT_NE(svg.find(">track 2</text>"), std::string::npos);

  // Twenty minutes are squeezed into 60,000 px, with a line every 2 s (at 50 px a second).
  Roll longer = SmallRoll();
  longer.channel.end = 20 * 60 * 1000;
  // The extents do not follow channel.end by themselves.
  longer.extents = ExtentsOf(longer.notes, longer.channel);
  const std::string squeezed = EmitRollSvg(longer, "song");
  EXPECT_NE(squeezed.find(" width=\"60080\" "), std::string::npos);
  EXPECT_NE(squeezed.find(">1200 s<"), std::string::npos);
  EXPECT_NE(squeezed.find(">2 s<"), std::string::npos);
  EXPECT_EQ(squeezed.find(">1 s<"), std::string::npos);
  // The first note again at half the scale: 56 + 50 = 106, and 25 px wide.
  EXPECT_NE(squeezed.find("<rect class=\"t0\" x=\"106\" y=\"120\" width=\"25\" height=\"7\"/>"), std::string::npos);
}

TEST(EmitRollSvg, TitleIsEscaped) {
  const std::string svg = EmitRollSvg(SmallRoll(), "a&b <c> \"d\" 'e'\x01 caf\xC3\xA9 \xFF\xC3(\xED\xA0\x80");
  // The control character becomes "?". FF and the C3 that lacks its second byte give one U+FFFD
  // each, and the encoded surrogate ED A0 80 gives one for each of its three bytes.
  const std::string escaped = "a&amp;b &lt;c&gt; &quot;d&quot; &apos;e&apos;? caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD(" 
                              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";
  EXPECT_NE(svg.find("<title>" + escaped + "</title>"), std::string::npos) << svg.substr(0, 400);
  EXPECT_EQ(Count(svg, escaped), 2u);  // the title and the heading
}

TEST(EmitRollSvg, ARollWithoutPitchesShowsTheOctaveOfC4) {
  Roll empty;
  const std::string svg = EmitRollSvg(empty, "");
  EXPECT_EQ(Count(svg, "<rect "), 0u);
  // As wide as the legend of its unheard notes and channel: 93 + 79 px.
  EXPECT_NE(svg.find(" width=\"252\" "), std::string::npos);
  EXPECT_NE(svg.find(">c4</text>"), std::string::npos);
  EXPECT_NE(svg.find(">0 s<"), std::string::npos);
}

}  // namespace
}  // namespace tonkari
