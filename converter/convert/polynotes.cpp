// ConvertData: the step-by-step walk that keeps the sounding notes in list4
// and writes one note name (or "pause") per step into listnotes.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "app/form1.h"
#include "convert/age_counter.h"
#include "convert/average_frequency.h"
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
  const std::string* action = nullptr;
  std::string name;  // note name, made at the row's first emission
};

// A row of list4 while the walk runs.
struct Active {
  int row;
  double counter;
};

std::vector<WalkRow> ReadRows(const Table& list2) {
  std::vector<WalkRow> rows(static_cast<size_t>(list2.count()) + 1);  // numbered from 1
  for (int r = 1; r <= list2.count(); ++r) {
    WalkRow& row = rows[static_cast<size_t>(r)];
    row.note = list2.cell(r, kMode) == "N";
    row.debut = LeadingNumber(list2.cell(r, kDebut));
    row.lengthFloor = RoundDown(LeadingNumber(list2.cell(r, kDuree)));
    row.octave = LeadingNumber(list2.cell(r, kOctave));
    row.action = &list2.cell(r, kAction);
  }
  return rows;
}

// Ageing and ending in one pass: every counter grows by 1 + 1/m (m counted
// before any removal), and a note whose length is below its counter ends.
void AgeAndEnd(std::vector<Active>& active, const std::vector<WalkRow>& rows) {
  const int sounding = static_cast<int>(active.size());
  size_t kept = 0;
  for (Active& note : active) {
    note.counter = AgeCounter(note.counter, sounding);
    if (!(rows[static_cast<size_t>(note.row)].lengthFloor < note.counter)) active[kept++] = note;
  }
  active.resize(kept);
}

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

  std::vector<WalkRow> rows = ReadRows(list2);
  const double addOctaves = LeadingNumber(txtoct.caption);
  AverageFrequency average(TblFreq, addOctaves);
  std::vector<Active> active;
  std::vector<SoundingNote> sounding;
  int resume = 1;     // s: where the search for starting notes resumes
  size_t turn = 1;    // k: the Alternation mode's turn pointer
  bool stopped = false;

  beginProgress("Conversion of the data for Tonkari v2.0 following selected mode...", 0, last + 1, 0);
  listnotes.reserve(std::max(last, 0));
  for (int t = 0; t <= last; ++t) {
    AgeAndEnd(active, rows);
    if (t != 0) {
      std::string name = "pause";
      if (!active.empty()) {
        const Active* picked = nullptr;
        if (opt1.checked) {
          if (turn > active.size()) turn = 1;
          picked = &active[turn++ - 1];
        } else if (opt2.checked) {
          sounding.clear();
          for (const Active& note : active) {
            const WalkRow& row = rows[static_cast<size_t>(note.row)];
            sounding.push_back({row.action, row.octave});
          }
          if (auto averaged = average.emit(sounding)) {
            name = std::move(*averaged);
          } else {
            host().messageBox(kOctaveMessage, Icon::Stop);
            stopped = true;  // the progress display stays as it is
            break;
          }
        } else {
          picked = opt3.checked ? &active.front() : &active.back();
        }
        if (picked) {
          WalkRow& row = rows[static_cast<size_t>(picked->row)];
          if (row.name.empty()) row.name = *row.action + PlainDecimal(row.octave + addOctaves);
          name = row.name;
        }
      }
      const int added = listnotes.append(std::move(name));
      listnotes.setCell(added, 2, "1");
    }
    // Starting notes: rows from s whose position is exactly t, until the
    // first that differs; the search never goes back.
    int j = resume;
    for (; j <= count && rows[static_cast<size_t>(j)].debut == t; ++j) {
      if (rows[static_cast<size_t>(j)].note) active.push_back({j, 0});
    }
    resume = j;
    stepProgress(t);
  }
  if (!stopped) endProgress();

  for (const Active& note : active) {
    const int added = list4.append(std::to_string(note.row));
    list4.setCell(added, 2, PlainDecimal(note.counter));
  }
}

}  // namespace tonkari
