/*
 * Builds the details of each track in one pass over the listing. Each line is given its track's
 * index, and note and Info lines pass what they say to a TrackDetailsBuilder under that index. The
 * builder keeps two pairs of parallel vectors, one entry per track in details_ and facts_ and one
 * per pitched note in spans_ and spanTrack_, and each pair must grow together. Lines must arrive
 * in listing order, since a note's channel depends on the lines before it. Instruments and roles
 * wait for finish(), because a later line can still change them.
 */
#include "engine/track_details.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "core/numbers.h"
#include "engine/listing_fields.h"
#include "engine/pitch_lines.h"
#include "engine/roll.h"

namespace tonkari {
namespace {

constexpr int kChannels = 16;
constexpr int kDrumChannel = 10;

// The position is the program number counted from 0, so the order is part of the data: program 41
// gives "Viola".
constexpr std::array<std::string_view, 128> kProgramNames = {
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
    "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavi",
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
    "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
    "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
    "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
    "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
    "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar harmonics",
    "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass",
    "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
    "Violin", "Viola", "Cello", "Contrabass",
    "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
    "String Ensemble 1", "String Ensemble 2", "SynthStrings 1", "SynthStrings 2",
    "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
    "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
    "French Horn", "Brass Section", "SynthBrass 1", "SynthBrass 2",
    "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
    "Oboe", "English Horn", "Bassoon", "Clarinet",
    "Piccolo", "Flute", "Recorder", "Pan Flute",
    "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
    "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)",
    "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
    "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
    "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
    "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
    "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
    "Sitar", "Banjo", "Shamisen", "Koto",
    "Kalimba", "Bag pipe", "Fiddle", "Shanai",
    "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
    "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
    "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
    "Telephone Ring", "Helicopter", "Applause", "Gunshot",
};

// The whole number right after the first `word` of `text`, when it lies
// from `least` to `most`.
std::optional<int> NumberAfter(std::string_view text, std::string_view word, int least, int most) {
  // std::from_chars skips no blanks, so `word` has to bring its own trailing one. Reading stops at
  // the first character that is not a digit: "channel 1<TAB>program 41" gives 1 after "channel ".
  // A number too large for an int is an error and gives nothing as well.
  const size_t at = text.find(word);
  if (at == std::string_view::npos) return std::nullopt;
  int value = 0;
  const char* begin = text.data() + at + word.size();
  if (std::from_chars(begin, text.data() + text.size(), value).ec != std::errc()) return std::nullopt;
  if (value < least || value > most) return std::nullopt;
  return value;
}

// Neither 0 nor 17 is a channel here, which leaves 0 free to mean "none" in TrackFacts.
std::optional<int> ChannelIn(std::string_view values) { return NumberAfter(values, "channel ", 1, kChannels); }

// An Info line's kind and values: its fourth field and the rest after it
// ("Program change", "channel 1<TAB>program 48").
struct InfoFields {
  // Both are views into the listing line and hold only as long as its text does.
  std::string_view kind, values;
};

std::optional<InfoFields> InfoOf(std::string_view line) {
  if (!line.starts_with("Info\t")) return std::nullopt;
  size_t at = 0;
  // Steps over three TABs, those after "Info", the time and the track, so `at` ends on the first
  // character of the kind. A line with fewer TABs has no kind and is refused.
  for (int field = 0; field < 3; ++field) {
    at = line.find('\t', at);
    if (at == std::string_view::npos) return std::nullopt;
    ++at;
  }
  const std::string_view rest = line.substr(at);
  const size_t tab = rest.find('\t');
  if (tab == std::string_view::npos) return InfoFields{rest, {}};
  return InfoFields{rest.substr(0, tab), rest.substr(tab + 1)};
}

// The MIDI key of a note name as the listing writes it ("c#4" is 61).
std::optional<int> KeyOfNoteName(std::string_view name) {
  // PitchOfName is given the sharp as a "d" and a leading underscore: "c#4" becomes "_cd4".
  std::string token = "_";
  for (const char c : name) token += c == '#' ? 'd' : c;
  return PitchOfName(token);
}

void TakeInfo(const InfoFields& info, size_t track, TrackDetailsBuilder& builder) {
  if (info.kind == "Track name") {
    builder.name(track, info.values);
  } else if (info.kind == "Channel") {
    // A "Channel" line without a usable number is still passed on, as 0, and so cancels the last
    // named channel for the notes that follow.
    builder.channel(track, ChannelIn(info.values).value_or(0));
  } else if (info.kind == "Program change") {
    const std::optional<int> channel = ChannelIn(info.values);
    const std::optional<int> program = NumberAfter(info.values, "program ", 0, static_cast<int>(kProgramNames.size()) - 1);
    // Both numbers must be in range, as they become array indexes later. A refused line leaves no
    // trace: after "channel 17, program 3", a change on channel 10 still counts as the track's
    // first.
    if (channel && program) builder.program(track, *channel, *program);
  }
}

// The track (an index into `details`) whose spans hold `line` longest, among
// those `eligible`; equal times go to the lower track number. Nothing when
// no eligible track ever holds it.
std::optional<size_t> LongestOnLine(const std::vector<PitchSpan>& spans, const SpanEvents& events,
                                    const std::vector<size_t>& spanTrack, const std::vector<TrackDetails>& details,
                                    const std::vector<bool>& eligible, PitchLine line) {
  // Spans of tracks that are not eligible are left out of the line itself, not just out of the
  // totals, so a track playing under the drums can still be the highest.
  std::vector<bool> taken(spans.size());
  for (size_t i = 0; i < spans.size(); ++i) taken[i] = eligible[spanTrack[i]];
  const std::vector<double> time = TimeOnLine(spans, events, line, taken);
  std::vector<double> perTrack(details.size(), 0.0);
  for (size_t i = 0; i < spans.size(); ++i) {
    if (taken[i]) perTrack[spanTrack[i]] += time[i];
  }
  std::optional<size_t> best;
  for (size_t track = 0; track < details.size(); ++track) {
    // A total of 0 never wins, so a track with only notes of length 0 gets no role.
    if (!(perTrack[track] > 0)) continue;
    // Ties compare the tracks' numbers, not their indexes: if track 2 is listed before track 1 and
    // both hold the line for 500 ms, track 1 replaces track 2.
    const bool longer = !best || perTrack[track] > perTrack[*best] ||
                        (perTrack[track] == perTrack[*best] &&
                         LeadingNumber(details[track].track) < LeadingNumber(details[*best].track));
    if (longer) best = track;
  }
  return best;
}

// Sets the roles of the tracks from their notes' spans.
void SetRoles(std::vector<TrackDetails>& details, const std::vector<TrackFacts>& facts,
              const std::vector<PitchSpan>& spans, const std::vector<size_t>& spanTrack) {
  std::vector<bool> eligible(details.size());
  for (size_t i = 0; i < details.size(); ++i) {
    // allDrums starts out true, so without the count a track with no notes would become a drum
    // track.
    if (details[i].notes > 0 && facts[i].allDrums) details[i].role = TrackRole::kDrum;
    eligible[i] = details[i].role != TrackRole::kDrum;
  }
  // Sorted once for both lines.
  const SpanEvents events(spans);
  const std::optional<size_t> melody = LongestOnLine(spans, events, spanTrack, details, eligible, PitchLine::kHighest);
  if (!melody) return;
  details[*melody].role = TrackRole::kMelody;
  // The melody's spans leave the lowest line too. With tracks 1, 2 and 3 all holding c4 for the
  // same time, track 1 is the melody and track 2 then becomes the bass.
  eligible[*melody] = false;
  if (const std::optional<size_t> bass = LongestOnLine(spans, events, spanTrack, details, eligible, PitchLine::kLowest)) {
    details[*bass].role = TrackRole::kBass;
  }
}

std::string InstrumentOf(const TrackFacts& facts) {
  // Uses the first named channel, where note() uses the last. A track with program 0 on channel 1,
  // a "Channel" line for 2 and program 127 on channel 2 is a "Gunshot".
  const int channel = facts.namedChannel != 0 ? facts.namedChannel : facts.firstProgramChannel;
  if (channel == kDrumChannel) return "Drums";
  // Channel 0 means none is known; otherwise -1 marks a channel without a program and must not
  // reach the name table.
  if (channel == 0 || facts.programs[channel] < 0) return {};
  return std::string(kProgramNames[facts.programs[channel]]);
}

}  // namespace

std::string_view GeneralMidiProgramName(int program) {
  if (program < 0 || program >= static_cast<int>(kProgramNames.size())) return {};
  return kProgramNames[program];
}

std::string_view RoleWord(TrackRole role) {
  switch (role) {
    case TrackRole::kDrum:
      return "drum";
    case TrackRole::kMelody:
      return "melody";
    case TrackRole::kBass:
      return "bass";
    case TrackRole::kNone:
      break;
  }
  return {};
}

void TrackDetailsBuilder::addTrack(std::string track) {
  // The new track's index is what size() returned before the call.
  details_.emplace_back().track = std::move(track);
  facts_.emplace_back();
}

void TrackDetailsBuilder::note(size_t track, std::string_view name, std::optional<int> key, double startMs,
                               double durationMs) {
  TrackDetails& details = details_[track];
  TrackFacts& facts = facts_[track];
  ++details.notes;
  // The channel as known at this note; later lines do not change it. A note before any channel is
  // known has channel 0 and so rules out the drum role.
  const int channel = facts.lastNamedChannel != 0 ? facts.lastNamedChannel : facts.firstProgramChannel;
  if (channel != kDrumChannel) facts.allDrums = false;
  // A note without a key has already been counted and weighed for the drum role, but it adds
  // neither to the range nor to the spans.
  if (!key) return;
  // An empty name marks the first pitched note, as the initial lowestKey of 0 is no real key. Keys
  // are compared, not names, and on equal keys the first name stays.
  if (details.lowest.empty() || *key < facts.lowestKey) {
    facts.lowestKey = *key;
    details.lowest = name;
  }
  if (details.highest.empty() || *key > facts.highestKey) {
    facts.highestKey = *key;
    details.highest = name;
  }
  // The span carries the track's number, while spanTrack_ holds its index.
  spans_.push_back({startMs, startMs + durationMs, *key, LeadingNumber(details.track)});
  spanTrack_.push_back(track);
}

void TrackDetailsBuilder::name(size_t track, std::string_view name) {
  // An empty "Track name" leaves the place open for a later one.
  if (details_[track].name.empty()) details_[track].name = name;
}

void TrackDetailsBuilder::channel(size_t track, int channel) {
  TrackFacts& facts = facts_[track];
  if (facts.namedChannel == 0) facts.namedChannel = channel;
  facts.lastNamedChannel = channel;
}

void TrackDetailsBuilder::program(size_t track, int channel, int program) {
  TrackFacts& facts = facts_[track];
  if (facts.firstProgramChannel == 0) facts.firstProgramChannel = channel;
  if (facts.programs[channel] < 0) facts.programs[channel] = program;
}

std::vector<TrackDetails> TrackDetailsBuilder::finish() && {
  // Done only now because a program change may come after the track's notes.
  for (size_t i = 0; i < details_.size(); ++i) details_[i].instrument = InstrumentOf(facts_[i]);
  SetRoles(details_, facts_, spans_, spanTrack_);
  // Moves the result out, so the builder is spent afterwards.
  return std::move(details_);
}

std::vector<TrackDetails> ListTrackDetails(const Listing& listing, Progress& progress) {
  TrackDetailsBuilder builder;
  TrackOrder order;
  for (size_t i = 0; i < listing.size(); ++i) {
    const std::string_view line = listing.line(i);
    const size_t track = order.indexOf(line);
    // An index equal to the builder's size is a track not met before. Adding it at once, whatever
    // the kind of line, keeps the indexes of `order` and `builder` the same.
    if (track == builder.size()) builder.addTrack(order.tracks()[track]);
    if (const std::string_view window = NoteNameWindow(line); !window.empty()) {
      // The window holds "c#4", or "<TAB>c4" for a name of two characters.
      const std::string_view name = window.substr(std::min(window.find_first_not_of("\t "), window.size()));
      const double start = LeadingNumber(Token(6, line));
      // The 2 steps over the "C" and its blank: from "C 250ms" the text read starts at "250ms",
      // which gives 250.
      const double duration = LeadingNumber(Mid(line, InStr(line, "C") + 2, 6));
      builder.note(track, name, KeyOfNoteName(name), start, duration);
    } else if (const std::optional<InfoFields> info = InfoOf(line)) {
      TakeInfo(*info, track, builder);
    }
    progress.advance(static_cast<int>(i + 1));
  }
  return std::move(builder).finish();
}

}  // namespace tonkari
