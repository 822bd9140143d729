/*
 * Turns the words of a convert command line into ConvertOptions, the text of --tracks into a list
 * of tracks, and finished settings back into words. ParseConvertOptions walks the arguments once
 * and keeps most values as text; ReadSettings then turns the mode, format and numbers into
 * settings. The tracks stay text until ChosenTracks gets the song's own track list, so parsing
 * comes before it. The functions that can fail put a message in `error` and leave the printing to
 * the caller. The first entries of kPolyModes and kChannelFormats are the defaults, in the parser,
 * the help and OptionsOf alike.
 */
#include "cli/options.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string_view>

#include "core/numbers.h"
#include "output/channel_emitter.h"

namespace tonkari {
namespace {

// The text without the blanks around it ("2, 3" names 2 and 3).
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  // Text of blanks alone, or none, must leave here: substr throws when its start is npos.
  if (first == std::string::npos) return {};
  // For "\t12 " the first kept character is at 1 and the last at 2, so the length is 2 - 1 + 1 =
  // 2.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads the settings' options; a usage error for a word no table knows.
bool ReadSettings(const std::string& division, const std::string& octaves, const std::string& mode,
                  const std::optional<std::string>& arpeggio, const std::string& format, ConversionSettings& settings,
                  std::string& error) {
  // The mode, the arpeggio time and the format can fail below; by then some fields of `settings`
  // are already written. The caller drops the whole result on false, so a half-filled one goes no
  // further.
  settings.division = LeadingNumber(division);
  settings.addOctaves = LeadingNumber(octaves);
  const std::optional<PolyMode> polyMode = PolyModeNamed(mode);
  if (!polyMode) {
    error = "unknown mode " + mode + " (" + PolyModeWords() + ")";
    return false;
  }
  settings.mode = *polyMode;
  // Without --arpeggio the field keeps the value it came with. A given time is checked and stored
  // in every mode, not just the arpeggio one.
  if (arpeggio) {
    const std::optional<int> ms = ArpeggioMs(*arpeggio);
    if (!ms) {
      // The limits stand here and in the help as plain text, so a change to what ArpeggioMs
      // accepts must be made in both places too.
      error = "--arpeggio takes a whole number of milliseconds from 1 to 1000, not " + *arpeggio;
      return false;
    }
    settings.arpeggioMs = *ms;
  }
  const std::optional<ChannelFormat> channelFormat = ChannelFormatNamed(format);
  if (!channelFormat) {
    error = "unknown format " + format + " (" + ChannelFormatWords() + ")";
    return false;
  }
  settings.format = *channelFormat;
  return true;
}

// The modes for --help: each word and its tooltip, wrapped to the text's
// 78 columns under the options' descriptions.
std::string ModeList() {
  constexpr size_t kIndent = 21, kWidth = 78;
  std::string list;
  for (const PolyModeInfo& info : kPolyModes) {
    // The mode's word and colon start the line, and the tooltip follows word by word. Reading with
    // >> drops the tooltip's own spacing and line breaks, so only the wrapping here decides the
    // layout.
    std::string line = std::string(kIndent, ' ') + std::string(info.word) + ":";
    std::istringstream words{std::string(info.help)};
    for (std::string word; words >> word;) {
      // The 1 is the space before the word. A line of 70 characters takes a word of 7 (70 + 1 + 7
      // = 78), while a word of 8 starts a new line, indented two further than the mode's word.
      if (line.size() + 1 + word.size() > kWidth) {
        list += line + '\n';
        line = std::string(kIndent + 2, ' ') + word;
      } else {
        line += ' ' + word;
      }
    }
    // The last line of a mode is still pending when its words run out.
    list += line + '\n';
  }
  return list;
}

// The tracks of a role word, in the order of `available`; nothing when
// `word` names no role.
std::optional<std::vector<std::string>> TracksOfRole(const std::string& word, const std::vector<std::string>& available,
                                                     const std::vector<TrackDetails>& details, std::string& error) {
  // A track with no entry in `details` counts as kNone: "nodrums" keeps it, "melody" and "bass"
  // pass it over.
  const auto roleOf = [&](const std::string& track) {
    const auto found = std::find_if(details.begin(), details.end(), [&](const TrackDetails& d) { return d.track == track; });
    return found == details.end() ? TrackRole::kNone : found->role;
  };
  // Leaves `error` untouched, as this is no failure: ChosenTracks goes on to read the text as a
  // list. A role word that matches no track returns an empty list instead, with `error` set.
  if (!NamesARole(word)) return std::nullopt;
  std::vector<std::string> chosen;
  if (word == "nodrums") {
    for (const std::string& track : available) {
      if (roleOf(track) != TrackRole::kDrum) chosen.push_back(track);
    }
    if (chosen.empty()) error = "every track of this file is a drum track";
  } else {
    // Only "melody" and "bass" come this far. A word added to NamesARole needs its own case here,
    // or it would be taken as bass.
    const TrackRole role = word == "melody" ? TrackRole::kMelody : TrackRole::kBass;
    for (const std::string& track : available) {
      if (roleOf(track) == role) chosen.push_back(track);
    }
    if (chosen.empty()) error = "no " + word + " track in this file";
  }
  return chosen;
}

}  // namespace

// Compares the whole text, case and blanks included, so "melody,2" names no role and is read as a
// list of tracks.
bool NamesARole(std::string_view tracks) { return tracks == "melody" || tracks == "bass" || tracks == "nodrums"; }

// Builds the help from fixed text and from the mode and format tables, so a new mode or format
// appears by itself. The defaults of --division and --octaves are typed out here and must match
// the initial texts in ParseConvertOptions.
std::string ConvertUsage() {
  return std::string(
    "Usage: tonkari-convert SONG.mid\n"
    "       tonkari-convert SONG.mid --tracks LIST [options]\n"
    "       tonkari-convert SONG.mid --fit [--tracks LIST] [options]\n"
    "       tonkari-convert player ...   (build a player file: player --help)\n"
    "\n"
    "Converts tracks of a MIDI file into one Tonkari channel, as the Convert\n"
    "and Save commands of the window program do with the same settings.\n"
    "Without --tracks, lists the tracks of SONG.mid as a table: number, name,\n"
    "instrument (its General MIDI program, or Drums), notes and their range.\n"
    "\n"
    "Options:\n"
    "  --tracks LIST      tracks to merge into the channel: numbers separated\n"
    "                     by commas (1,2), all, melody (the track longest on\n"
    "                     top), bass (of the others, the one longest at the\n"
    "                     bottom) or nodrums (every track not on MIDI channel 10)\n"
    "  --tracks-only      without --tracks: list the track numbers alone, one\n"
    "                     per line\n"
    "  --roles            without --tracks: the table has a Role column (drum,\n"
    "                     melody, bass)\n"
    "  --division D       division of duration: milliseconds per step is D\n"
    "                     (default 3.0)\n"
    "  --octaves N        octaves added to every note (default 2)\n"
    "  --mode MODE        notes that sound together (default " + std::string(kPolyModes.front().word) + "):\n") +
         ModeList() +
         "  --arpeggio MS      milliseconds each note holds its turn in the arpeggio\n"
         "                     mode: 1 to 1000 (default " + std::to_string(kDefaultArpeggioMs) + ")\n"
         "  --separate-repeats a short silence (about 15 ms) before a note that\n"
         "                     repeats the note before it (not in the average mode)\n"
         "  --from S, --to S   convert the section of the song from S to S seconds\n"
         "                     (its real time, decimals allowed; default: from the\n"
         "                     start, to the end): the channel starts at --from\n"
         "  --fit              choose the mode, division, arpeggio time, separated\n"
         "                     repeats and octaves (and, when the song does not fit\n"
         "                     whole, --to) so that a player file takes the channel,\n"
         "                     keeping the most of the top line, then of all notes,\n"
         "                     then the finest division; without --tracks, from the\n"
         "                     melody track. Prints what it chose and an Options:\n"
         "                     line that converts the same channel\n"
         "  --format FORMAT    " + ChannelFormatWords() + " (default " +
         std::string(kChannelFormats.front().word) + ")\n" +
         std::string(
    "  -o FILE            write the channel source to FILE (default: standard\n"
    "                     output)\n"
    "  --roll FILE        write the piano roll to FILE (SVG): the notes of the\n"
    "                     tracks, those no step plays outlined in red, and the\n"
    "                     channel drawn over them\n"
    "  --wav FILE         write the channel as the calculator plays it to FILE\n"
    "                     (WAV, 16-bit mono, 44.1 kHz, square waves)\n"
    "  --wav-original FILE  write the notes of the tracks to FILE (WAV), on the\n"
    "                     channel's clock\n"
    "  --unheard          list the notes that no step of the channel plays\n"
    "                     (start, track, name, length) on standard error\n"
    "  --times            print the time of each stage on standard error\n"
    "  --version          show the program's name and version\n"
    "  --help             show this text\n"
    "\n"
    "The MIDI tempo, Tonkari tempo, notes lost, notes heard (with the repeated\n"
    "notes merged or separated, in the modes that play notes whole or with\n"
    "--separate-repeats) and data size go to\n"
    "standard error, with a WARNING line for a channel that a player file\n"
    "cannot take. Every file is written whole or not at all, and a run that\n"
    "fails writes none. Exit status: 0 on success, 1 on any error.\n");
}

// Returns nullopt with `error` set on a usage error. --help and --version return at once, before
// the song and the settings are checked, so they work alone; an error in an earlier argument still
// wins. The text of --tracks, --from and --to is passed on unread.
std::optional<ConvertOptions> ParseConvertOptions(const std::vector<std::string>& args, std::string& error) {
  ConvertOptions options;
  std::string settings;  // last conversion setting given, which needs --tracks
  std::string division = "3.0", octaves = "2";  // the window's initial texts
  std::string mode(kPolyModes.front().word), format(kChannelFormats.front().word);
  std::optional<std::string> arpeggio;
  struct Valued {
    std::string_view name;
    std::optional<std::string>* optional;
    std::string* text;
  };
  // Each row fills one of its two pointers: `optional` where the caller must tell a missing option
  // from a given one, `text` where a default or empty string already stands. A new row needs the
  // array's count raised with it.
  const std::array<Valued, 12> valued = {{{"--tracks", &options.tracks, nullptr},
                                         {"--division", nullptr, &division},
                                         {"--from", nullptr, &options.from},
                                         {"--to", nullptr, &options.to},
                                         {"--octaves", nullptr, &octaves},
                                         {"--mode", nullptr, &mode},
                                         {"--arpeggio", &arpeggio, nullptr},
                                         {"--format", nullptr, &format},
                                         {"-o", &options.output, nullptr},
                                         {"--wav", &options.wav, nullptr},
                                         {"--wav-original", &options.wavOriginal, nullptr},
                                         {"--roll", &options.roll, nullptr}}};
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      return options;
    }
    if (arg == "--version") {
      options.version = true;
      return options;
    }
    if (arg == "--times") {
      options.times = true;
      continue;
    }
    if (arg == "--tracks-only") {
      options.tracksOnly = true;
      continue;
    }
    if (arg == "--roles") {
      options.roles = true;
      continue;
    }
    if (arg == "--fit") {
      options.fit = true;
      continue;
    }
    if (arg == "--unheard") {
      options.unheard = true;
      settings = arg;
      continue;
    }
    if (arg == "--separate-repeats") {
      options.settings.separateRepeats = true;
      settings = arg;
      continue;
    }
    // The name must match exactly, so "--mode=x" finds no row and ends as an unknown option.
    const auto option = std::find_if(valued.begin(), valued.end(), [&](const Valued& v) { return v.name == arg; });
    if (option != valued.end()) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return std::nullopt;
      }
      // The next argument is the value whatever it looks like, which lets "--octaves -1" through.
      // A repeated option overwrites the earlier value.
      const std::string& value = args[++i];
      if (option->optional) *option->optional = value;
      if (option->text) *option->text = value;
      // `arg` still refers to the option's name, although `i` has moved on to its value.
      if (option->name != "--tracks") settings = arg;
      continue;
    }
    // A lone "-" is not an option and is taken as the song's name.
    if (arg.size() > 1 && arg[0] == '-') {
      error = "unknown option " + arg;
      return std::nullopt;
    }
    if (!options.song.empty()) {
      error = "more than one MIDI file given: " + options.song + " and " + arg;
      return std::nullopt;
    }
    options.song = arg;
  }
  if (options.song.empty()) {
    error = "no MIDI file given";
    return std::nullopt;
  }
  // Read after the loop, so the defaults and the last value given for each option pass through the
  // same checks.
  if (!ReadSettings(division, octaves, mode, arpeggio, format, options.settings, error)) return std::nullopt;
  // The first pair is spelled out to fix the element type of the list; the second can then be
  // plain braces. Checking after the loop makes the order of the options irrelevant.
  for (const auto& [listing, given] : {std::pair{"--tracks-only", options.tracksOnly}, {"--roles", options.roles}}) {
    if (options.converts() && given) {
      error = std::string(listing) + " lists the tracks: it takes no --tracks";
      return std::nullopt;
    }
  }
  // Names the last such option: "song.mid --octaves 1 --wav a.wav" complains about --wav.
  if (!options.converts() && !settings.empty()) {
    error = settings + " needs --tracks (the tracks to convert) or --fit";
    return std::nullopt;
  }
  return options;
}

// Resolves the text of --tracks against the tracks of the song. "all" and the role words follow
// the order of `available`, a list keeps the order typed. On failure the result is nullopt and
// `error` is set.
std::optional<std::vector<std::string>> ChosenTracks(const std::string& tracks,
                                                     const std::vector<std::string>& available,
                                                     const std::vector<TrackDetails>& details, std::string& error) {
  if (tracks == "all") return available;
  // The condition tests whether the text is a role word at all; an empty list inside means no
  // track has that role, and `error` already says so.
  if (std::optional<std::vector<std::string>> ofRole = TracksOfRole(tracks, available, details, error)) {
    if (ofRole->empty()) return std::nullopt;
    return ofRole;
  }
  std::vector<std::string> chosen;
  std::stringstream list(tracks);
  for (std::string item; std::getline(list, item, ',');) {
    const std::string track = Trimmed(item);
    // Tracks are compared as text, so "01" does not find track "1". An empty item, as in "1,,2",
    // matches no track named by a number and stops here, but a comma at the very end adds no item.
    if (std::find(available.begin(), available.end(), track) == available.end()) {
      error = "no track " + track + " in this file; its tracks are:";
      for (const std::string& name : available) error += " " + name;
      return std::nullopt;
    }
    if (std::find(chosen.begin(), chosen.end(), track) != chosen.end()) {
      error = "track " + track + " named twice";
      return std::nullopt;
    }
    chosen.push_back(track);
  }
  // Reached with empty text, for which getline yields no item.
  if (chosen.empty()) {
    error = "no track named in --tracks";
    return std::nullopt;
  }
  return chosen;
}

// Writes settings as options that ParseConvertOptions can read back. Tracks, mode, division and
// octaves are always written; the others only where they matter or differ from the default, so a
// song converted whole in the first format gets no --from, --to or --format.
std::string OptionsOf(const ConversionSettings& settings) {
  std::string tracks;
  for (const std::string& track : settings.tracks) tracks += (tracks.empty() ? "" : ",") + track;
  std::string options = "--tracks " + tracks + " --mode " + std::string(InfoOf(settings.mode).word) + " --division " +
                        PlainDecimal(settings.division) + " --octaves " + PlainDecimal(settings.addOctaves);
  // The time is left out in the other modes, even if one is set.
  if (settings.mode == PolyMode::kArpeggio) options += " --arpeggio " + std::to_string(settings.arpeggioMs);
  if (settings.separateRepeats) options += " --separate-repeats";
  if (settings.section.fromSeconds > 0) options += " --from " + PlainDecimal(settings.section.fromSeconds);
  if (settings.section.toSeconds) options += " --to " + PlainDecimal(*settings.section.toSeconds);
  if (settings.format != kChannelFormats.front().format) {
    options += " --format " + std::string(InfoOf(settings.format).word);
  }
  return options;
}

}  // namespace tonkari
