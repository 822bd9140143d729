// The system's open and save dialogs for the host's file dialog requests.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "host/host.h"

namespace tonkari::win32 {

// The request's filter ("description|pattern|description|pattern...") as
// the dialogs take it: every part ended by a NUL and the list by a second
// one. A description without its pattern is left out.
std::wstring DialogFilter(std::string_view filter);

enum class FileDialogKind { Open, Save };

// Shows the dialog over `owner`: the chosen path and its name, or nothing
// when cancelled. Saving over an existing file asks first.
std::optional<FileChoice> RunFileDialog(HWND owner, const FileDialogRequest& request, FileDialogKind kind);

}  // namespace tonkari::win32
