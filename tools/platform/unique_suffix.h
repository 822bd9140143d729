// Names for new files and folders on Windows, which has no call that makes
// a file or folder under a new name of its own.
#pragma once

#include <string>

namespace tonkari::windows {

// Six letters and digits that differ from one call to the next, for names
// of new files and folders (a taken name is tried again by the caller).
std::wstring UniqueSuffix();

}  // namespace tonkari::windows
