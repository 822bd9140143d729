#include "engine/track_details.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tonkari {

void PrintTo(const TrackDetails& d, std::ostream* out) {
  *out << "{" << d.track << " | " << d.name << " | " << d.instrument << " | " << d.notes << " | " << d.lowest
       << "-" << d.highest << " | " << RoleWord(d.role) << "}";
}

namespace {

Listing Lines(const std::vector<std::string>& lines) {
  Listing listing;
  for (const std::string& line : lines) listing.append(line);
  return listing;
}

// Tracks as midinote lists them, and a few that only a hand-written listing has.
const Listing kSong = Lines({
    "Tempo\t0ms\tT02\t100.0 bpm",
    "Info\t0ms\tT02\tProgram change\tchannel 1\tprogram 41",
    "Info\t0ms\tT02\tTrack name\tViola",
    "Note\t0ms\tT02\tC 250ms\tc#4\tVel 100",
    "Note\t250ms\tT02\tC 250ms\tf#6\tVel 100",
    "Info\t300ms\tT02\tTrack name\tnot the name",
    "Info\t300ms\tT02\tProgram change\tchannel 1\tprogram 0",
    // A drum channel that no program change names.
    "Tempo\t0ms\tT10\t100.0 bpm",
    "Info\t0ms\tT10\tChannel\tchannel 10",
    "Note\t0ms\tT10\tC 10ms\tg3\tVel 100",
    "Note\t5ms\tT10\tC 10ms\ta4\tVel 100",
    // Track 2 again, later in the listing: the lowest note, which sorts
    // after "c#4" as text.
    "Note\t500ms\tT02\tC 250ms\tc2\tVel 100",
    // No notes, no program.
    "Tempo\t0ms\tT03\t100.0 bpm",
    "Info\t0ms\tT03\tTrack name\tConductor",
    "Info\t0ms\tT03\tUnlisted note\tkey 5\tlength 250ms\tvelocity 100",
    // The named channel's program, not the first program change's.
    "Tempo\t0ms\tT04\t100.0 bpm",
    "Info\t0ms\tT04\tProgram change\tchannel 1\tprogram 0",
    "Info\t0ms\tT04\tChannel\tchannel 2",
    "Note\t0ms\tT04\tC 10ms\ta#9\tVel 100",
    "Info\t9ms\tT04\tProgram change\tchannel 2\tprogram 127",
    // A first program change of channel 10 makes drums; out-of-range
    // programs and channels are not programs.
    "Tempo\t0ms\tT05\t100.0 bpm",
    "Info\t0ms\tT05\tProgram change\tchannel 17\tprogram 3",
    "Info\t0ms\tT05\tProgram change\tchannel 10\tprogram 0",
    "Note\t0ms\tT05\tC 10ms\tc0\tVel 100",
    "Tempo\t0ms\tT06\t100.0 bpm",
    "Info\t0ms\tT06\tProgram change\tchannel 3\tprogram 128",
    "Note\t0ms\tT06\tC 10ms\tc0\tVel 100",
});

TEST(ListTrackDetails, NameInstrumentCountAndRangeOfEveryTrack) {
  const std::vector<TrackDetails> expected = {
      {"2", "Viola", "Viola", 3, "c2", "f#6", TrackRole::kMelody},
      {"10", "", "Drums", 2, "g3", "a4", TrackRole::kDrum},
      {"3", "Conductor", "", 0, "", "", TrackRole::kNone},
      {"4", "", "Gunshot", 1, "a#9", "a#9", TrackRole::kNone},
      {"5", "", "Drums", 1, "c0", "c0", TrackRole::kDrum},
      {"6", "", "", 1, "c0", "c0", TrackRole::kBass},
  };
  EXPECT_EQ(ListTrackDetails(kSong), expected);
}

TEST(ListTrackDetails, KeyedAndOrderedLikeTheTrackList) {
  // Track fields as the track list reads them: "7" followed by a TAB, a
  // blank and 7, a line without "ms" (track 0).
  const Listing listing = Lines({"Note\t0ms\tT7\tC 10ms\tc4\tVel 1", "Note\t0ms\tT 7\tC 10ms\td4\tVel 1",
                                 "Info", "Note\t0ms\tT07\tC 10ms\te4\tVel 1"});
  std::vector<std::string> tracks;
  for (const TrackDetails& details : ListTrackDetails(listing)) tracks.push_back(details.track);
  EXPECT_EQ(tracks, ListTracks(listing));
  EXPECT_EQ(tracks, (std::vector<std::string>{"7", "0"}));
  EXPECT_EQ(ListTrackDetails(listing)[0].notes, 3u);
}

// A note line of `track` on the listing's layout: start and length in ms.
std::string NoteLine(int track, int startMs, int lengthMs, const std::string& name) {
  return "Note\t" + std::to_string(startMs) + "ms\tT" + (track < 10 ? "0" : "") + std::to_string(track) + "\tC " +
         std::to_string(lengthMs) + "ms\t" + name + "\tVel 100";
}

std::string ChannelLine(int track, int channel) {
  return "Info\t0ms\tT0" + std::to_string(track) + "\tChannel\tchannel " + std::to_string(channel);
}

struct RolesCase {
  std::string name;
  std::vector<std::string> lines;
  std::vector<TrackRole> roles;  // in the order of ListTracks
};

void PrintTo(const RolesCase& c, std::ostream* out) { *out << c.name; }

class TrackRolesTest : public ::testing::TestWithParam<RolesCase> {};

TEST_P(TrackRolesTest, DrumsMelodyAndBass) {
  const RolesCase& c = GetParam();
  std::vector<TrackRole> roles;
  for (const TrackDetails& details : ListTrackDetails(Lines(c.lines))) roles.push_back(details.role);
  EXPECT_EQ(roles, c.roles);
}

using enum TrackRole;

INSTANTIATE_TEST_SUITE_P(
    Songs, TrackRolesTest,
    ::testing::Values(
        // Track 1 holds chords in the middle, track 2 the tune above them,
        // track 3 the bass below: the chords are neither.
        RolesCase{"MelodyAboveChordsAndBass",
                  {ChannelLine(1, 1), NoteLine(1, 0, 1000, "c4"), NoteLine(1, 0, 1000, "e4"),
                   NoteLine(1, 1000, 1000, "g4"), ChannelLine(2, 2), NoteLine(2, 0, 500, "c5"),
                   NoteLine(2, 500, 500, "d5"), NoteLine(2, 1000, 1000, "e5"), ChannelLine(3, 3),
                   NoteLine(3, 0, 2000, "c2")},
                  {kNone, kMelody, kBass}},
        // The drum track's notes are the highest: it is left out, and the
        // track below it is the melody; a single other track leaves no bass.
        RolesCase{"DrumsAboveEverything",
                  {ChannelLine(1, 10), NoteLine(1, 0, 2000, "c8"), ChannelLine(2, 1), NoteLine(2, 0, 2000, "c4")},
                  {kDrum, kMelody}},
        // One note off the drum channel makes a track a pitched one.
        RolesCase{"DrumChannelAndAnotherChannel",
                  {ChannelLine(1, 10), NoteLine(1, 0, 100, "c8"), ChannelLine(1, 1), NoteLine(1, 100, 100, "c8"),
                   ChannelLine(2, 1), NoteLine(2, 0, 200, "c4")},
                  {kMelody, kBass}},
        // Equal pitches at the same time: the lower track number holds the
        // line, on top and at the bottom alike.
        RolesCase{"EqualPitchGoesToTheLowerTrack",
                  {NoteLine(3, 0, 1000, "c4"), NoteLine(2, 0, 1000, "c4"), NoteLine(1, 0, 1000, "c4")},
                  {kNone, kBass, kMelody}},
        // Equal time on top: the lower track number is the melody.
        RolesCase{"EqualTimeGoesToTheLowerTrack",
                  {NoteLine(2, 0, 500, "c5"), NoteLine(1, 500, 500, "c5")},
                  {kBass, kMelody}},
        // Drums alone: no melody and no bass; silent tracks have no role.
        RolesCase{"DrumsAlone",
                  {ChannelLine(1, 10), NoteLine(1, 0, 100, "c4"), NoteLine(2, 0, 0, "c4")},
                  {kDrum, kNone}}),
    [](const ::testing::TestParamInfo<RolesCase>& info) { return info.param.name; });

TEST(GeneralMidiProgramName, NumberedFromZero) {
  EXPECT_EQ(GeneralMidiProgramName(0), "Acoustic Grand Piano");
  EXPECT_EQ(GeneralMidiProgramName(40), "Violin");
  EXPECT_EQ(GeneralMidiProgramName(127), "Gunshot");
  EXPECT_EQ(GeneralMidiProgramName(128), "");
  EXPECT_EQ(GeneralMidiProgramName(-1), "");
}

}  // namespace
}  // namespace tonkari
