// The Convert command's pieces that Save shares: the window's commands and
// their lock, and the conversion between disabling and enabling them.
#pragma once

#include <array>
#include <functional>

#include "app/form1.h"

namespace tonkari {

// The window's commands in the order Convert disables and enables them.
std::array<Control*, 10> WindowCommands(Form1& form);

// Disables the window's commands for its lifetime, then gives each back the
// state it had.
class CommandLock {
 public:
  explicit CommandLock(Form1& form);
  ~CommandLock();
  CommandLock(const CommandLock&) = delete;
  CommandLock& operator=(const CommandLock&) = delete;

 private:
  Form1& form_;
  std::array<bool, 10> enabled_{};
};

// Convert's work between disabling and enabling the window: the settings
// read from the controls, the checks, the import of the chosen tracks and
// PrepareTimeline (a whole song's length is checked on its timeline), the
// tempo fields, ConvertData, OptimizeData, then `output` (if set). A refusal shows its stop message and returns false, leaving the
// previous conversion whole; running out of memory does the same, with the
// tables of an unfinished channel emptied.
bool RunConversion(Form1& form, const std::function<void()>& output = {});

}  // namespace tonkari
