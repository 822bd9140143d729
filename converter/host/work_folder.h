// Where the window's commands run the outside tools and keep their work files.
#pragma once

#include <string>

namespace tonkari {

// The work folder of a program folder: its "bin" folder, which holds the
// outside tools. When this user cannot write there (a system-wide install),
// a folder of the user's own takes its place: UserWorkFolder, holding a link
// to every regular file of "bin" (hidden ones aside), made or mended on each
// call. "bin" stays the answer when it is missing or no user folder can be
// made, so that the caller's failure names it.
std::string WorkFolder(const std::string& programFolder);

// The user's folder for the work files of `binFolder`: the absolute path of
// "bin" below "$XDG_CACHE_HOME/tonkari-converter" (or "$HOME/.cache/..."), so
// that two installs never share one. Empty when neither variable is set.
std::string UserWorkFolder(const std::string& binFolder);

}  // namespace tonkari
