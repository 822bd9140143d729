// The piano roll of a conversion: the notes of the chosen tracks and the
// channel that replaces them, on one time axis and one pitch axis, as
// numbers any front end can draw (and the audio preview can play).
//
// Time: milliseconds of the channel's clock, from the channel's start. A
// step lasts 360 / Tonkari tempo ms on the calculator, and the step of a
// note is its listing time over the division, so a listing millisecond
// lasts (360 / Tonkari tempo) / division ms of the channel. The listing
// counts time at 120 beats per minute of the song's opening tempo W (real
// ms times W / 120): at the division 3.0 the Tonkari tempo is W and a
// listing millisecond lasts 120 / W ms, so the notes keep the song's own
// speed, and at any division the channel lies over the notes it comes from
// (up to the cut to whole steps and the rounding down of the Tonkari tempo).
// Tempo rows after the first are not followed (the listing tool writes only
// the opening tempo).
//
// Pitch: MIDI key numbers of the listing's names, a4 = 69 (c4 = 60,
// cd4 = 61). The channel's names carry the octave shift ("Add octaves:"), and
// the notes are given the same shift, so that the channel is drawn over the
// notes it replaces: with the shift 2 the listing's c4 is drawn as c6 (84).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/channel.h"
#include "engine/conversion.h"
#include "engine/listing_rows.h"
#include "engine/result.h"

namespace tonkari {

// A note of the chosen tracks, as a bar.
struct RollNote {
  double start = 0;    // ms of the channel's clock
  double end = 0;      // never before start
  int pitch = 0;       // MIDI key number, octave shift included
  uint32_t track = 0;  // index into Roll::tracks
  bool heard = false;  // some step of the channel plays it
};

// A run of the channel: consecutive pairs of one note name.
struct RollRun {
  double start = 0;  // ms of the channel's clock
  double end = 0;
  int pitch = 0;
};

// The channel's runs that have a pitch; pauses and names without a pitch
// keep their time but give no run.
struct ChannelRuns {
  std::vector<RollRun> runs;
  double end = 0;  // ms the whole channel lasts
};

// What a drawing must hold. Without any pitch, lowest and highest are 0.
struct RollExtents {
  double start = 0;  // the earlier of 0 and the first note's start
  double end = 0;    // the later of the channel's end and the last note's end
  bool pitched = false;
  int lowest = 0;
  int highest = 0;
};

struct Roll {
  std::vector<std::string> tracks;  // the track texts, in conversion order
  std::vector<RollNote> notes;      // in note table order (by start)
  ChannelRuns channel;
  RollExtents extents;
};

// The pitch of a note name: "_", a letter c, d, e, f, g, a or b, an optional
// "d" (a semitone up) and a whole octave from -1000 to 1000 ("_a4" is 69,
// "_cd4" 61, "_c-1" 0). Nothing for "pause" and any other text.
std::optional<int> PitchOfName(std::string_view name);

// The ms a step lasts at this Tonkari tempo: 360 / tempo; an error when the
// tempo is not above 0, since such steps cannot be timed.
Result<double> StepMs(double tonkariTempo);

// The channel's runs, a step lasting `stepMs`; every time is a whole number
// of steps times stepMs, so the times never drift.
// `spare` lends its memory (its runs go): a window that draws one roll
// after another takes the same pages again instead of fresh ones.
ChannelRuns RunsOfChannel(const Channel& channel, double stepMs, ChannelRuns spare = {});

// The span and pitch range of these notes and runs.
RollExtents ExtentsOf(const std::vector<RollNote>& notes, const ChannelRuns& channel);

// The roll of a note table (before the timeline) and its channel: note
// times are listing ms times `scale` (channel ms per listing ms), steps last
// `stepMs`. With an empty channel and no unheard notes it shows the notes
// alone. Notes without a pitch, or with a time beyond 1e15 ms, give no bar;
// a note of negative length lasts no time.
Roll MakeRoll(const NoteTable& notes, const HeardNotes& heard, const Channel& channel, double stepMs, double scale,
              double addOctaves, Roll spare = {});
// The roll of a conversion, with its own settings (the division and the
// octave shift); an error when its Tonkari tempo gives no step length.
// `spare`, here and below, lends its memory as in RunsOfChannel.
Result<Roll> MakeRoll(const Conversion& conversion, Roll spare = {});
// The roll of the chosen tracks before a conversion, in real time: the
// listing counts time at 120 beats per minute of the song's opening tempo.
Roll MakeRoll(const ListingRows& rows, const ConversionSettings& settings, Roll spare = {});

}  // namespace tonkari
