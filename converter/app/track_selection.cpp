// Moving tracks between the track list and the conversion list.

#include "app/form1.h"

namespace tonkari {

void Form1::cmdAdd_Click() {
  const int found = lsttracks.selected();
  if (found < 0) {
    host_.messageBox("No item selected.", Icon::Exclamation, "No item selected");
    return;
  }
  cmddel.enabled = true;
  lsttracks2.add(lsttracks.at(found));
  lsttracks.remove(found);
  lsttracks2.select(-1);
  if (lsttracks.empty()) cmdAdd.enabled = false;
  cmdconvert.enabled = true;
  notifyChanged();
}

void Form1::cmddel_Click() {
  const int found = lsttracks2.selected();
  if (found < 0) {
    host_.messageBox("No item selected, you must choose tracks for the conversion.", Icon::Exclamation);
    return;
  }
  cmdAdd.enabled = true;
  lsttracks.add(lsttracks2.at(found));
  lsttracks2.remove(found);
  lsttracks.select(-1);
  if (lsttracks2.empty()) {
    cmddel.enabled = false;
    cmdconvert.enabled = false;
  }
  notifyChanged();
}

void Form1::lsttracks_DblClick() {
  if (!lsttracks.empty()) cmdAdd_Click();
}

void Form1::lsttracks2_DblClick() {
  if (!lsttracks2.empty()) cmddel_Click();
}

}  // namespace tonkari
