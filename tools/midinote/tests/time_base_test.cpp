// Songs read from MIDI bytes and listed: the listing counts time at 120 bpm
// of the song's opening tempo, so that the converter, which plays a step of D
// listing ms in 360 / (W * 3 / D) ms, plays each song for as long as it lasts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "listing_fields.h"
#include "listing_writer.h"
#include "midi_builder.h"
#include "song.h"

namespace midinote::test {
namespace {

struct PlayCase {
  std::string name;
  Bytes file;
  std::string events;  // the listing without its header lines
  double real_end_ms;  // end of the last note in real time
};

void PrintTo(const PlayCase& c, std::ostream* out) { *out << c.name; }

std::string ListedEvents(const Bytes& file) {
  ReadResult result = ReadMidi(file);
  EXPECT_TRUE(result.ok) << result.error.Message();
  std::ostringstream out;
  WriteListing(result.song, "song.mid", out);
  std::string text = out.str();
  for (int line = 0; line < 2; ++line) text.erase(0, text.find("\r\n") + 2);
  return text;
}

// How long the converter plays the listing at the division 3.0: the Tonkari
// tempo is the whole bpm W of the tempo line, a step lasts 360 / W ms, and
// the channel lasts up to the step in which the last note ends.
double PlayedMs(const std::string& events) {
  double whole_bpm = 0;
  double end = 0;
  std::istringstream lines(events);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("Tempo") && whole_bpm == 0) whole_bpm = TempoBpm(line);
    if (line.starts_with("Note")) end = std::max(end, NoteStart(line) + NoteDuration(line));
  }
  return std::trunc(end / 3.0) * 360 / whole_bpm;
}

class TimeBaseTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(TimeBaseTest, ListsTimesAt120BpmAndPlaysForTheRealLength) {
  const std::string events = ListedEvents(GetParam().file);
  EXPECT_EQ(events, GetParam().events);
  // Within the one step that the converter's truncation may lose.
  const double step_ms = 360 / TempoBpm(events);
  EXPECT_NEAR(PlayedMs(events), GetParam().real_end_ms, step_ms);
}

INSTANTIATE_TEST_SUITE_P(
    Songs, TimeBaseTest,
    ::testing::Values(
        // 72 bpm (833333 us per quarter note) throughout: a quarter note
        // lasts 833.333 ms and lists as 500 ms; five quarters end at 4166.665.
        PlayCase{"Constant72Bpm",
                 Smf(0, 96,
                     {Track()
                          .Tempo(0, 833333)
                          .On(0, 0, 60)
                          .Off(96, 0, 60)
                          .On(0, 0, 62)
                          .Off(192, 0, 62)
                          .On(96, 0, 64)
                          .Off(96, 0, 64)
                          .End()}),
                 "Tempo\t0ms\tT01\t 72.0 bpm\r\n"
                 "Info\t0ms\tT01\tChannel\tchannel 1\r\n"
                 "Note\t0ms\tT01\tC 500ms\tc4\tVel 100\r\n"
                 "Note\t500ms\tT01\tC 1000ms\td4\tVel 100\r\n"
                 "Note\t2000ms\tT01\tC 500ms\te4\tVel 100\r\n",
                 4166.665},
        // 100 bpm, then 50 bpm from the third quarter: real notes 0-600,
        // 600-1200, 1200-2400 and 2400-4800 ms, listed at 100 / 120. The
        // change is an Info line, which the converter does not apply again.
        PlayCase{"TempoHalvedMidSong",
                 Smf(1, 96,
                     {Track().Tempo(0, 600000).Tempo(192, 1200000).End(),
                      Track()
                          .On(0, 0, 60)
                          .Off(96, 0, 60)
                          .On(0, 0, 62)
                          .Off(96, 0, 62)
                          .On(0, 0, 64)
                          .Off(96, 0, 64)
                          .On(0, 0, 65)
                          .Off(192, 0, 65)
                          .End()}),
                 "Tempo\t0ms\tT02\t100.0 bpm\r\n"
                 "Info\t0ms\tT02\tChannel\tchannel 1\r\n"
                 "Note\t0ms\tT02\tC 500ms\tc4\tVel 100\r\n"
                 "Note\t500ms\tT02\tC 500ms\td4\tVel 100\r\n"
                 "Info\t1000ms\tT02\tTempo change\t50.0 bpm\r\n"
                 "Note\t1000ms\tT02\tC 1000ms\te4\tVel 100\r\n"
                 "Note\t2000ms\tT02\tC 2000ms\tf4\tVel 100\r\n",
                 4800}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace midinote::test
