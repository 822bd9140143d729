// The ids of the main window's controls and commands, named as the form
// names its controls.
#pragma once

namespace tonkari::win32 {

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
  // Controls.
  kLsttracks,
  kCmdAdd,
  kCmddel,
  kLsttracks2,
  kOpt1,
  kOpt2,
  kOpt3,
  kOpt4,
  kTxttempo1,
  kTxttempo2,
  kTxtduree,
  kTxtoct,
  kTxtfrom,
  kTxtto,
  kTxtlose,
  kTxtheard,
  kOptAsm,
  kOptC,
  kTxtsize,
  kCmdconvert,
  kCmdplayer,
  kLblprogress,
  kProgressBar,
  // The preview.
  kCmdplay,
  kCmdplayoriginal,
  kCmdstop,
  kCmdzoomout,
  kCmdzoomin,
  kRoll,
  kLastControl = kRoll,
  // Menu commands.
  kMnuOpen = 200,
  kMnuSave,
  kMnuQuit,
  kMnuAbout,
};

}  // namespace tonkari::win32
