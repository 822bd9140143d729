// The ids of the main window's controls and commands, named as the form
// names its controls.
#pragma once

#include "app/recent_files.h"
#include "engine/poly_modes.h"
#include "output/channel_emitter.h"

namespace tonkari::win32 {

inline constexpr int kModeOptions = static_cast<int>(kPolyModes.size());
inline constexpr int kFormatOptions = static_cast<int>(kChannelFormats.size());

enum MainControl : int {
  // Frames and the labels beside fields.
  kFrame4 = 100,
  kTracksLabel,
  kConvertTracksLabel,
  kFrame3,
  kFrame1,
  kTempo1Label,
  kTempo2Label,
  kDureeLabel,
  kOctLabel,
  kFromLabel,
  kToLabel,
  kFrame2,
  kLoseLabel,
  kHeardLabel,
  kFrame5,
  kDataTypeLabel,
  kSizeLabel,
  kArpeggioLabel,
  // Controls.
  kLsttracks,
  kCmdAdd,
  kCmddel,
  kLsttracks2,
  kLblwarnings,
  kOpt1,  // one option button per PolyNotes mode, in table order
  kOpt2,
  kOpt3,
  kOpt4,
  kLastModeOption = kOpt1 + kModeOptions - 1,
  kTxtarpeggio,
  kTxttempo1,
  kTxttempo2,
  kTxtduree,
  kTxtoct,
  kTxtfrom,
  kTxtto,
  kChkseparate,
  kTxtlose,
  kTxtheard,
  kTxtrepeats,
  kOptAsm,  // one option button per channel format, in table order
  kOptC,
  kLastFormatOption = kOptAsm + kFormatOptions - 1,
  kTxtsize,
  kCmdconvert,
  kCmdfit,
  kCmdplayer,
  kLblfit,
  kLbllimit,
  kLblprogress,
  kProgressBar,
  // The preview.
  kCmdplay,
  kCmdplayoriginal,
  kCmdstop,
  kCmdzoomout,
  kCmdzoomin,
  kLblsettings,
  kRoll,
  kLastControl = kRoll,
  // Menu commands.
  kMnuOpen = 200,
  kMnuSave,
  kMnuQuit,
  kMnuAbout,
  kMnuRecent1,  // one entry per recent file the model may list
  kLastMnuRecent = kMnuRecent1 + static_cast<int>(RecentFiles::kMost) - 1,
};

}  // namespace tonkari::win32
