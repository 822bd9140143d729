// Where the window's commands run the outside tools and keep their work files.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace tonkari {

// The work folder of a program folder: its "bin" folder, which holds the
// outside tools. When this user cannot write there (a system-wide install),
// a folder of the user's own takes its place: UserWorkFolder, holding a link
// to every regular file of "bin" (hidden ones aside), made or mended on each
// call. "bin" stays the answer when it is missing or no user folder can be
// made, so that the caller's failure names it.
std::string WorkFolder(const std::string& programFolder);

// Where the window's file dialogs for channel and player files start: the
// program folder, unless this user cannot write there (an installed copy);
// then `songFolder` (the folder of the song opened last) when the user may
// write there, else the user's documents folder, so that a save never
// starts where it must fail.
std::string DialogFolder(const std::string& programFolder, const std::string& songFolder);

// The user's folder for the work files of `binFolder`: the absolute path of
// "bin" below "$XDG_CACHE_HOME/tonkari-converter" (or "$HOME/.cache/..."), so
// that two installs never share one. Empty when neither variable is set.
std::string UserWorkFolder(const std::string& binFolder);

// Makes `target` stand for the tool file `source`: a link off Windows, a
// read-only copy on Windows (links need privileges there), refreshed when
// the tool changes. A file of the user's own under that name is left alone.
bool PlaceToolFile(const std::filesystem::path& source, const std::filesystem::path& target, std::error_code& error);

}  // namespace tonkari
