// Building a Tonkari Player file: the player source temp.asm written into a
// work folder, the build step and the packer run there, their results
// checked, and the packed file copied where the user chose. The player
// dialog and the command line both build through it, each showing the
// errors, which come back as values, in its own way.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "host/host.h"
#include "output/player_source.h"

namespace tonkari {

// The longest variable name, and the longest song text (name, description,
// author, composer; the comments have no limit), in characters.
inline constexpr std::size_t kPlayerNameLength = 8;
inline constexpr std::size_t kPlayerTextLength = 24;
// The variable name a build suggests.
inline constexpr std::string_view kDefaultPlayerName = "Myfile";

// The messages of a build that every front end shows.
inline constexpr std::string_view kPlayerBuildFailed = "Error creating file, want try again.";
inline constexpr std::string_view kTempoRefused = "The tempo must be a whole number from 1 to 65535.";
inline constexpr std::string_view kCalculatorNameRefused =
    "The file name in calculator must have 1 to 8 characters: a letter first, then letters, digits or \"_\".";
// Success: `title` is the chosen file's name.
std::string PlayerCreatedMessage(std::string_view title);

// The comments as the player source takes them: without carriage returns,
// so that a line break is one line feed.
std::string WithoutCarriageReturns(std::string_view text);

// Everything one build needs.
struct PlayerBuild {
  PlayerSource source;
  std::string workFolder;    // holds the tools; the build's files are made there
  std::string variableName;  // the variable's name on the calculator
  std::string title;         // the chosen file's name: its last three characters pick the calculator
  std::string destination;   // the chosen file's full path
  std::chrono::milliseconds tempBinTimeout{30000};  // the wait for a non-empty temp.bin
  std::chrono::milliseconds toolTimeout{30000};     // how long each tool may run before it is ended
};

// Why the variable name and the title cannot be built, before anything is:
// a name the calculator refuses, or a packed file that would be one of the
// program's own files. Nothing when they can.
std::optional<std::string> PlayerNameRefusal(std::string_view variableName, std::string_view title);

// The lines of a channel file; the error names the file when it is missing
// or cannot be read.
Result<std::vector<std::string>> ReadChannelLines(const std::string& path);

// The data lines of a channel file read by ReadChannelLines (from its third
// line on); an error when it lacks its two header lines.
Result<std::vector<std::string>> ChannelData(const std::vector<std::string>& lines, const std::string& path);
// ReadChannelLines, then ChannelData: the data lines of the channel file at `path`.
Result<std::vector<std::string>> ReadChannelData(const std::string& path);

// What the channel files of a player file tell before its build (one file
// for mono, two for stereo; `texts` as the source takes them): `tooLarge`
// when they hold more data than a player file (a stereo file holds both),
// `tempos` when two channels have different Tonkari tempos. Both empty when
// a file is not named or cannot be read: the build says so in its place.
struct PlayerChannelCheck {
  std::string tooLarge, tempos;
};
PlayerChannelCheck CheckPlayerChannels(const std::vector<std::string>& files, const std::array<std::string, 5>& texts);

// The tempo that a build suggests from a channel file's first line: the
// text after its first ":" as it stands in mono, its whole-number part in
// stereo, where a text that is no number is an error.
Result<std::string> TempoSuggestion(const std::string& tempoLine, bool stereo);

// Writes temp.asm into the work folder, runs the build step and the packer
// there and copies the packed file to the destination, which changes only
// when the whole build succeeds. Gives the size of the file written, or why
// the build failed. The work folder's temp.bin and packed file go whatever
// happens; temp.asm stays.
Result<std::uintmax_t> BuildPlayer(Host& host, const PlayerBuild& build);

}  // namespace tonkari
