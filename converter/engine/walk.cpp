#include "engine/walk.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>

#include "core/numbers.h"
#include "engine/ageing.h"
#include "engine/average_frequency.h"
#include "engine/frequency_table.h"
#include "engine/timeline.h"

namespace tonkari {
namespace {

constexpr uint32_t kNoName = std::numeric_limits<uint32_t>::max();
constexpr size_t kNoRow = std::numeric_limits<size_t>::max();

// A sounding note while the walk runs; its counter is its group's.
struct Active {
  size_t row;
  double lengthFloor;  // the row's length rounded down: the note ends once its counter passes it
  int entered;         // the step the note entered at
  double pitch;        // for the modes that compare pitches
  // Average frequency mode: what the note adds to the running sums.
  int hertz = 0;     // its frequency when it stands alone inside the table
  int entry = 0;     // and its table entry then
  int semitone = 0;  // the semitone it leaves when it stands alone
  enum class Alone : uint8_t { kInside, kOutside, kNot } alone = Alone::kNot;
  uint32_t name = kNoName;  // its index among the steps' names, once emitted
  bool played = false;      // some step emitted it (before any separation of repeats)
  bool ended = false;       // found ended, while the removal runs
  size_t group = 0;         // its group's number in the walk's GroupAges
};

// The soonest end with a note's length floor, from +infinity: a NaN, which
// never ends, is passed over.
double Sooner(double soonest, double lengthFloor) { return lengthFloor < soonest ? lengthFloor : soonest; }

// The note an emission played: its row (kNoRow for a pause or an average)
// and the step it entered at.
struct Played {
  size_t row = kNoRow;
  int entered = 0;
};

// Gives every distinct name one index among the steps' names.
class NameIndex {
 public:
  NameIndex(StepRuns& steps, size_t most) : steps_(steps), most_(most) {
    known_.emplace(steps.names[StepTable::kPause], 0);
  }
  // The index of the name; kNoName for a new one beyond the most names.
  uint32_t operator()(std::string name) {
    const auto known = known_.find(name);
    if (known != known_.end()) return known->second;
    if (steps_.names.size() >= most_) {
      full_ = true;
      return kNoName;
    }
    const auto index = static_cast<uint32_t>(steps_.names.size());
    known_.emplace(name, index);
    steps_.names.push_back(std::move(name));
    return index;
  }
  // Whether a name was refused.
  bool full() const { return full_; }

 private:
  StepRuns& steps_;
  size_t most_;
  bool full_ = false;
  std::unordered_map<std::string, uint32_t> known_;
};

// The sounding notes and what the modes keep from step to step.
class NoteWalk {
 public:
  // `markPlayed`: whether a played note is marked heard at once (not where
  // separated repeats may pause the step later).
  NoteWalk(const NoteTable& table, PolyMode mode, const WalkOptions& options, int last, StepRuns& steps,
           std::vector<bool>& heard, bool markPlayed)
      : table_(table),
        heard_(heard),
        markPlayed_(markPlayed),
        mode_(mode),
        addOctaves_(options.addOctaves),
        arpeggioSteps_(std::max(1, options.arpeggioSteps)),
        onePerStep_(InfoOf(mode).ageing == Ageing::kOnePerStep),
        unheardEnd_(options.unheardEnd),
        names_(steps, std::min(options.mostNames, kMostChannelNames)),
        actionNames_(table.actions.size()),
        average_(options.addOctaves),
        ages_(onePerStep_, int64_t{std::max(0, last)} + 1) {
    if (mode == PolyMode::kAverageFrequency) soundingAlone_.assign(table.size(), false);
  }

  // Every counter grows by 1 + 1/m (m counted before any removal), or by 1
  // in the modes that play notes whole, and a note whose length is below its
  // counter ends (the notes that entered at one step, a chord or one note,
  // share one counter: their group's). Only the groups that GroupAges finds
  // due are looked at. False when the options' unheardEnd asks to stop for
  // a note that ended unheard.
  bool ageAndEnd() {
    if (active_.empty()) return true;
    ages_.age(1, static_cast<int>(active_.size()));
    return !ages_.due() || removeEnded();
  }

  // The name the channel plays for this step; kNoName when the Average
  // frequency mode meets a note outside its table, or the name is one
  // beyond the most names (see stopMessage).
  uint32_t emission() {
    played_ = {};
    const uint32_t name = pick();
    changed_ = false;
    return name;
  }

  // Why an emission gave kNoName.
  std::string_view stopMessage() const { return names_.full() ? kNamesMessage : kOctaveMessage; }

  // The note the last emission played.
  const Played& played() const { return played_; }

  // How many steps after t (which entered its notes) surely neither enter
  // a note nor end one: up to the next row's start, if it is a later whole
  // step, and while the counted ageings stay below those that may end one.
  int64_t quietSteps(int t) const {
    int64_t quiet = std::numeric_limits<int64_t>::max();
    if (resume_ < table_.rows.size()) {
      // The only row that may enter next; beyond 32 bits, after any walk's last step.
      const double next = table_.rows[resume_].start;
      if (next > t && next < 4e9 && next == static_cast<double>(static_cast<int64_t>(next))) {
        quiet = static_cast<int64_t>(next) - t - 1;
      }
    }
    if (!active_.empty()) quiet = std::min(quiet, ages_.quietAgeings(static_cast<int>(active_.size())));
    return quiet;
  }

  // Counts `steps` ageings that quietSteps allowed.
  void age(int64_t steps) {
    if (!active_.empty()) ages_.age(steps, static_cast<int>(active_.size()));
  }

  // Whether, until a note enters or ends, every emission repeats the last
  // one: it plays the same note (or pause, or average) and changes nothing
  // that a later emission reads.
  bool steady() const {
    if (active_.empty()) return true;
    switch (mode_) {
      case PolyMode::kAlternation: return active_.size() == 1;
      case PolyMode::kArpeggio: return order_.size() == 1;
      case PolyMode::kAverageFrequency: return notAlone_ == 0;  // the running sums, not the carried semitone
      case PolyMode::kFirstNote:
      case PolyMode::kLastNote:
      case PolyMode::kHighestNote:
      case PolyMode::kLowestNote: return true;
    }
    return false;
  }

  // Whether, until a note enters or ends, the emissions take turns among
  // two or more sounding notes, each holding its turn for a fixed number of
  // steps.
  bool takesTurns() const {
    switch (mode_) {
      case PolyMode::kAlternation: return active_.size() > 1;
      case PolyMode::kArpeggio: return order_.size() > 1;
      default: return false;
    }
  }

  // Emits `count` steps where takesTurns holds and nothing enters or ends,
  // as an emission a step would: calls emit(name, row, steps) for each turn
  // (or part of one) in order. The names of the turns are made once, then
  // taken again from turns_ as the turns come round. Gives the steps
  // emitted: fewer than `count` when a turn's name is kNoName (its
  // emission gives it again).
  template <typename Emit>
  int64_t takeTurns(int64_t count, Emit&& emit) {
    const bool arpeggio = mode_ == PolyMode::kArpeggio;
    const size_t m = arpeggio ? order_.size() : active_.size();
    if (!arpeggio && turn_ > m) turn_ = 1;
    const size_t start = arpeggio ? arpeggioTurn_ : turn_ - 1;
    const int64_t hold = arpeggio ? arpeggioSteps_ : 1;
    const int64_t held = arpeggio ? arpeggioHeld_ : 0;
    const auto noteAt = [&](size_t slot) -> Active& {
      const size_t place = (start + slot) % m;
      return active_[arpeggio ? order_[place] : place];
    };
    turns_.clear();
    size_t slot = 0;
    size_t lastSlot = 0;
    int64_t done = 0;
    for (int64_t steps = std::min(count, hold - held); done < count; steps = std::min(count - done, hold)) {
      if (turns_.size() == slot) {
        Active& note = noteAt(slot);
        const uint32_t name = nameOf(note);
        if (name == kNoName) break;
        turns_.push_back({name, note.row});
      }
      emit(turns_[slot].name, turns_[slot].row, steps);
      done += steps;
      lastSlot = slot;
      if (++slot == m) slot = 0;
    }
    if (done == 0) return 0;
    played_ = {noteAt(lastSlot).row, noteAt(lastSlot).entered};
    if (arpeggio) {
      const int64_t total = held + done;
      arpeggioTurn_ = static_cast<size_t>((static_cast<int64_t>(start) + total / hold) % static_cast<int64_t>(m));
      arpeggioHeld_ = static_cast<int>(total % hold);
    } else {
      turn_ = (start + static_cast<size_t>(done) - 1) % m + 2;
    }
    return done;
  }

  // Enters the notes of the rows from the resume row whose position is
  // exactly t, until the first row that differs; the search never goes back.
  void enterStartingNotes(int t) {
    const std::vector<NoteRow>& rows = table_.rows;
    size_t j = resume_;
    const size_t first = active_.size();
    double soonestEnd = std::numeric_limits<double>::infinity();
    for (; j < rows.size() && rows[j].start == t; ++j) {
      if (!rows[j].isNote()) continue;
      const double pitch = onePerStep_ ? NotePitch(table_.action(rows[j]), rows[j].octave, addOctaves_) : 0;
      const double lengthFloor = RoundDown(rows[j].length);
      soonestEnd = Sooner(soonestEnd, lengthFloor);
      active_.push_back({j, lengthFloor, t, pitch});
      changed_ = true;
      if (mode_ == PolyMode::kAverageFrequency) standAlone(active_.back());
      if (mode_ == PolyMode::kArpeggio) placeInOrder();
      if (mode_ == PolyMode::kHighestNote || mode_ == PolyMode::kLowestNote) passOuter(active_.size() - 1);
    }
    resume_ = j;
    if (active_.size() == first) return;
    const size_t group = ages_.enter(soonestEnd, t);
    for (size_t i = first; i < active_.size(); ++i) active_[i].group = group;
    if (groupNotes_.size() <= group) groupNotes_.resize(group + 1, 0);
    groupNotes_[group] = active_.size() - first;
  }

  std::vector<ActiveNote> sounding() {
    std::vector<ActiveNote> notes;
    for (const Active& note : active_) notes.push_back({note.row, ages_.counter(note.group)});
    return notes;
  }

 private:
  // Marks the notes of a due group whose length floor lies below its
  // counter, found from its bounds or, between them, exactly; puts the group
  // back on GroupAges' schedule with the notes it keeps. Gives the place in
  // active_ of the first it marks, or active_.size().
  size_t markEnded(size_t group) {
    const int entered = ages_.enteredAt(group);
    GroupAges::Bounds bounds = ages_.bounds(group);
    double soonestEnd = std::numeric_limits<double>::infinity();
    size_t first = active_.size();
    for (size_t at = firstOf(entered); at < active_.size() && active_[at].entered == entered; ++at) {
      Active& note = active_[at];
      if (note.lengthFloor >= bounds.low && note.lengthFloor < bounds.high) {
        const double counter = ages_.counter(group);
        bounds = {counter, counter};
      }
      note.ended = note.lengthFloor < bounds.low;
      if (!note.ended) {
        soonestEnd = Sooner(soonestEnd, note.lengthFloor);
        continue;
      }
      first = std::min(first, at);
      --groupNotes_[group];
    }
    if (groupNotes_[group] != 0) {
      ages_.update(group, soonestEnd);
    } else {
      ages_.leave(group);
    }
    return first;
  }

  // The place in active_ of the first note that entered at step `entered`:
  // active_ holds the notes in entry order.
  size_t firstOf(int entered) const {
    const auto found = std::partition_point(active_.begin(), active_.end(),
                                            [entered](const Active& note) { return note.entered < entered; });
    return static_cast<size_t>(found - active_.begin());
  }

  // Removes the notes of the due groups whose length is below their
  // counter, keeping the order of the others; false when unheardEnd asks
  // to stop.
  bool removeEnded() {
    ages_.takeDue(due_);
    size_t first = active_.size();
    for (size_t group : due_) first = std::min(first, markEnded(group));
    if (first == active_.size()) return true;
    bool goOn = true;
    const bool ordered = mode_ == PolyMode::kArpeggio;
    if (ordered) {
      movedTo_.assign(active_.size(), kNoRow);
      for (size_t i = 0; i < first; ++i) movedTo_[i] = i;
    }
    if (outer_ != kNoRow && active_[outer_].ended) outer_ = kNoRow;
    // From each note that ended, the notes kept up to the next one move up at once.
    size_t kept = first;
    for (size_t at = first; at < active_.size();) {
      const Active& note = active_[at++];
      // Heard as far as the walk knows: separation may pause it later.
      const bool heard = note.played || heard_[note.row];
      if (unheardEnd_ && !heard && !unheardEnd_(note.row)) goOn = false;
      count(note, -1);
      size_t next = at;
      while (next < active_.size() && !active_[next].ended) ++next;
      for (size_t i = at; ordered && i < next; ++i) movedTo_[i] = kept + (i - at);
      if (outer_ != kNoRow && outer_ >= at && outer_ < next) outer_ = kept + (outer_ - at);
      std::copy(active_.begin() + static_cast<std::ptrdiff_t>(at), active_.begin() + static_cast<std::ptrdiff_t>(next),
                active_.begin() + static_cast<std::ptrdiff_t>(kept));
      kept += next - at;
      at = next;
    }
    active_.resize(kept);
    changed_ = true;
    if (ordered) followMoves();
    // A NaN pitch first is what max_element and min_element keep.
    if (outer_ != kNoRow && std::isnan(active_.front().pitch)) outer_ = kNoRow;
    return goOn;
  }

  // The arpeggio's order after notes ended: the notes left, at their new
  // places in active_.
  void followMoves() {
    size_t kept = 0;
    for (size_t index : order_) {
      if (movedTo_[index] != kNoRow) order_[kept++] = movedTo_[index];
    }
    order_.resize(kept);
  }

  // Puts the note entered last into the arpeggio's order, after the notes
  // of a higher or equal pitch (they entered before it).
  void placeInOrder() {
    const size_t entered = active_.size() - 1;
    const auto place = std::upper_bound(order_.begin(), order_.end(), active_[entered].pitch,
                                        [this](double pitch, size_t index) { return pitch > active_[index].pitch; });
    order_.insert(place, entered);
  }

  static bool Lower(const Active& a, const Active& b) { return a.pitch < b.pitch; }

  uint32_t pick() {
    if (active_.empty()) return StepTable::kPause;
    switch (mode_) {
      case PolyMode::kAlternation:
        if (turn_ > active_.size()) turn_ = 1;
        return nameOf(active_[turn_++ - 1]);
      case PolyMode::kAverageFrequency:
        return averageName();
      case PolyMode::kFirstNote:
        return nameOf(active_.front());
      case PolyMode::kLastNote:
        return nameOf(active_.back());
      case PolyMode::kHighestNote:
      case PolyMode::kLowestNote:
        return nameOf(outerNote());
      case PolyMode::kArpeggio:
        return nameOf(arpeggioNote());
    }
    return StepTable::kPause;
  }

  // The note of the highest pitch in the Highest note mode, of the lowest
  // otherwise, the first of equal ones (max_element and min_element keep
  // the first). A note entering takes its place only when beyond it, as
  // those would find; a note ending leaves it where it is unless it was
  // that note (or a NaN pitch comes first): only then is it looked for again.
  Active& outerNote() {
    if (outer_ == kNoRow) {
      const auto found = mode_ == PolyMode::kHighestNote ? std::max_element(active_.begin(), active_.end(), Lower)
                                                         : std::min_element(active_.begin(), active_.end(), Lower);
      outer_ = static_cast<size_t>(found - active_.begin());
    }
    return active_[outer_];
  }

  // Whether a note entering goes beyond the outer note (see outerNote).
  void passOuter(size_t entered) {
    if (outer_ == kNoRow) return;
    const Active& note = active_[entered];
    const Active& outer = active_[outer_];
    if (mode_ == PolyMode::kHighestNote ? Lower(outer, note) : Lower(note, outer)) outer_ = entered;
  }

  // The note whose turn it is: the sounding notes from the highest pitch
  // down (equal pitches in entry order), each for arpeggioSteps_ steps; a
  // new set of sounding notes starts again at the highest.
  Active& arpeggioNote() {
    if (changed_) {
      arpeggioTurn_ = 0;
      arpeggioHeld_ = 0;
    }
    Active& note = active_[order_[arpeggioTurn_]];
    if (++arpeggioHeld_ == arpeggioSteps_) {
      arpeggioHeld_ = 0;
      arpeggioTurn_ = (arpeggioTurn_ + 1) % order_.size();
    }
    return note;
  }

  // The note's name, kept with the note once it was emitted.
  uint32_t nameOf(Active& note) {
    played_ = {note.row, note.entered};
    if (note.played) return note.name;
    if (markPlayed_) heard_[note.row] = true;
    note.played = true;
    note.name = rowName(table_.rows[note.row]);
    return note.name;
  }

  // Action text and shifted octave, made once for each action and octave
  // (its bits: a NaN octave is found again too).
  uint32_t rowName(const NoteRow& row) {
    const auto octave = std::bit_cast<uint64_t>(row.octave);
    std::vector<std::pair<uint64_t, uint32_t>>& known = actionNames_[row.action];
    for (const auto& [bits, name] : known) {
      if (bits == octave) return name;
    }
    const uint32_t name = names_(std::string(table_.action(row)) + PlainDecimal(row.octave + addOctaves_));
    if (name != kNoName) known.emplace_back(octave, name);
    return name;
  }

  // Whether the note stands alone (see AverageFrequency::fixedNote), and
  // its part of the running sums.
  void standAlone(Active& note) {
    const NoteRow& row = table_.rows[note.row];
    const std::optional<AverageFrequency::FixedNote> fixed = average_.fixedNote({table_.action(row), row.octave});
    if (fixed) {
      note.semitone = fixed->semitone;
      note.hertz = fixed->hertz;
      note.entry = fixed->entry.value_or(0);
      note.alone = fixed->entry ? Active::Alone::kInside : Active::Alone::kOutside;
    }
    count(note, 1);
    if (note.alone == Active::Alone::kInside) waiting_[static_cast<size_t>(note.entry)].push_back(note.row);
  }

  // Whether an emission of table `position` plays the note of table `entry`:
  // its own pitch, or the semitone above, which is what this mode plays for
  // the note alone (the first position above its frequency).
  static bool PlaysEntry(int position, int entry) { return position == entry || position == entry + 1; }

  // Marks heard the sounding notes that stand alone and that an emission of
  // `position` plays. Each waits in its entry's list until an emission plays
  // it, so that every emission looks at the notes it plays only; a note
  // that ended meanwhile is dropped then.
  void markWaiting(int position) {
    for (int entry : {position - 1, position}) {
      if (entry < 0) continue;
      std::vector<size_t>& rows = waiting_[static_cast<size_t>(entry)];
      for (size_t row : rows) {
        if (soundingAlone_[row]) heard_[row] = true;
      }
      rows.clear();
    }
  }

  // Adds (+1) or takes away (-1) a note from the running sums.
  void count(const Active& note, int sign) {
    if (mode_ != PolyMode::kAverageFrequency) return;
    switch (note.alone) {
      case Active::Alone::kInside:
        hertzSum_ += sign * note.hertz;
        soundingAlone_[note.row] = sign > 0;
        break;
      case Active::Alone::kOutside: outside_ += sign; break;
      case Active::Alone::kNot: notAlone_ += sign; break;
    }
  }

  // The Average frequency name of this step. While every sounding note
  // stands alone, the running sum gives it at once; otherwise the notes are
  // summed in order, each token after the one before. Only the notes whose
  // own pitch the emission plays are marked heard (see PlaysEntry).
  uint32_t averageName() {
    std::optional<int> position;
    if (notAlone_ == 0) {
      if (outside_ > 0) return kNoName;
      position = average_.emitFixed(hertzSum_, static_cast<int64_t>(active_.size()), active_.back().semitone);
    } else {
      sounding_.clear();
      for (const Active& note : active_) {
        const NoteRow& row = table_.rows[note.row];
        sounding_.push_back({table_.action(row), row.octave});
      }
      position = average_.emit(sounding_, entries_);
      if (!position) return kNoName;
      for (size_t i = 0; i < active_.size(); ++i) {
        if (PlaysEntry(*position, entries_[i])) heard_[active_[i].row] = true;
      }
    }
    markWaiting(*position);
    uint32_t& name = positionName_[static_cast<size_t>(*position)];
    if (name == kNoName) name = names_(PositionName(*position));
    return name;
  }

  const NoteTable& table_;
  std::vector<bool>& heard_;
  bool markPlayed_;
  PolyMode mode_;
  double addOctaves_;
  int arpeggioSteps_;
  bool onePerStep_;  // notes age 1 per step and their pitches are compared
  const std::function<bool(size_t row)>& unheardEnd_;
  NameIndex names_;
  // For each action, the octaves (their bits) met with it and their names.
  std::vector<std::vector<std::pair<uint64_t, uint32_t>>> actionNames_;
  AverageFrequency average_;
  std::vector<uint32_t> positionName_ = std::vector<uint32_t>(kFrequencyEntries + 1, kNoName);
  std::vector<Active> active_;
  GroupAges ages_;  // the groups' counters
  std::vector<size_t> groupNotes_;  // by group number: how many notes it keeps
  std::vector<size_t> due_;  // the due groups, reused by every removal
  std::vector<SoundingNote> sounding_;  // reused by every average emission
  int64_t hertzSum_ = 0;  // of the sounding notes that stand alone inside the table
  int outside_ = 0;       // sounding notes that stand alone outside it
  int notAlone_ = 0;      // sounding notes that do not stand alone
  std::vector<int> entries_;            // each sounding note's table entry, at a summed emission
  // The notes standing alone inside the table that no emission has played
  // yet, by table entry (ended ones are dropped when their list is looked
  // at), and which rows sound now among those standing alone.
  std::vector<std::vector<size_t>> waiting_ = std::vector<std::vector<size_t>>(kFrequencyEntries + 1);
  std::vector<bool> soundingAlone_;
  size_t resume_ = 0;                   // the row where the start search resumes
  size_t turn_ = 1;                     // the Alternation mode's turn pointer
  bool changed_ = false;                // a note entered or ended since the last emission
  size_t outer_ = kNoRow;               // the highest or lowest note, as an index of active_ (kNoRow: to look for)
  // The arpeggio's notes from the highest pitch down (equal pitches in entry
  // order), as indices of active_, kept as notes enter and end.
  std::vector<size_t> order_;
  std::vector<size_t> movedTo_;         // where each note went when others ended (kNoRow: it ended)
  size_t arpeggioTurn_ = 0;             // the place in order_ of the note whose turn it is
  int arpeggioHeld_ = 0;                // steps that note has held its turn
  Played played_;
  // The turns of a quiet stretch, from the first: the name each plays and its row.
  struct Turn {
    uint32_t name;
    size_t row;
  };
  std::vector<Turn> turns_;
};

// Separates repeated notes as the steps are emitted: pauses the last
// `gap` steps of the run of a name before its repeat, never the run's first
// step. Only those last steps can still be paused, so the row of each stays
// in a ring of `gap` slots and is marked heard once it leaves the ring
// unpaused, or when the walk ends.
class RepeatSeparator {
 public:
  RepeatSeparator(int gap, std::vector<bool>& heard)
      : gap_(static_cast<size_t>(std::max(1, gap))), recent_(gap_, kNoRow), heard_(heard) {}

  // The last `count` steps played `row` (kNoRow for a pause).
  void played(size_t row, size_t count) {
    for (size_t i = 0; i < std::min(count, gap_); ++i) {
      size_t& slot = recent_[next_];
      if (slot != kNoRow) heard_[slot] = true;
      slot = row;
      next_ = next_ + 1 == gap_ ? 0 : next_ + 1;
    }
    // The steps before the last `gap` left the ring unpaused.
    if (count > gap_ && row != kNoRow) heard_[row] = true;
  }

  // The steps so far end with a run of `name` that a repeat of it follows.
  void separate(StepRuns& steps, uint32_t name) {
    if (steps.pairs.empty() || steps.pairs.back().note != name) return;
    const size_t run = steps.lastRun(gap_ + 1);  // steps of the run, counted up to one more than the gap
    const size_t paused = std::min(gap_, run - 1);
    if (paused == 0) return;
    steps.shorten(paused);
    steps.add(StepTable::kPause, paused);
    for (size_t i = 0; i < paused; ++i) recent_[(next_ + gap_ - 1 - i) % gap_] = kNoRow;
  }

  // Marks the rows of the last steps.
  void finish() {
    for (size_t row : recent_) {
      if (row != kNoRow) heard_[row] = true;
    }
  }

 private:
  size_t gap_;
  std::vector<size_t> recent_;  // the rows of the last steps; recent_[next_] is the oldest
  size_t next_ = 0;
  std::vector<bool>& heard_;
};

// Puts the walk's emissions into its result: the steps, the repeats and
// their separation, and the early stops.
class StepWriter {
 public:
  StepWriter(WalkResult& result, const WalkOptions& options, bool separate)
      : result_(result), mostRuns_(options.mostRuns) {
    if (separate) separator_.emplace(options.repeatGapSteps, result.heard);
  }

  // Emits step t (from 1); false when the walk stops there.
  bool step(NoteWalk& walk, int t) {
    const uint32_t name = walk.emission();
    if (name == kNoName) return stopAt(walk);
    const Played& played = walk.played();
    // A note that entered at the step before, after the same name from another note.
    if (played.row != kNoRow && played.entered == t - 1 && previous_.row != kNoRow && previous_.row != played.row &&
        previousName_ == name) {
      ++result_.repeats;
      if (separator_) separator_->separate(result_.steps, name);
    }
    previous_ = played;
    previousName_ = name;
    return write(name, played.row);
  }

  // Emits `count` steps that repeat the last one.
  void repeat(int64_t count) {
    result_.steps.add(previousName_, static_cast<size_t>(count));
    if (separator_) separator_->played(previous_.row, static_cast<size_t>(count));
  }

  // Emits the `count` steps after t, where nothing enters or ends; false
  // when the walk stops at one of them.
  bool quiet(NoteWalk& walk, int t, int64_t count) {
    bool goOn = step(walk, t + 1);
    int64_t done = 1;
    if (goOn && done < count && walk.steady()) {
      repeat(count - done);
      done = count;
    }
    // Each step starts at most one run: no run can stop the walk, only a
    // name refused, whose emission below then gives the stop.
    if (goOn && done < count && walk.takesTurns() && runs_ + static_cast<size_t>(count - done) <= mostRuns_) {
      done += walk.takeTurns(count - done, [this](uint32_t name, size_t row, int64_t steps) {
        append(name, row, steps);
        previousName_ = name;
      });
    }
    // No note entered at the step before these: none is a repeat.
    for (; goOn && done < count; ++done) {
      const uint32_t name = walk.emission();
      goOn = name == kNoName ? stopAt(walk) : write(name, walk.played().row);
      previousName_ = name;
    }
    previous_ = walk.played();
    // Nothing read the counters meanwhile: the ageings of the steps emitted,
    // up to the one that stopped the walk, are counted at once.
    walk.age(done);
    return goOn;
  }

  void finish() {
    if (separator_) separator_->finish();
  }

 private:
  // Appends a step of `name`, played by `row`; false when the steps hold
  // more runs than the walk may give.
  bool write(uint32_t name, size_t row) {
    append(name, row, 1);
    if (runs_ <= mostRuns_) return true;
    result_.stoppedEarly = true;
    return false;
  }

  // Appends `count` steps of `name`, played by `row`.
  void append(uint32_t name, size_t row, int64_t count) {
    StepRuns& steps = result_.steps;
    if (steps.pairs.empty() || steps.pairs.back().note != name) ++runs_;
    steps.add(name, static_cast<size_t>(count));
    if (separator_) separator_->played(row, static_cast<size_t>(count));
  }

  bool stopAt(const NoteWalk& walk) {
    result_.stop = Error{std::string(walk.stopMessage())};
    return false;
  }

  WalkResult& result_;
  size_t mostRuns_;
  std::optional<RepeatSeparator> separator_;
  Played previous_;
  uint32_t previousName_ = StepTable::kPause;
  size_t runs_ = 0;  // runs of one name as the steps were emitted (a separated repeat starts one)
};

}  // namespace

double NotePitch(std::string_view action, double octave, double addOctaves) {
  int semitone = 1;  // c, when the token names no letter
  ApplyNoteToken(action, semitone);
  return 12 * (octave + addOctaves) + (semitone - 1);
}

std::optional<int> WalkLastStep(const NoteTable& table) {
  if (table.empty()) return std::nullopt;  // no last row to take the last step from
  const double lastStep = LastStep(table);
  // Convert refuses such songs beforehand; a direct call must not overflow.
  if (!(lastStep < std::numeric_limits<int32_t>::max())) return std::nullopt;
  return lastStep < 0 ? -1 : static_cast<int>(lastStep);
}

WalkResult Walk(const NoteTable& table, PolyMode mode, double addOctaves, Progress& progress) {
  WalkOptions options;
  options.addOctaves = addOctaves;
  return Walk(table, mode, options, progress);
}

WalkResult Walk(const NoteTable& table, PolyMode mode, const WalkOptions& options, Progress& progress) {
  WalkResult result;
  const std::optional<int> lastStep = WalkLastStep(table);
  if (!lastStep) return result;
  const int last = *lastStep;

  result.heard.assign(table.size(), false);
  const bool separate = options.separateRepeats && mode != PolyMode::kAverageFrequency;
  NoteWalk walk(table, mode, options, last, result.steps, result.heard, !separate);
  StepWriter writer(result, options, separate);
  if (last > 0) result.steps.pairs.reserve(static_cast<size_t>(last));  // at most a pair a step
  for (int t = 0; t <= last; ++t) {
    if (!walk.ageAndEnd()) {
      result.stoppedEarly = true;
      break;
    }
    if (t != 0 && !writer.step(walk, t)) break;
    walk.enterStartingNotes(t);
    const auto quiet = static_cast<int>(std::min<int64_t>(walk.quietSteps(t), last - t));
    if (quiet > 0 && !writer.quiet(walk, t, quiet)) break;
    t += quiet;
    progress.advance(t);
  }
  writer.finish();
  result.sounding = walk.sounding();
  return result;
}

}  // namespace tonkari
