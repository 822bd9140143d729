// The piano roll of the main window.
#include "app/form1.h"
#include "core/numbers.h"

namespace tonkari {

void Form1::UpdateRoll() {
  const double addOctaves = LeadingNumber(txtoct.caption);
  const Result<double> stepMs = StepMs(txttempo2.caption);
  if (!List3.empty() && stepMs) {
    roll = MakeRoll(songNotes, heard, List3, *stepMs, *stepMs / LeadingNumber(txtduree.caption), addOctaves);
  } else {
    // Before a conversion: the chosen tracks in real time. The listing
    // counts time at 120 beats per minute of the song's opening tempo.
    const NoteTable notes = BuildNoteTable(list1, lsttracks2.items());
    const double tempo = RoundDown(LeadingNumber(FirstOctaveText(notes)));
    roll = MakeRoll(notes, {}, Channel{}, 0, tempo > 0 ? 120 / tempo : 1, addOctaves);
  }
  ++rollRevision;
  notifyChanged();
}

}  // namespace tonkari
