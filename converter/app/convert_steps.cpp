// The conversion steps: the timeline, the walk and the merge, each a stage
// of the engine's pipeline, with the window's fields and progress display
// around it.
#include "app/form1.h"
#include "core/numbers.h"
#include "engine/conversion.h"
#include "engine/timeline.h"

namespace tonkari {

void Form1::PrepareTimeline() {
  PrepareSteps(conversion);
  txtlose.caption = PlainDecimal(conversion.lost);
}

void Form1::ConvertData() {
  const std::optional<int> last = WalkLastStep(list2);
  if (last) beginProgress("Conversion of the data for Tonkari v2.0 following selected mode...", 0, *last + 1, 0);
  FormProgress progress(*this);
  ReduceSteps(conversion, progress);
  txtheard.caption = HeardText(conversion.heard);
  txtrepeats.caption = RepeatsText(conversion);
  if (!last) return;
  // After the octave stop the progress display stays as it is.
  if (conversion.stop) host().messageBox(conversion.stop->message, Icon::Stop);
  else endProgress();
}

void Form1::OptimizeData() {
  List3 = {};
  if (conversion.runs.empty()) return;
  beginProgress("Optimization of the data...", 2, static_cast<int>(conversion.runs.steps), 2);
  FormProgress progress(*this);
  MergeSteps(conversion, progress);
  txtsize.caption = DataSizeText(List3);
  txtsize.warning.clear();
  for (const std::string& warning : ChannelWarnings(List3)) {
    txtsize.warning += (txtsize.warning.empty() ? "" : "\n") + warning;
  }
  // The same in sight, with the way out.
  lbllimit.caption = txtsize.warning.empty() ? "" : txtsize.warning + "\nPress Fit to choose settings that fit.";
  endProgress();
}

}  // namespace tonkari
