// ConvertData: the step-by-step walk that keeps the sounding notes in list4
// and writes one note name (or "pause") per step into listnotes.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "app/form1.h"
#include "convert/age_counter.h"
#include "convert/average_frequency.h"
#include "core/large_allocator.h"
#include "core/numbers.h"

namespace tonkari {
namespace {

enum Column { kMode = 1, kDebut = 2, kDuree = 3, kAction = 4, kOctave = 5, kFin = 6 };

constexpr const char* kOctaveMessage = "Error, one octave is too long, you must specified correctly parameter!";

// What the walk reads of one note table row, read once per run.
struct WalkRow {
  bool note = false;
  double debut = 0;
  double lengthFloor = 0;  // whole part of "Durée", rounded down
  double octave = 0;
  std::string_view action;
  std::string name;  // note name, made at the row's first emission
};

// A row of list4 while the walk runs.
struct Active {
  int row;
  double counter;
  double lengthFloor;  // the row's, kept here for the ageing of every step
};

using WalkRows = std::vector<WalkRow, LargeAllocator<WalkRow>>;

WalkRows ReadRows(const Table& list2) {
  WalkRows rows(static_cast<size_t>(list2.count()) + 1);  // numbered from 1
  for (int r = 1; r <= list2.count(); ++r) {
    WalkRow& row = rows[static_cast<size_t>(r)];
    row.note = list2.cell(r, kMode) == "N";
    row.debut = LeadingNumber(list2.cell(r, kDebut));
    row.lengthFloor = RoundDown(LeadingNumber(list2.cell(r, kDuree)));
    row.octave = LeadingNumber(list2.cell(r, kOctave));
    row.action = list2.cell(r, kAction);
  }
  return rows;
}

// The sounding notes and what the modes keep from step to step.
class NoteWalk {
 public:
  NoteWalk(const Table& list2, const TextList& frequencies, double addOctaves)
      : rows_(ReadRows(list2)), addOctaves_(addOctaves), average_(frequencies, addOctaves) {}

  // Ageing and ending in one pass: every counter grows by 1 + 1/m (m counted
  // before any removal), and a note whose length is below its counter ends.
  void ageAndEnd() {
    const int sounding = static_cast<int>(active_.size());
    size_t kept = 0;
    for (Active& note : active_) {
      note.counter = AgeCounter(note.counter, sounding);
      if (!(note.lengthFloor < note.counter)) active_[kept++] = note;
    }
    active_.resize(kept);
  }

  // The name the channel plays for this step, by the selected mode; nothing
  // when the Average frequency mode meets a note outside its table.
  std::optional<std::string_view> emission(const Form1& form) {
    if (active_.empty()) return "pause";
    if (form.opt1.checked) {
      if (turn_ > active_.size()) turn_ = 1;
      return nameOf(active_[turn_++ - 1]);
    }
    if (form.opt2.checked) {
      sounding_.clear();
      for (const Active& note : active_) {
        const WalkRow& row = rows_[static_cast<size_t>(note.row)];
        sounding_.push_back({row.action, row.octave});
      }
      return average_.emit(sounding_);
    }
    return nameOf(form.opt3.checked ? active_.front() : active_.back());
  }

  // Enters the notes of the rows from s whose position is exactly t, until
  // the first row that differs; the search never goes back.
  void enterStartingNotes(int t) {
    size_t j = resume_;
    for (; j < rows_.size() && rows_[j].debut == t; ++j) {
      if (rows_[j].note) active_.push_back({static_cast<int>(j), 0, rows_[j].lengthFloor});
    }
    resume_ = j;
  }

  const std::vector<Active>& active() const { return active_; }

 private:
  // Action text and shifted octave, made once per row.
  std::string_view nameOf(const Active& note) {
    WalkRow& row = rows_[static_cast<size_t>(note.row)];
    if (row.name.empty()) row.name = std::string(row.action) + PlainDecimal(row.octave + addOctaves_);
    return row.name;
  }

  WalkRows rows_;
  double addOctaves_;
  AverageFrequency average_;
  std::vector<Active> active_;
  std::vector<SoundingNote> sounding_;  // reused by every average emission
  size_t resume_ = 1;                   // s
  size_t turn_ = 1;                     // k, the Alternation mode's turn pointer
};

}  // namespace

void Form1::ConvertData() {
  list4.clear();
  listnotes.clear();
  const int count = list2.count();
  if (count == 0) return;  // no last row to take the last step from
  const bool lastIsTempo = list2.cell(count, kMode) == "T";
  const double lastStep = RoundHalfEven(LeadingNumber(list2.cell(count, lastIsTempo ? kDebut : kFin)));
  // Convert refuses such songs beforehand; a direct call must not overflow.
  if (!(lastStep < std::numeric_limits<int32_t>::max())) return;
  const int last = lastStep < 0 ? -1 : static_cast<int>(lastStep);

  NoteWalk walk(list2, TblFreq, LeadingNumber(txtoct.caption));
  bool stopped = false;
  beginProgress("Conversion of the data for Tonkari v2.0 following selected mode...", 0, last + 1, 0);
  listnotes.reserve(std::max(last, 0), 2);
  for (int t = 0; t <= last; ++t) {
    walk.ageAndEnd();
    if (t != 0) {
      if (const std::optional<std::string_view> name = walk.emission(*this)) {
        listnotes.appendRow({*name, "1"});
      } else {
        // The run ends here; the progress display stays as it is.
        host().messageBox(kOctaveMessage, Icon::Stop);
        stopped = true;
        break;
      }
    }
    walk.enterStartingNotes(t);
    stepProgress(t);
  }
  if (!stopped) endProgress();
  for (const Active& note : walk.active()) {
    list4.setCell(list4.append(std::to_string(note.row)), 2, PlainDecimal(note.counter));
  }
}

}  // namespace tonkari
