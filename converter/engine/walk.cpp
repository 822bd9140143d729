#include "engine/walk.h"

#include <cstdint>
#include <limits>
#include <unordered_map>

#include "core/numbers.h"
#include "engine/average_frequency.h"
#include "engine/frequency_table.h"
#include "engine/timeline.h"

namespace tonkari {
namespace {

constexpr uint32_t kNoName = std::numeric_limits<uint32_t>::max();

// A sounding note while the walk runs.
struct Active {
  size_t row;
  double counter;
  double lengthFloor;  // the row's length rounded down, kept for the ageing of every step
  int entered;         // the step the note entered at
};

// Gives every distinct name one index in the step table.
class NameIndex {
 public:
  explicit NameIndex(StepTable& steps) : steps_(steps) { known_.emplace(steps.names[StepTable::kPause], 0); }
  uint32_t operator()(std::string name) {
    const auto [found, added] = known_.emplace(name, static_cast<uint32_t>(steps_.names.size()));
    if (added) steps_.names.push_back(std::move(name));
    return found->second;
  }

 private:
  StepTable& steps_;
  std::unordered_map<std::string, uint32_t> known_;
};

// The sounding notes and what the modes keep from step to step.
class NoteWalk {
 public:
  NoteWalk(const NoteTable& table, PolyMode mode, double addOctaves, StepTable& steps, std::vector<bool>& heard)
      : table_(table),
        heard_(heard),
        mode_(mode),
        addOctaves_(addOctaves),
        names_(steps),
        rowName_(table.size(), kNoName),
        average_(addOctaves) {}

  // Ageing and ending in one pass: every counter grows by 1 + 1/m (m counted
  // before any removal), and a note whose length is below its counter ends.
  // Notes that entered at the same step (a chord) stand together and have
  // had the same updates, so their new counter is worked out once.
  void ageAndEnd() {
    const int sounding = static_cast<int>(active_.size());
    size_t kept = 0;
    int group = -1;
    double aged = 0;
    for (Active& note : active_) {
      if (note.entered != group) {
        group = note.entered;
        aged = AgeCounter(note.counter, sounding);
      }
      note.counter = aged;
      if (!(note.lengthFloor < note.counter)) active_[kept++] = note;
    }
    active_.resize(kept);
  }

  // The name the channel plays for this step; nothing when the Average
  // frequency mode meets a note outside its table.
  std::optional<uint32_t> emission() {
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
        break;
    }
    return nameOf(active_.back());
  }

  // Enters the notes of the rows from the resume row whose position is
  // exactly t, until the first row that differs; the search never goes back.
  void enterStartingNotes(int t) {
    const std::vector<NoteRow>& rows = table_.rows;
    size_t j = resume_;
    for (; j < rows.size() && rows[j].start == t; ++j) {
      if (rows[j].isNote()) active_.push_back({j, 0, RoundDown(rows[j].length), t});
    }
    resume_ = j;
  }

  std::vector<ActiveNote> sounding() const {
    std::vector<ActiveNote> notes;
    for (const Active& note : active_) notes.push_back({note.row, note.counter});
    return notes;
  }

 private:
  // Action text and shifted octave, made once per row.
  uint32_t nameOf(const Active& note) {
    heard_[note.row] = true;
    uint32_t& name = rowName_[note.row];
    if (name == kNoName) {
      const NoteRow& row = table_.rows[note.row];
      name = names_(std::string(table_.action(row)) + PlainDecimal(row.octave + addOctaves_));
    }
    return name;
  }

  std::optional<uint32_t> averageName() {
    sounding_.clear();
    for (const Active& note : active_) {
      const NoteRow& row = table_.rows[note.row];
      sounding_.push_back({table_.action(row), row.octave});
    }
    const std::optional<int> position = average_.emit(sounding_);
    if (!position) return std::nullopt;
    for (const Active& note : active_) heard_[note.row] = true;
    uint32_t& name = positionName_[static_cast<size_t>(*position)];
    if (name == kNoName) name = names_(PositionName(*position));
    return name;
  }

  const NoteTable& table_;
  std::vector<bool>& heard_;
  PolyMode mode_;
  double addOctaves_;
  NameIndex names_;
  std::vector<uint32_t> rowName_;  // name of each row, once emitted
  AverageFrequency average_;
  std::vector<uint32_t> positionName_ = std::vector<uint32_t>(kFrequencyEntries + 1, kNoName);
  std::vector<Active> active_;
  std::vector<SoundingNote> sounding_;  // reused by every average emission
  size_t resume_ = 0;                   // the row where the start search resumes
  size_t turn_ = 1;                     // the Alternation mode's turn pointer
};

}  // namespace

double AgeCounter(double counter, int sounding) { return RoundTo15Digits(counter + 1 + 1.0 / sounding); }

std::optional<int> WalkLastStep(const NoteTable& table) {
  if (table.empty()) return std::nullopt;  // no last row to take the last step from
  const double lastStep = LastStep(table);
  // Convert refuses such songs beforehand; a direct call must not overflow.
  if (!(lastStep < std::numeric_limits<int32_t>::max())) return std::nullopt;
  return lastStep < 0 ? -1 : static_cast<int>(lastStep);
}

WalkResult Walk(const NoteTable& table, PolyMode mode, double addOctaves, Progress& progress) {
  WalkResult result;
  const std::optional<int> lastStep = WalkLastStep(table);
  if (!lastStep) return result;
  const int last = *lastStep;

  result.heard.assign(table.size(), false);
  NoteWalk walk(table, mode, addOctaves, result.steps, result.heard);
  if (last > 0) result.steps.steps.reserve(static_cast<size_t>(last));
  for (int t = 0; t <= last; ++t) {
    walk.ageAndEnd();
    if (t != 0) {
      const std::optional<uint32_t> name = walk.emission();
      if (!name) {
        result.stop = Error{std::string(kOctaveMessage)};
        break;
      }
      result.steps.steps.push_back(*name);
    }
    walk.enterStartingNotes(t);
    progress.advance(t);
  }
  result.sounding = walk.sounding();
  return result;
}

}  // namespace tonkari
