// Where the window's commands run the outside tools and keep their work files.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace tonkari {

// The work files of the window's commands: never tools to place.
inline constexpr std::string_view kWorkFiles[] = {"temp.mid", "temp.txt", "temp.asm", "temp.bin"};

// The work folder chosen for a program folder.
struct WorkPlace {
  std::string folder;
  // Why the user's own folder could not stand in for "bin" when it had to
  // (a sentence naming the folder and the cause); empty otherwise.
  std::string userFolderProblem;
};

// The work folder of a program folder: its "bin" folder, which holds the
// outside tools. When this user cannot write there (a system-wide install)
// or cannot open its lock file (another user's), a folder of the user's own
// takes its place: UserWorkFolder, a real folder of this user's only (made,
// or replaced when something else holds its name), holding a link to every
// regular file of "bin" (hidden ones and work files aside), made or mended
// on each call. "bin" stays the answer when it is missing or no user folder
// can be had, so that the caller's failure names it.
WorkPlace ChooseWorkFolder(const std::string& programFolder);
inline std::string WorkFolder(const std::string& programFolder) { return ChooseWorkFolder(programFolder).folder; }

// A stop message about the work folder, with the reason the user's own
// folder could not stand in for it, when there is one.
std::string WithUserFolderProblem(std::string message, const WorkPlace& place);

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
// copy on Windows (links need privileges there), refreshed when the tool
// changes; anything else under that name is replaced.
bool PlaceToolFile(const std::filesystem::path& source, const std::filesystem::path& target, std::error_code& error);

}  // namespace tonkari
