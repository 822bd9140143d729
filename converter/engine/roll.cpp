#include "engine/roll.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "core/numbers.h"

namespace tonkari {
namespace {

constexpr int kFarthestOctave = 1000;
// Notes further from the start (some 31,700 years; only a broken listing
// holds them) are not drawn, so that every span of the roll is finite.
constexpr double kFarthestMs = 1e15;

// Semitones of the note letters above c.
std::optional<int> LetterSemitone(char letter) {
  switch (letter) {
    case 'c': return 0;
    case 'd': return 2;
    case 'e': return 4;
    case 'f': return 5;
    case 'g': return 7;
    case 'a': return 9;
    case 'b': return 11;
    default: return std::nullopt;
  }
}

std::optional<int> WholeOctave(std::string_view text) {
  int octave = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, octave);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  if (octave < -kFarthestOctave || octave > kFarthestOctave) return std::nullopt;
  return octave;
}

// The semitone above c of a note token ("_cd" is 1).
std::optional<int> TokenSemitone(std::string_view token) {
  if (token.size() < 2 || token.size() > 3 || token[0] != '_') return std::nullopt;
  std::optional<int> semitone = LetterSemitone(token[1]);
  if (!semitone) return std::nullopt;
  if (token.size() == 3) {
    if (token[2] != 'd') return std::nullopt;
    ++*semitone;
  }
  return semitone;
}

// The pitch of a note token and an octave.
std::optional<int> PitchOf(std::string_view token, std::optional<int> octave) {
  const std::optional<int> semitone = TokenSemitone(token);
  if (!semitone || !octave) return std::nullopt;
  return 12 * (*octave + 1) + *semitone;
}

// The octave a channel name carries for a row's octave and the shift: their
// sum as its 15-digit text reads, when that is a whole number in range.
std::optional<int> ShiftedOctave(double octave, double addOctaves) {
  const double shifted = RoundTo15Digits(octave + addOctaves);
  if (!(std::abs(shifted) <= kFarthestOctave) || shifted != std::trunc(shifted)) return std::nullopt;
  return static_cast<int>(shifted);
}

}  // namespace

std::optional<int> PitchOfName(std::string_view name) {
  const size_t token = name.size() > 2 && name[2] == 'd' ? 3 : 2;  // "_", the letter, a sharp
  if (name.size() <= token) return std::nullopt;
  return PitchOf(name.substr(0, token), WholeOctave(name.substr(token)));
}

Result<double> StepMs(double tempo) {
  if (!(tempo > 0) || !std::isfinite(tempo)) {
    return Error{"The Tonkari tempo is " + PlainDecimal(tempo) +
                 ": a step lasts 360 / tempo ms, so only a tempo above 0 can be drawn or played."};
  }
  return 360.0 / tempo;
}

ChannelRuns RunsOfChannel(const Channel& channel, double stepMs, ChannelRuns spare) {
  ChannelRuns runs = std::move(spare);
  runs.runs.clear();
  runs.runs.reserve(channel.pairs.size());  // grown once: fresh memory is slow to come by
  // The pitch of each name, read once.
  std::vector<std::optional<int>> pitches;
  pitches.reserve(channel.names.size());
  for (const std::string& name : channel.names) pitches.push_back(PitchOfName(name));
  int64_t steps = 0;  // steps before the pair
  for (size_t i = 0; i < channel.pairs.size();) {
    const uint32_t note = channel.pairs[i].note;
    const int64_t first = steps;
    for (; i < channel.pairs.size() && channel.pairs[i].note == note; ++i) steps += channel.pairs[i].duration;
    if (const std::optional<int> pitch = pitches[note]) {
      runs.runs.push_back({static_cast<double>(first) * stepMs, static_cast<double>(steps) * stepMs, *pitch});
    }
  }
  runs.end = static_cast<double>(steps) * stepMs;
  return runs;
}

RollExtents ExtentsOf(const std::vector<RollNote>& notes, const ChannelRuns& channel) {
  RollExtents extents;
  extents.end = channel.end;
  const auto pitch = [&](int value) {
    extents.lowest = extents.pitched ? std::min(extents.lowest, value) : value;
    extents.highest = extents.pitched ? std::max(extents.highest, value) : value;
    extents.pitched = true;
  };
  for (const RollNote& note : notes) {
    extents.start = std::min(extents.start, note.start);
    extents.end = std::max(extents.end, note.end);
    pitch(note.pitch);
  }
  for (const RollRun& run : channel.runs) pitch(run.pitch);
  return extents;
}

Result<Roll> MakeRoll(const Conversion& conversion, Roll spare) {
  const ConversionSettings& settings = conversion.settings;
  const Result<double> stepMs = StepMs(conversion.tonkariTempo);
  if (!stepMs) return stepMs.error();
  // Channel ms per listing ms.
  return MakeRoll(conversion.notes, conversion.heard, conversion.channel, *stepMs, *stepMs / settings.division,
                  settings.addOctaves, std::move(spare));
}

Roll MakeRoll(const ListingRows& rows, const ConversionSettings& settings, Roll spare) {
  NoteTable notes = rows.collect(settings.tracks);
  SortNoteTable(notes);
  const double tempo = notes.empty() ? 0 : RoundDown(notes.rows.front().octave);
  return MakeRoll(notes, {}, Channel{}, 0, tempo > 0 ? 120 / tempo : 1, settings.addOctaves, std::move(spare));
}

Roll MakeRoll(const NoteTable& table, const HeardNotes& heardNotes, const Channel& channel, double stepMs,
              double scale, double addOctaves, Roll spare) {
  Roll roll = std::move(spare);
  roll.tracks = table.tracks;
  roll.notes.clear();
  roll.notes.reserve(table.size());
  auto unheard = heardNotes.unheard.begin();  // rows, in order
  for (size_t row = 0; row < table.size(); ++row) {
    const NoteRow& note = table.rows[row];
    if (!note.isNote()) continue;
    const bool heard = unheard == heardNotes.unheard.end() || *unheard != row;
    if (!heard) ++unheard;
    const std::optional<int> pitch = PitchOf(table.action(note), ShiftedOctave(note.octave, addOctaves));
    const double start = note.start * scale;
    const double end = std::max(start, (note.start + note.length) * scale);
    if (!pitch || !(std::abs(start) <= kFarthestMs && std::abs(end) <= kFarthestMs)) continue;
    roll.notes.push_back({start, end, *pitch, note.track, heard});
  }
  roll.channel = RunsOfChannel(channel, stepMs, std::move(roll.channel));
  roll.extents = ExtentsOf(roll.notes, roll.channel);
  return roll;
}

}  // namespace tonkari
