// Which control of the Form1 model a control of the main window shows.
#pragma once

namespace tonkari {
class Form1;
struct Control;
}  // namespace tonkari

namespace tonkari::win32 {

// The model's control shown by the window's control `id`; null for labels,
// frames' lists and the preview, which show none of their own.
const Control* ShownControl(const Form1& form, int id);

}  // namespace tonkari::win32
