// The player dialog: a view of the Form2 model.
#pragma once

#include <windows.h>

namespace tonkari {
class Form2;
}

namespace tonkari::win32 {

// Control ids of the dialog, for tests.
enum PlayerControl : int {
  kPlayerHeading = 400,
  kPlayerFile,  // txtfile
  kPlayerName,
  kPlayerDescription,
  kPlayerAuthor,
  kPlayerComposer,
  kPlayerCommentsFrame,
  kPlayerComments,
  kPlayerMono,
  kPlayerStereo,
  kPlayerChannel1,  // cmd_file1
  kPlayerFile1,     // txt_file1
  kPlayerChannel2,
  kPlayerFile2,
  kPlayerCreate,  // Command1
  kPlayerClose,   // Command2; Esc and the close button act as it
};

// Shows the dialog modally over `owner` until "Close".
void ShowPlayerDialog(Form2& form, HWND owner);

}  // namespace tonkari::win32
