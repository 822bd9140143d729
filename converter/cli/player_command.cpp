#include "cli/player_command.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/console_errors.h"
#include "cli/console_host.h"
#include "app/form2.h"
#include "core/utf8.h"

namespace tonkari {
namespace {

const char* const kPlayerUsage =
    "Usage: tonkari-convert player (--mono CH1.asm | --stereo CH1.asm CH2.asm) -o OUT.89y|OUT.9xy\n"
    "         [--name TEXT] [--description TEXT] [--author TEXT] [--composer TEXT]\n"
    "         [--comments TEXT] [--tempo N] [--var NAME]\n"
    "\n"
    "Builds a Tonkari Player file from channel files saved as assembler source,\n"
    "as the dialog \"Made file for Tonkari Player\" does. OUT ending in .9xy is\n"
    "built for the TI-92 Plus, any other for the TI-89; OUT without an extension\n"
    "gets .9xy. --tempo defaults to the tempo of the first channel file, --var\n"
    "(the variable's name on the calculator) to Myfile. Messages go to standard\n"
    "error; the exit status is 0 only when the file was created.\n";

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

// The save dialog only ever gives a file: an empty -o, or one that names a
// folder (an existing one, or any path ending in a folder separator, "." or
// ".."), is refused before anything is written. Empty when -o is good.
std::string OutputFault(const std::string& output) {
  if (output.empty()) return "-o needs a file name";
  const std::filesystem::path path(output);
  const std::filesystem::path name = path.filename();
  std::error_code error;
  if (name.empty() || name == "." || name == ".." || std::filesystem::is_directory(path, error)) {
    return "-o names a folder, not a file: " + output;
  }
  return {};
}

// The save dialog adds its default extension to a name without one.
std::string WithDefaultExtension(const std::string& output) {
  return std::filesystem::path(output).has_extension() ? output : output + ".9xy";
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
  host.setSaveAnswer(WithDefaultExtension(*options->output));
  form.Command1_Click();
  return form.created() ? 0 : 1;
}

}  // namespace tonkari
