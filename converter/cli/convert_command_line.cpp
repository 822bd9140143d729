#include "cli/convert_command_line.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>

#include "cli/console_errors.h"
#include "cli/console_host.h"
#include "cli/options.h"
#include "cli/stage_clock.h"
#include "core/file_names.h"
#include "core/numbers.h"
#include "core/text_list.h"
#include "engine/conversion.h"
#include "host/run_and_wait.h"
#include "host/temporary_folder.h"
#include "output/channel_emitter.h"
#include "output/source_file.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNotValid = "The selected file is not valid, want try again.";
constexpr const char* kNoMemory =
    "There is not enough memory to convert this song with these settings: "
    "choose a larger division of duration or fewer tracks.";

// The listing of the song, written by the work folder's MIDI-to-text tool
// into a private folder of this run; nothing when the tool refused the song
// (or could not run), as the window's Open would.
std::optional<Listing> ListSong(const std::string& song, const std::string& programFolder) {
  // As in the window, a file name must leave a base name.
  if (!MidiBaseName(fs::path(song).filename().string())) return std::nullopt;
  const TemporaryFolder folder("tonkari-convert-");
  if (!folder.made()) return std::nullopt;
  const fs::path work = folder.path();
  std::error_code error;
  if (!fs::copy_file(song, work / "temp.mid", error)) return std::nullopt;
  ConsoleHost host(programFolder);
  if (!host.setCurrentFolder(work.string())) return std::nullopt;
  const Command tool{(fs::path(programFolder) / "bin" / "midinote.exe").string(), {"temp.mid", "temp.txt"}};
  if (!RunAndWait(host, tool).started) return std::nullopt;
  std::ifstream in(work / "temp.txt", std::ios::binary);
  if (!in) return std::nullopt;
  Result<Listing> listing = ReadListing(in);
  if (!listing) return std::nullopt;
  return std::move(*listing);
}

PolyMode ModeNamed(const std::string& name) {
  if (name == "average") return PolyMode::kAverageFrequency;
  if (name == "first") return PolyMode::kFirstNote;
  if (name == "last") return PolyMode::kLastNote;
  return PolyMode::kAlternation;
}

// The chosen tracks in the order of the conversion list: ascending text.
std::vector<std::string> InListOrder(const std::vector<std::string>& tracks) {
  TextList list(true);
  for (const std::string& track : tracks) list.add(track);
  return list.items();
}

// The window's figures, then what keeps the channel from a player file and,
// if asked for, the notes no step plays.
void PrintFigures(const Conversion& conversion, const ConvertOptions& options, double addOctaves) {
  std::cerr << "MIDI tempo: " << conversion.midiTempo << '\n'
            << "Tonkari tempo: " << conversion.tonkariTempo << '\n'
            << "Notes lost: " << conversion.lost << '\n'
            << "Notes heard: " << HeardText(conversion.heard) << '\n'
            << "Data size: " << (conversion.channel.empty() ? "0 octet" : DataSizeText(conversion.channel)) << '\n';
  for (const std::string& warning : ChannelWarnings(conversion.channel)) std::cerr << "WARNING: " << warning << '\n';
  if (!options.unheard) return;
  for (uint32_t row : conversion.heard.unheard) std::cerr << UnheardLine(conversion.notes, row, addOctaves) << '\n';
}

// Writes the channel source where -o says, whole or not at all (reporting
// an error), or to standard output; false on failure.
bool WriteSource(const Conversion& conversion, const ConvertOptions& options) {
  const ChannelFormat format = options.format == "c" ? ChannelFormat::kC : ChannelFormat::kAsm;
  const ChannelSource source{conversion.tonkariTempo, conversion.channel};
  if (options.output) {
    const std::string path = fs::absolute(*options.output).string();
    WholeFileWriter file(path);
    BlockWriter out([&](std::string_view block) { return file.write(block); });
    EmitterFor(format)(source, out);
    if (!out.finish() || !file.commit()) {
      Fail(WriteFailureMessage(path));
      return false;
    }
    std::cerr << "Data as correctly save in file '" << fs::path(*options.output).filename().string() << "'.\n";
    return true;
  }
  BlockWriter out([](std::string_view block) { return std::fwrite(block.data(), 1, block.size(), stdout) == block.size(); });
  EmitterFor(format)(source, out);
  return out.finish() && std::fflush(stdout) == 0;
}

}  // namespace

int RunConvertCommandLine(const std::vector<std::string>& args, const std::string& programFolder) {
  std::string error;
  const std::optional<ConvertOptions> options = ParseConvertOptions(args, error);
  if (!options) return Fail(error + "\n" + "Try tonkari-convert --help.");
  if (options->help) {
    std::cout << kConvertUsage;
    return 0;
  }
  if (options->version) {
    std::cout << "tonkari-convert " << TONKARI_VERSION << '\n';
    return 0;
  }
  std::error_code ec;
  if (!fs::is_regular_file(options->song, ec)) return Fail("cannot read the MIDI file " + options->song);
  if (options->output) {
    if (options->output->empty()) return Fail("-o needs a file name");
    if (fs::equivalent(*options->output, options->song, ec)) {
      return Fail("the output file " + *options->output + " is the MIDI file itself");
    }
  }

  StageClock clock;
  try {
    clock.begin("open");
    const std::optional<Listing> listing = ListSong(options->song, programFolder);
    if (!listing) {
      Fail(kNotValid);
      return Fail(options->song + " could not be read as a MIDI file");
    }
    if (listing->empty()) return Fail(options->song + " holds no events");
    const std::vector<std::string> available = InListOrder(ListTracks(*listing));
    if (!options->converts()) {
      for (const std::string& track : available) std::cout << track << '\n';
      return 0;
    }
    const auto tracks = ChosenTracks(*options->tracks, available, error);
    if (!tracks) return Fail(error);

    const ConversionSettings settings{InListOrder(*tracks), LeadingNumber(options->division),
                                      LeadingNumber(options->octaves), ModeNamed(options->mode)};
    const Result<Conversion> conversion =
        Convert(*listing, settings, [&](std::string_view stage) { clock.begin(stage); });
    if (!conversion) return Fail(conversion.error().message);
    // A run that fails writes nothing: the window shows what was converted
    // before the stop, but a file or a pipe must not take it for a channel.
    if (conversion->stop) {
      Fail(conversion->stop->message);
      PrintFigures(*conversion, *options, settings.addOctaves);
      return 1;
    }
    clock.begin("output");
    const bool written = WriteSource(*conversion, *options);
    clock.end();
    PrintFigures(*conversion, *options, settings.addOctaves);
    if (options->times) clock.print();
    if (!written) return options->output ? 1 : Fail("could not write the channel source to standard output");
    return 0;
  } catch (const std::bad_alloc&) {
    return Fail(kNoMemory);
  }
}

}  // namespace tonkari
