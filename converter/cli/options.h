// The command line of tonkari-convert.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/conversion.h"
#include "engine/track_details.h"

namespace tonkari {

struct ConvertOptions {
  std::string song;
  bool help = false;
  bool version = false;
  bool times = false;                    // --times: stage times on standard error
  bool unheard = false;                  // --unheard: list the notes no step plays
  bool tracksOnly = false;               // --tracks-only: list the track numbers alone
  bool roles = false;                    // --roles: the track table has a Role column
  bool fit = false;                      // --fit: choose the settings that fit a player file
  std::optional<std::string> tracks;     // "all", "1,2", "melody", "bass" or "nodrums"
  // --division, --octaves, --mode and --format, read once; the window's
  // initial settings when not given. The tracks are chosen from the song,
  // and the section is read from `from` and `to`.
  ConversionSettings settings;
  std::string from;                      // --from: seconds; empty: the start of the song
  std::string to;                        // --to: seconds; empty: the end of the song
  std::optional<std::string> output;     // -o; standard output when absent
  std::optional<std::string> wav;        // --wav: the channel's audio
  std::optional<std::string> wavOriginal;  // --wav-original: the chosen tracks' audio
  std::optional<std::string> roll;       // --roll: the piano roll picture

  // Whether a conversion was asked for (otherwise the tracks are listed).
  bool converts() const { return tracks.has_value() || fit; }
  // Whether a preview file was asked for.
  bool previews() const { return wav || wavOriginal || roll; }
};

// Parses the arguments after the program name; on a usage error returns
// nothing and sets `error`.
std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args, std::string& error);

// The tracks named by --tracks, in order: numbers, "all" (`available`), or
// the tracks of a role that `details` gives: "melody", "bass", "nodrums"
// (those of `available` that are not drum tracks).
std::optional<std::vector<std::string>> ChosenTracks(const std::string& tracks,
                                                     const std::vector<std::string>& available,
                                                     const std::vector<TrackDetails>& details, std::string& error);

// Whether a --tracks text names the tracks of a role ("melody", "bass",
// "nodrums"), which only the tracks' details tell.
bool NamesARole(std::string_view tracks);

// The options that give these settings: "--tracks 1,3 --mode highest
// --division 6 --octaves 1 --separate-repeats --to 95.5", with --arpeggio in
// the Arpeggio mode and --format for another format than the first.
std::string OptionsOf(const ConversionSettings& settings);

// The --help text.
std::string ConvertUsage();

}  // namespace tonkari
