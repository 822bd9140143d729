// The conversion steps: the timeline, the walk and the merge, each over the
// engine, with the window's fields and progress display around it.
#include "app/form1.h"
#include "core/numbers.h"
#include "engine/conversion.h"
#include "engine/merge.h"
#include "engine/timeline.h"

namespace tonkari {

void Form1::PrepareTimeline() {
  songNotes = list2;
  const int lost = tonkari::PrepareTimeline(list2, LeadingNumber(txtduree.caption));
  txtlose.caption = PlainDecimal(lost);
}

void Form1::ConvertData() {
  list4.clear();
  listnotes = {};
  const std::optional<int> last = WalkLastStep(list2);
  WalkResult walk;
  if (last) {
    beginProgress("Conversion of the data for Tonkari v2.0 following selected mode...", 0, *last + 1, 0);
    FormProgress progress(*this);
    walk = Walk(list2, polyMode(), LeadingNumber(txtoct.caption), progress);
  }
  listnotes = std::move(walk.steps);
  list4 = std::move(walk.sounding);
  heard = CountHeard(songNotes, list2, walk.heard);
  txtheard.caption = HeardText(heard);
  if (!last) return;
  // After the octave stop the progress display stays as it is.
  if (walk.stop) host().messageBox(walk.stop->message, Icon::Stop);
  else endProgress();
}

void Form1::OptimizeData() {
  List3 = {};
  if (listnotes.empty()) return;
  beginProgress("Optimization of the data...", 2, static_cast<int>(listnotes.size()), 2);
  FormProgress progress(*this);
  List3 = MergeRuns(listnotes, progress);
  txtsize.caption = DataSizeText(List3);
  txtsize.warning.clear();
  for (const std::string& warning : ChannelWarnings(List3)) {
    txtsize.warning += (txtsize.warning.empty() ? "" : "\n") + warning;
  }
  endProgress();
}

}  // namespace tonkari
