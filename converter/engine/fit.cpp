#include "engine/fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "core/numbers.h"
#include "engine/figures.h"
#include "engine/pitch_lines.h"
#include "engine/timeline.h"

namespace tonkari {
namespace {

// The modes in the order Fit prefers them when all else is equal: those that
// play every note whole first (the melody, the arpeggio, the bass), then the
// specified ones.
constexpr std::array<PolyMode, 7> kPreferredModes = {
    PolyMode::kHighestNote, PolyMode::kArpeggio,  PolyMode::kLowestNote,      PolyMode::kFirstNote,
    PolyMode::kLastNote,    PolyMode::kAlternation, PolyMode::kAverageFrequency,
};

// The modes in the order Fit weighs them: those that usually hear the most
// first, so that the best found early lets the walks of the others stop soon.
constexpr std::array<PolyMode, 7> kWeighedModes = {
    PolyMode::kAverageFrequency, PolyMode::kArpeggio,    PolyMode::kAlternation, PolyMode::kFirstNote,
    PolyMode::kLastNote,         PolyMode::kHighestNote, PolyMode::kLowestNote,
};

// What Fit chooses beside the division and the octave shift.
struct Way {
  PolyMode mode;
  int arpeggioMs;
  int preference;  // lower is preferred
};

// Every mode, the Arpeggio mode with each time (shortest first), in the
// order Fit weighs them; the start's arpeggio time stays with the other
// modes, which do not read it.
std::vector<Way> Ways(int startArpeggioMs) {
  const auto preference = [](PolyMode mode, size_t time) {
    int place = 0;
    for (PolyMode preferred : kPreferredModes) {
      if (preferred == mode) return place + static_cast<int>(time);
      place += preferred == PolyMode::kArpeggio ? static_cast<int>(FitArpeggioTimes().size()) : 1;
    }
    return place;
  };
  std::vector<Way> ways;
  for (PolyMode mode : kWeighedModes) {
    if (mode != PolyMode::kArpeggio) {
      ways.push_back({mode, startArpeggioMs, preference(mode, 0)});
      continue;
    }
    for (size_t i = 0; i < FitArpeggioTimes().size(); ++i) {
      ways.push_back({mode, FitArpeggioTimes()[i], preference(mode, i)});
    }
  }
  return ways;
}

// The Average frequency mode has no repeated notes to separate.
bool Separable(PolyMode mode) { return mode != PolyMode::kAverageFrequency; }

// What a fitting setting keeps, compared best first: the notes of the top
// line heard, the notes heard, the finer division, the way preferred.
struct Score {
  size_t topHeard = 0;
  size_t heard = 0;
  double division = 0;
  int preference = 0;

  auto key() const { return std::make_tuple(topHeard, heard, -division, -preference); }
  bool operator>(const Score& other) const { return key() > other.key(); }
};

// The most pairs of a channel that a player file takes: two bytes each and
// the end mark.
constexpr size_t kMostPairs = (kPlayerDataBytes - 1) / 2;

// The player's note header names the octaves 0 to 10; the Average frequency
// mode's table ends with octave 9.
constexpr int kHighestAverageOctave = 9;

// The whole shift nearest to `wanted` that brings the octaves from `lowest`
// to `highest` into 0 to `top`; nothing when none does.
std::optional<double> ShiftInto(double lowest, double highest, int top, double wanted) {
  const double least = std::ceil(-lowest), most = std::floor(top - highest);
  if (least > most) return std::nullopt;
  return std::clamp(std::round(wanted), least, most);
}

// The notes of a section as Fit weighs them: which rows are on the top
// line, and each note row's name before the shift, numbered.
struct SectionNotes {
  Conversion cut;                 // the song cut to the section, in the listing's ms
  std::vector<bool> top;          // by row: on the top line
  size_t topNotes = 0;
  std::vector<int> nameOfRow;     // by row: its (action, octave), -1 for a tempo row
  std::vector<std::pair<uint32_t, double>> names;  // (action, octave) of each number
  double lowestOctave = 0, highestOctave = 0;      // of all notes
};

SectionNotes NotesOf(Conversion cut) {
  SectionNotes notes;
  const NoteTable& table = cut.table;
  notes.top = TopLineNotes(table);
  notes.topNotes = static_cast<size_t>(std::count(notes.top.begin(), notes.top.end(), true));
  notes.nameOfRow.assign(table.size(), -1);
  std::map<std::pair<uint32_t, double>, int> numbers;
  bool any = false;
  for (size_t i = 0; i < table.size(); ++i) {
    const NoteRow& row = table.rows[i];
    if (!row.isNote()) continue;
    const auto [found, added] = numbers.emplace(std::pair{row.action, row.octave}, static_cast<int>(notes.names.size()));
    if (added) notes.names.push_back(found->first);
    notes.nameOfRow[i] = found->second;
    notes.lowestOctave = any ? std::min(notes.lowestOctave, row.octave) : row.octave;
    notes.highestOctave = any ? std::max(notes.highestOctave, row.octave) : row.octave;
    any = true;
  }
  notes.cut = std::move(cut);
  return notes;
}

// The whole octave shift nearest to `wanted` under which the player's note
// header names every note the conversion plays; nothing when none does. In
// the modes other than Average frequency the walk compares pitches that
// all shift alike, so only the names of the notes heard change with it.
std::optional<double> NamingShift(const SectionNotes& notes, const Conversion& conversion, double wanted) {
  std::vector<bool> used(notes.names.size(), false);
  const std::vector<uint32_t>& unheard = conversion.heard.unheard;
  size_t next = 0;  // the first unheard row not yet passed
  for (size_t row = 0; row < notes.nameOfRow.size(); ++row) {
    if (next < unheard.size() && unheard[next] == row) {
      ++next;
      continue;
    }
    if (notes.nameOfRow[row] >= 0) used[static_cast<size_t>(notes.nameOfRow[row])] = true;
  }
  std::optional<double> lowest, highest;
  for (size_t i = 0; i < used.size(); ++i) {
    if (!used[i]) continue;
    const double octave = notes.names[i].second;
    lowest = std::min(lowest.value_or(octave), octave);
    highest = std::max(highest.value_or(octave), octave);
  }
  if (!lowest) return std::round(wanted);
  const std::optional<double> shift = ShiftInto(*lowest, *highest, 10, wanted);
  if (!shift) return std::nullopt;
  const NoteTable& table = notes.cut.table;
  for (size_t i = 0; i < used.size(); ++i) {
    const auto& [action, octave] = notes.names[i];
    if (used[i] && !IsPlayerNoteName(table.actions[action] + PlainDecimal(octave + *shift))) return std::nullopt;
  }
  return shift;
}

size_t TopHeard(const SectionNotes& notes, const HeardNotes& heard) {
  size_t count = notes.topNotes;
  for (uint32_t row : heard.unheard) count -= notes.top[row] ? 1 : 0;
  return count;
}

// The searches over the ways and divisions, on sections of one song.
class Search {
 public:
  Search(Conversion song, const ConversionSettings& start, const std::vector<double>& divisions, Progress& progress)
      : song_(std::move(song)), start_(start), divisions_(divisions), ways_(Ways(start.arpeggioMs)),
        progress_(progress) {}

  // The best settings that fit the section, if some do.
  std::optional<ConversionSettings> best(const Section& section) {
    const SectionNotes notes = cut(section);
    std::optional<Found> found;
    for (double division : divisions_) weigh(notes, division, found);
    if (!found) return std::nullopt;
    separateRepeats(notes, *found);
    return found->settings;
  }

  // Whether some way fits the section at the coarsest division, where the
  // channels are smallest.
  bool anyFits(const Section& section) {
    const SectionNotes notes = cut(section);
    std::optional<Conversion> at = prepared(notes, divisions_.back());
    if (!at) return false;
    for (const Way& way : ways_) {
      if (fitting(notes, *at, way, false)) return true;
    }
    return false;
  }

 private:
  struct Found {
    ConversionSettings settings;
    Score score;
    bool repeats = false;  // its walk met repeated notes
  };

  SectionNotes cut(const Section& section) const {
    Conversion cut = song_;
    cut.settings.section = section;
    TakeSection(cut);
    return NotesOf(std::move(cut));
  }

  // The section through Convert's stages up to the walk at this division;
  // nothing when Convert refuses the song at it.
  std::optional<Conversion> prepared(const SectionNotes& notes, double division) const {
    if (CheckNoteTable(song_.table, division)) return std::nullopt;  // Convert checks the whole song
    Conversion at = notes.cut;
    at.settings.division = division;
    SetTempos(at);
    PrepareSteps(at);
    return at;
  }

  // Weighs every way at one division, keeping in `found` the best that fits.
  void weigh(const SectionNotes& notes, double division, std::optional<Found>& found) {
    std::optional<Conversion> at = prepared(notes, division);
    if (!at) {
      progress_.advance(tried_ += static_cast<int>(ways_.size()));
      return;
    }
    // No way hears a note lost at this division: what a way could keep at
    // best, to pass those that cannot beat the best found.
    Score most{0, 0, division, 0};
    for (const NoteRow& row : at->table.rows) {
      if (!row.isNote()) continue;
      ++most.heard;
      most.topHeard += notes.top[row.origin] ? 1 : 0;
    }
    bool arpeggioFits = false;
    int lastArpeggioSteps = 0;
    for (const Way& way : ways_) {
      progress_.advance(++tried_);
      most.preference = way.preference;
      if (found && !(most > found->score)) continue;
      if (way.mode == PolyMode::kArpeggio) {
        // Each note's turn comes no sooner with a longer time, so a longer
        // one hears no note more than a shorter one that fits; times that
        // give the same steps at this tempo give the same channel.
        const int steps = StepsOfMs(way.arpeggioMs, at->tonkariTempo);
        if (arpeggioFits || steps == lastArpeggioSteps) continue;
        lastArpeggioSteps = steps;
      }
      const std::optional<Score> score = fitting(notes, *at, way, false, found ? &found->score : nullptr, most);
      if (!score) continue;
      arpeggioFits = arpeggioFits || way.mode == PolyMode::kArpeggio;
      if (!found || *score > found->score) found = Found{at->settings, *score, at->repeats > 0};
    }
  }

  // Separated repeats keep the attacks of repeated notes; they only add
  // pauses (a channel no smaller, no note more heard), so the best setting
  // takes them when its channel still fits and hears as much.
  void separateRepeats(const SectionNotes& notes, Found& found) {
    if (!found.repeats || !Separable(found.settings.mode)) return;
    std::optional<Conversion> at = prepared(notes, found.settings.division);
    const Way way{found.settings.mode, found.settings.arpeggioMs, found.score.preference};
    const std::optional<Score> separated = at ? fitting(notes, *at, way, true) : std::nullopt;
    if (separated && separated->topHeard == found.score.topHeard && separated->heard == found.score.heard) {
      found.settings = at->settings;
    }
  }

  // Converts `at` (prepared at its division) the way given; the score when
  // its channel fits a player file, with the octave shift set that names
  // every note. With `toBeat`, the walk stops as soon as the notes that
  // ended unheard leave fewer than it keeps: `most` is what the walk could
  // keep when every note is heard.
  std::optional<Score> fitting(const SectionNotes& notes, Conversion& at, const Way& way, bool separated,
                               const Score* toBeat = nullptr, const Score& most = {}) {
    ConversionSettings& settings = at.settings;
    settings.mode = way.mode;
    settings.arpeggioMs = way.arpeggioMs;
    settings.separateRepeats = separated;
    const bool average = way.mode == PolyMode::kAverageFrequency;
    if (average) {
      // The average of shifted notes is not the shifted average: the walk
      // runs with the shift itself, which must keep every note in its table.
      const std::optional<double> shift =
          ShiftInto(notes.lowestOctave, notes.highestOctave, kHighestAverageOctave, start_.addOctaves);
      if (!shift) return std::nullopt;
      settings.addOctaves = *shift;
    } else {
      settings.addOctaves = std::round(start_.addOctaves);
    }
    WalkLimits limits{kMostPairs, {}};
    size_t topLeft = most.topHeard, left = most.heard;
    if (toBeat) {
      limits.goOnAfterUnheard = [&](uint32_t row) {
        topLeft -= notes.top[row] ? 1 : 0;
        --left;
        return std::pair{topLeft, left} >= std::pair{toBeat->topHeard, toBeat->heard};
      };
    }
    if (!ReduceStepsWithin(at, limits) || at.stop) return std::nullopt;
    MergeSteps(at);
    if (at.channel.dataSize() > kPlayerDataBytes) return std::nullopt;
    if (average) {
      if (!ChannelWarnings(at.channel).empty()) return std::nullopt;
    } else {
      const std::optional<double> shift = NamingShift(notes, at, start_.addOctaves);
      if (!shift) return std::nullopt;
      settings.addOctaves = *shift;
    }
    return Score{TopHeard(notes, at.heard), at.heard.heard, settings.division, way.preference};
  }

  const Conversion song_;  // the chosen tracks' notes in time order, not yet cut
  const ConversionSettings& start_;
  const std::vector<double>& divisions_;
  const std::vector<Way> ways_;
  Progress& progress_;
  int tried_ = 0;  // settings weighed, for the progress
};

std::string Grouped(size_t number) {
  std::string digits = std::to_string(number);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace

const std::vector<double>& FitDivisions() {
  static const std::vector<double> divisions = {1, 1.5, 2, 2.5, 3, 4, 5, 6, 7.5, 8, 10,
                                                12, 15, 20, 25, 30, 40, 50, 60, 75, 100};
  return divisions;
}

const std::vector<int>& FitArpeggioTimes() {
  static const std::vector<int> times = {20, 30, 50, 80};
  return times;
}

int FitTries(const std::vector<double>& divisions) {
  return static_cast<int>(Ways(kDefaultArpeggioMs).size() * divisions.size());
}

std::vector<bool> TopLineNotes(const NoteTable& table) {
  std::vector<PitchSpan> spans(table.size());
  std::vector<bool> pitched(table.size(), false);
  for (size_t i = 0; i < table.size(); ++i) {
    const NoteRow& row = table.rows[i];
    if (!row.isNote()) continue;
    const int pitch = static_cast<int>(std::lround(NotePitch(table.action(row), row.octave, 0)));
    spans[i] = {row.start, row.end, pitch, LeadingNumber(table.track(row))};
    pitched[i] = true;
  }
  const std::vector<double> time = TimeOnLine(spans, PitchLine::kHighest);
  std::vector<bool> top(table.size(), false);
  for (size_t i = 0; i < table.size(); ++i) top[i] = pitched[i] && time[i] > 0;
  return top;
}

Result<FitChoice> Fit(const Listing& listing, const ConversionSettings& start, Progress& progress,
                      const std::vector<double>& divisions) {
  return Fit(CollectNoteRows(listing, start.tracks), start, progress, divisions);
}

Result<FitChoice> Fit(NoteTable rows, const ConversionSettings& start, Progress& progress,
                      const std::vector<double>& divisions) {
  if (divisions.empty()) return Error{"Fit needs at least one division of duration to try."};
  Conversion song;
  song.settings = start;
  song.settings.division = divisions.back();
  if (std::optional<Error> refusal = CheckSettings(song.settings)) return *refusal;
  song.table = std::move(rows);
  SortNotes(song);
  if (std::optional<Error> refusal = CheckNotes(song)) return *refusal;
  if (std::optional<Error> refusal = CheckSection(song.table, start.section)) return *refusal;
  const double end = start.section.toSeconds.value_or(SongSeconds(song.table));
  Search search(std::move(song), start, divisions, progress);
  if (std::optional<ConversionSettings> whole = search.best(start.section)) return FitChoice{*whole, false};

  // No setting fits: the longest section from From, in tenths of a second,
  // that some setting fits.
  const double from = start.section.fromSeconds;
  long shortest = static_cast<long>(std::floor(from * 10)) + 1, longest = static_cast<long>(std::floor(end * 10));
  std::optional<long> fitting;
  while (shortest <= longest) {
    const long middle = shortest + (longest - shortest) / 2;
    if (search.anyFits({from, middle / 10.0})) {
      fitting = middle;
      shortest = middle + 1;
    } else {
      longest = middle - 1;
    }
  }
  const std::string none = "No setting makes a channel that a player file takes, not even of a tenth of a second.";
  if (!fitting) return Error{none};
  std::optional<ConversionSettings> part = search.best({from, *fitting / 10.0});
  if (!part) return Error{none};
  return FitChoice{*part, true};
}

std::string FitLine(const Conversion& conversion, bool shortened) {
  const ConversionSettings& s = conversion.settings;
  std::string line = "Fit: " + std::string(InfoOf(s.mode).caption);
  if (s.mode == PolyMode::kArpeggio) line += " " + std::to_string(s.arpeggioMs) + " ms";
  line += ", division " + PlainDecimal(s.division) + ", octaves " + PlainDecimal(s.addOctaves);
  if (s.separateRepeats) line += ", repeats separated";
  if (s.section.fromSeconds > 0) line += ", from " + PlainDecimal(s.section.fromSeconds) + " s";
  if (s.section.toSeconds) line += ", to " + PlainDecimal(*s.section.toSeconds) + " s";
  line += ": " + Grouped(conversion.channel.dataSize()) + " bytes, " + Grouped(conversion.heard.heard) + " of " +
          Grouped(conversion.heard.notes) + " notes heard";
  if (shortened) line += " (the whole song does not fit: the section ends where it still does)";
  return line;
}

}  // namespace tonkari
