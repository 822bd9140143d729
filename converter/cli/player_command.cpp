#include "cli/player_command.h"

#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/console_errors.h"
#include "cli/console_host.h"
#include "app/form2.h"
#include "platform/utf8.h"
#include "host/temporary_folder.h"
#include "host/work_folder.h"
#include "platform/text.h"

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

struct PlayerOptions {
  bool help = false;
  std::optional<bool> stereo;
  std::string file1, file2;
  std::optional<std::string> tempo;
  std::optional<std::string> output;
  // Text box contents by option name.
  std::vector<std::pair<std::string, std::string>> texts;
};

// The tempo comes from the command line; a missing --tempo accepts the suggestion.
class PlayerHost : public ConsoleHost {
 public:
  PlayerHost(std::string programFolder, std::optional<std::string> tempo)
      : ConsoleHost(std::move(programFolder)), tempo_(std::move(tempo)) {}
  std::string inputBox(std::string_view, std::string_view, std::string_view suggestion) override {
    return tempo_ ? *tempo_ : std::string(suggestion);
  }

 private:
  std::optional<std::string> tempo_;
};

bool IsTextOption(const std::string& name) {
  for (const char* text : {"--name", "--description", "--author", "--composer", "--comments", "--var"}) {
    if (name == text) return true;
  }
  return false;
}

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
    } else {
      options.texts.emplace_back(arg, args[++i]);
    }
  }
  if (!options.help && (!options.stereo || !options.output)) {
    error = "give --mono or --stereo and -o";
    return std::nullopt;
  }
  return options;
}

TextBox& Box(Form2& form, const std::string& option) {
  if (option == "--name") return form.txt_name;
  if (option == "--description") return form.txt_description;
  if (option == "--author") return form.txt_autor;
  if (option == "--composer") return form.txt_compositor;
  if (option == "--comments") return form.txt_commentaires;
  return form.txtfile;
}

// Fills the dialog as a user would; refuses what its text boxes would not take.
bool FillForm(Form2& form, const PlayerOptions& options, std::string& error) {
  if (*options.stereo) form.opt_stereo_Click();
  else form.opt_mono_Click();
  form.txt_file1.caption = options.file1;
  form.txt_file2.caption = options.file2;
  for (const auto& [option, text] : options.texts) {
    TextBox& box = Box(form, option);
    if (box.maxLength > 0 && Utf8CharacterCount(text) > box.maxLength) {
      error = option + " takes at most " + std::to_string(box.maxLength) + " characters";
      return false;
    }
    box.caption = text;
  }
  return true;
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

}  // namespace

int RunPlayerCommand(const std::vector<std::string>& args, const std::string& programFolder) {
  std::string error;
  const std::optional<PlayerOptions> options = ParsePlayerOptions(args, error);
  if (!options) return Fail(error + "\nTry tonkari-convert player --help.");
  if (options->help) {
    std::cout << kPlayerUsage;
    return 0;
  }
  if (options->tempo && options->tempo->empty()) return Fail("--tempo needs a number");
  if (const std::string fault = OutputFault(*options->output); !fault.empty()) return Fail(fault);

  PlayerHost host(programFolder, options->tempo);
  Form2 form(host, programFolder);
  form.Form_Load();
  if (!FillForm(form, *options, error)) return Fail(error);
  const TemporaryFolder work("tonkari-player-");
  if (!work.made()) return Fail("cannot make a temporary work folder");
  if (!PlaceBuildFiles(programFolder, work.path(), error)) return Fail(error);
  form.buildIn(work.path());
  const std::string output = WithDefaultExtension(*options->output);
  host.setSaveAnswer(output);
  form.Command1_Click();
  if (!form.created()) return 1;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(Utf8Path(output), ec);
  std::cout << (ec ? "" : std::to_string(size) + " bytes ") << "written to " << output << '\n';
  return 0;
}

}  // namespace tonkari
