// The controls of the window models, as the views show them.
#pragma once

#include <string>
#include <utility>

#include "host/host.h"

namespace tonkari {

// One control: caption or text, state, and the caption of the label beside it.
struct Control {
  explicit Control(std::string caption = {}, std::string label = {})
      : caption(std::move(caption)), label(std::move(label)) {}

  std::string caption;
  bool enabled = true;
  bool visible = true;
  bool checked = false;  // option buttons
  std::string label;     // e.g. "Midi tempo (bpm):" beside txttempo1
  std::string help;      // what the control does, shown as its tooltip
  std::string warning;   // shown as the tooltip instead, in the warning colour, when set
};

// The progress bar `ProgressBar`.
struct ProgressBar {
  int min = 0;
  int max = 100;
  int value = 0;
  bool visible = false;
};

// Caption of the main window and the player dialog: the application title
// and the version's major and minor numbers ("v3.2").
inline std::string VersionCaption() {
  return std::string(kAppTitle) + " v" + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor);
}

}  // namespace tonkari
