// Moving tracks between the track list and the conversion list: every
// selected entry at once.

#include "app/form1.h"

namespace tonkari {
namespace {

// Moves the selected entries of `from` into `to`; after the move nothing
// of either list is selected.
void MoveSelected(TextList& from, TextList& to) {
  const std::vector<int> moved = from.selection();
  for (int index : moved) to.add(from.at(index));
  for (auto index = moved.rbegin(); index != moved.rend(); ++index) from.remove(*index);
  from.select(-1);
  to.select(-1);
}

}  // namespace

void Form1::cmdAdd_Click() {
  if (lsttracks.selected() < 0) {
    host_.messageBox("No item selected.", Icon::Exclamation, "No item selected");
    return;
  }
  cmddel.enabled = true;
  MoveSelected(lsttracks, lsttracks2);
  if (lsttracks.empty()) cmdAdd.enabled = false;
  cmdconvert.enabled = true;
  settingsChanged();
}

void Form1::cmddel_Click() {
  if (lsttracks2.selected() < 0) {
    host_.messageBox("No item selected, you must choose tracks for the conversion.", Icon::Exclamation);
    return;
  }
  cmdAdd.enabled = true;
  MoveSelected(lsttracks2, lsttracks);
  if (lsttracks2.empty()) {
    cmddel.enabled = false;
    cmdconvert.enabled = false;
  }
  settingsChanged();
}

void Form1::lsttracks_DblClick() {
  if (!lsttracks.empty()) cmdAdd_Click();
}

void Form1::lsttracks2_DblClick() {
  if (!lsttracks2.empty()) cmddel_Click();
}

}  // namespace tonkari
