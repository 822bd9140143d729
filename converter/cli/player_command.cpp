#include "cli/player_command.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/console_errors.h"
#include "cli/console_host.h"
#include "cli/same_file.h"
#include "host/work_folder.h"
#include "output/player_build.h"
#include "output/player_input.h"
#include "platform/temporary_folder.h"
#include "platform/text.h"
#include "platform/utf8.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

// The files of the program's work folder that a build uses, by the names
// the build runs them by.
const char* const kBuildFiles[] = {"build.bat", "asm.exe", "vpack.exe", "notes.h", "mixlist.txt"};

const char* const kPlayerUsage =
    "Usage: tonkari-convert player (--mono CH1.asm | --stereo CH1.asm CH2.asm) -o OUT.89y|OUT.9xy\n"
    "         [--name TEXT] [--description TEXT] [--author TEXT] [--composer TEXT]\n"
    "         [--comments TEXT] [--tempo N] [--var NAME]\n"
    "\n"
    "Builds a Tonkari Player file from channel files saved as assembler source,\n"
    "as the dialog \"Made file for Tonkari Player\" does. OUT ending in .89y is\n"
    "built for the TI-89, OUT ending in .9xy for the TI-92 Plus; OUT without an\n"
    "extension gets .9xy, and any other extension is refused. --tempo defaults to\n"
    "the tempo of the first channel file, --var (the variable's name on the\n"
    "calculator) to Myfile. Each run builds in a temporary folder of its own, so\n"
    "runs may go side by side. Standard output names the file written and its\n"
    "size; messages go to standard error; the exit status is 0 only when the\n"
    "file was created.\n";

// The options that fill the player source's texts, in its order.
constexpr std::array<std::string_view, 5> kTextOptions = {"--name", "--description", "--author", "--composer",
                                                          "--comments"};

struct PlayerOptions {
  bool help = false;
  std::optional<bool> stereo;
  std::string file1, file2;
  std::optional<std::string> tempo;
  std::optional<std::string> output;
  std::string variableName{kDefaultPlayerName};
  std::array<std::string, kTextOptions.size()> texts;
};

// The index of a text option in kTextOptions, or nothing.
std::optional<std::size_t> TextIndex(const std::string& option) {
  const auto found = std::find(kTextOptions.begin(), kTextOptions.end(), option);
  if (found == kTextOptions.end()) return std::nullopt;
  return static_cast<std::size_t>(found - kTextOptions.begin());
}

bool IsTextOption(const std::string& name) { return name == "--var" || TextIndex(name).has_value(); }

// How many values follow an option; 0 for --help and for unknown arguments.
std::size_t ValueCount(const std::string& arg) {
  if (arg == "--stereo") return 2;
  if (arg == "--mono" || arg == "--tempo" || arg == "-o" || IsTextOption(arg)) return 1;
  return 0;
}

std::optional<PlayerOptions> ParsePlayerOptions(const std::vector<std::string>& args, std::string& error) {
  PlayerOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::size_t values = ValueCount(arg);
    if (arg == "--help" || arg == "-h") {
      options.help = true;
      continue;
    }
    if (values == 0) {
      error = "unknown argument " + arg;
      return std::nullopt;
    }
    if (i + values >= args.size()) {
      error = arg + " needs " + (values == 2 ? "two values" : "a value");
      return std::nullopt;
    }
    if (arg == "--mono" || arg == "--stereo") {
      if (options.stereo) {
        error = "give --mono or --stereo once";
        return std::nullopt;
      }
      options.stereo = arg == "--stereo";
      options.file1 = args[++i];
      if (*options.stereo) options.file2 = args[++i];
    } else if (arg == "--tempo") {
      options.tempo = args[++i];
    } else if (arg == "-o") {
      options.output = args[++i];
    } else if (const std::optional<std::size_t> text = TextIndex(arg)) {
      options.texts[*text] = args[++i];
    } else {
      options.variableName = args[++i];
    }
  }
  if (!options.help && (!options.stereo || !options.output)) {
    error = "give --mono or --stereo and -o";
    return std::nullopt;
  }
  return options;
}

// What the dialog's text boxes would not take; empty when all fit.
std::string TextTooLong(const PlayerOptions& options) {
  const auto tooLong = [](std::string_view option, const std::string& text, std::size_t most) {
    if (Utf8CharacterCount(text) <= most) return std::string();
    return std::string(option) + " takes at most " + std::to_string(most) + " characters";
  };
  std::string fault = tooLong("--var", options.variableName, kPlayerNameLength);
  // The comments have no limit.
  for (std::size_t i = 0; fault.empty() && i + 1 < kTextOptions.size(); ++i) {
    fault = tooLong(kTextOptions[i], options.texts[i], kPlayerTextLength);
  }
  return fault;
}

// The save dialog adds its default extension to a name without one.
std::string WithDefaultExtension(const std::string& output) {
  return Utf8Path(output).has_extension() ? output : output + ".9xy";
}

// The save dialog only ever gives a file: an empty -o, or one that names a
// folder (an existing one, or any path ending in a folder separator, "." or
// ".."), is refused before anything is written; so is an extension of which
// the packer makes no file. Empty when -o is good.
std::string OutputFault(const std::string& output) {
  if (output.empty()) return "-o needs a file name";
  const fs::path path = Utf8Path(output);
  const fs::path name = path.filename();
  std::error_code error;
  if (name.empty() || name == "." || name == ".." || fs::is_directory(path, error)) {
    return "-o names a folder, not a file: " + output;
  }
  const fs::path extension = Utf8Path(WithDefaultExtension(output)).extension();
  if (extension != ".89y" && extension != ".9xy") return "-o must end in .89y (TI-89) or .9xy (TI-92 Plus): " + output;
  return {};
}

// Fills `folder`, a work folder of this run's own, with the build's files of
// the program's "bin" (links, or copies on Windows), so that runs side by
// side never share a work file and the program's work folder is never
// written. A file missing there is left out: the build then says so. False
// when a file cannot be placed.
bool PlaceBuildFiles(const std::string& programFolder, const std::string& folder, std::string& error) {
  std::error_code ec;
  const fs::path bin = fs::absolute(Utf8Path(programFolder) / "bin", ec);
  for (const char* program : kBuildFiles) {
    const fs::path name = Utf8Path(ProgramFileName(program));
    if (!fs::exists(bin / name, ec)) continue;
    if (!PlaceToolFile(bin / name, Utf8Path(folder) / name, ec)) {
      error = "cannot place " + (bin / name).string() + " into " + folder + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// The error path of a build, with the reason below its message.
int BuildFailed(const std::string& reason) { return Fail(std::string(kPlayerBuildFailed) + "\n\n" + reason); }

// The texts as the player source takes them.
std::array<std::string, kTextOptions.size()> SourceTexts(const PlayerOptions& options) {
  std::array<std::string, kTextOptions.size()> texts = options.texts;
  texts.back() = WithoutCarriageReturns(texts.back());
  return texts;
}

// The player source from the channel files and the texts; a failed exit
// status, with the error reported, when the inputs cannot be used.
std::optional<int> ReadInputs(const PlayerOptions& options, PlayerSource& source) {
  source.stereo = *options.stereo;
  const Result<std::vector<std::string>> first = ReadChannelLines(options.file1);
  if (!first) return BuildFailed(first.error().message);
  if (first->empty()) return BuildFailed(ChannelData(*first, options.file1).error().message);
  const Result<std::string> suggestion = TempoSuggestion(first->front(), source.stereo);
  if (!suggestion) return BuildFailed(suggestion.error().message);
  source.tempo = options.tempo ? *options.tempo : *suggestion;
  if (!IsTempoAnswer(source.tempo)) return Fail(std::string(kTempoRefused));
  const Result<std::vector<std::string>> data1 = ChannelData(*first, options.file1);
  if (!data1) return BuildFailed(data1.error().message);
  source.channel1 = *data1;
  if (source.stereo) {
    const Result<std::vector<std::string>> data2 = ReadChannelData(options.file2);
    if (!data2) return BuildFailed(data2.error().message);
    source.channel2 = *data2;
  }
  source.texts = SourceTexts(options);
  return std::nullopt;
}

// The channel files named, one for mono, two for stereo.
std::vector<std::string> ChannelFiles(const PlayerOptions& options) {
  std::vector<std::string> files = {options.file1};
  if (*options.stereo) files.push_back(options.file2);
  return files;
}

// Why -o cannot be written: it names one of the channel files.
std::string OutputIsAnInput(const PlayerOptions& options, const std::string& output) {
  for (const std::string* input : {&options.file1, &options.file2}) {
    if (!input->empty() && NameTheSameFile(output, *input)) {
      return "the output file " + output + " is the channel file " + *input;
    }
  }
  return {};
}

}  // namespace

int RunPlayerCommand(const std::vector<std::string>& args, const std::string& programFolder) {
  std::string error;
  const std::optional<PlayerOptions> options = ParsePlayerOptions(args, error);
  if (!options) return Fail(error + "\nTry tonkari-convert player --help.");
  if (options->help) return PrintOut(kPlayerUsage);
  if (options->tempo && options->tempo->empty()) return Fail("--tempo needs a number");
  if (const std::string fault = OutputFault(*options->output); !fault.empty()) return Fail(fault);
  if (const std::string fault = TextTooLong(*options); !fault.empty()) return Fail(fault);
  const std::string output = WithDefaultExtension(*options->output);
  if (const std::string fault = OutputIsAnInput(*options, output); !fault.empty()) return Fail(fault);
  const std::string title = Utf8Path(output).filename().string();
  if (const std::optional<std::string> refusal = PlayerNameRefusal(options->variableName, title)) {
    return Fail(*refusal);
  }

  // What keeps the channels from one player file is said before anything is built.
  const PlayerChannelCheck check = CheckPlayerChannels(ChannelFiles(*options), SourceTexts(*options));
  if (!check.tooLarge.empty()) return Fail(check.tooLarge);
  if (!check.tempos.empty()) std::cerr << check.tempos << '\n';

  PlayerBuild build;
  if (const std::optional<int> failed = ReadInputs(*options, build.source)) return *failed;
  const TemporaryFolder work("tonkari-player-");
  if (!work.made()) return Fail("cannot make a temporary work folder");
  if (!PlaceBuildFiles(programFolder, work.path(), error)) return Fail(error);
  std::error_code ec;
  build.workFolder = work.path();
  build.variableName = options->variableName;
  build.title = title;
  build.destination = fs::absolute(Utf8Path(output), ec).string();
  ConsoleHost host(programFolder);
  const Result<std::uintmax_t> built = BuildPlayer(host, build);
  if (!built) return BuildFailed(built.error().message);
  std::cerr << PlayerCreatedMessage(title) << '\n';
  // The file is in place; a caller that cannot read this line must still know.
  return PrintOut(std::to_string(*built) + " bytes written to " + output + '\n');
}

}  // namespace tonkari
