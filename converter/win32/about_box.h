// The About box: a view of the frmAbout model.
#pragma once

#include <windows.h>

namespace tonkari {
class frmAbout;
}

namespace tonkari::win32 {

// Control ids of the box, for tests.
enum AboutControl : int {
  kAboutIcon = 300,
  kAboutTitle,
  kAboutVersion,
  kAboutDescription,
  kAboutDisclaimer,
  kAboutSysInfo,
  // OK is IDOK: Enter presses it, Esc and the close button act as it.
};

// Shows the box modally over `owner` until OK unloads it.
void ShowAboutBox(frmAbout& form, HWND owner);

}  // namespace tonkari::win32
