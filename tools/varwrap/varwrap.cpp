// varwrap: wraps a file into a TI-89 / TI-92 Plus variable file of a custom
// type shown by a three-letter tag. Banner and messages go to standard error,
// only the usage text to standard output.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "tivar/banner.h"
#include "tivar/file_write.h"
#include "tivar/tivar.h"
#include "varwrap/arguments.h"

namespace varwrap {
namespace {

// VARWRAP_REVISION must be a string literal, since it is joined to its neighbours at compile time.
constexpr char kRevision[] = "$Revision: " VARWRAP_REVISION " $";
constexpr char kSuite[] = "Vorak Tools Suite v0.99.10";
constexpr char kBuildLine[] = "built on " __DATE__ " at " __TIME__;

constexpr char kUsage[] =
    "Usage: varwrap <-89 | -92> <extension> <infile> <name> [folder]\n"
    "\n"
    "       -89  ....  generate TI89 variable\n"
    "       -92  ....  generate TI92 variable\n"
    "\n"
    "       enwraps file into a custom TI89 or TI92 variable with given <extension>\n"
    "       NOTE: the extension must consists of 3 characters\n"
    "       NOTE2: dont worry about the 89y and 9xy extensions of the outfile\n"
    "              This is necessary to get the file accepted for uploading\n";

// The output file name must fit a buffer of this many characters, end mark included.
constexpr std::size_t kFileNameBufferSize = 1024;

using Bytes = std::vector<std::uint8_t>;

// unique_ptr skips the deleter for a null pointer, so a failed open needs no check here.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads the whole input file. Everything is checked before any output exists,
// so a bad input never touches an output file. Prints the error on failure.
std::optional<Bytes> ReadInput(const std::string& path) {
  const std::filesystem::path file_path = tonkari::Utf8Path(path);
  std::error_code error;
  // Some systems let a directory be opened for reading and fail only later, so a directory is
  // treated as a file that cannot be opened. With the error argument is_directory does not throw;
  // for a missing path it returns false and the open decides.
  File file(std::filesystem::is_directory(file_path, error) ? nullptr : tonkari::OpenFile(file_path, "rb"));
  if (!file) {
    std::fprintf(stderr, "ERROR: cannot open inputfile %s\n", path.c_str());
    return std::nullopt;
  }
  // A failed seek leaves -1 in place, so it ends in the same error branch as a negative position.
  std::int64_t length = -1;
  if (tonkari::Seek(file.get(), 0, SEEK_END) == 0) length = tonkari::Tell(file.get());
  if (length < 0) {
    std::fprintf(stderr, "ERROR: cannot read inputfile %s\n", path.c_str());
    return std::nullopt;
  }
  const auto size = static_cast<unsigned long long>(length);
  // The limit itself is allowed. Checking it before the resize keeps an oversized file from
  // causing a huge allocation.
  if (size > tivar::kMaxDataSize) {
    std::fprintf(stderr, "ERROR: length (%llu) exceeds max. user data size (%u)\n", size,
                 static_cast<unsigned>(tivar::kMaxDataSize));
    return std::nullopt;
  }
  Bytes data;
  try {
    data.resize(size);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "ERROR: cannot allocate memory (%d bytes)\n", static_cast<int>(size));
    return std::nullopt;
  }
  // Measuring the length left the position at the end, where a read would return 0 bytes and fail
  // for any input that is not empty. An empty file passes, because 0 bytes are asked for and 0 are
  // read.
  std::rewind(file.get());
  if (std::fread(data.data(), 1, data.size(), file.get()) != data.size()) {
    std::fprintf(stderr, "ERROR: cannot read inputfile %s\n", path.c_str());
    return std::nullopt;
  }
  return data;
}

// Needs a calculator to be set, which ParseArguments ensures whenever it returns kOk. A missing
// folder argument is replaced by the default folder. Running out of memory becomes a message and
// an empty result; other exceptions pass through.
std::optional<Bytes> BuildImage(const Arguments& arguments, const Bytes& data) {
  const std::string folder = arguments.folder.value_or(std::string(tivar::kDefaultFolder));
  const tivar::VariableInfo info{*arguments.calculator, folder, arguments.name, arguments.extension};
  try {
    return tivar::BuildVariableFile(info, data);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "ERROR: cannot allocate %u bytes of memory\n",
                 static_cast<unsigned>(data.size() + tivar::kFileOverhead));
    return std::nullopt;
  }
}

// Prints the outcome itself, success included, so the caller has only to turn the result into an
// exit code. A failed write leaves the switch and is reported after it.
bool WriteOutput(const std::string& path, const Bytes& image) {
  const auto size = static_cast<unsigned>(image.size());
  switch (tivar::WriteFileInPlace(tonkari::Utf8Path(path), image)) {
    case tivar::WriteResult::kOk:
      std::fprintf(stderr, "%u bytes written to %s\n", size, path.c_str());
      return true;
    case tivar::WriteResult::kCannotCreate:
      std::fprintf(stderr, "ERROR: cannot open outputfile %s\n", path.c_str());
      return false;
    case tivar::WriteResult::kCannotWrite:
      break;
  }
  std::fprintf(stderr, "ERROR: cannot write %u bytes to outputfile to %s\n", size, path.c_str());
  return false;
}

// Returns the exit code of the program. Each step runs only if the one before it succeeded: the
// arguments are checked first, then the input is read, the image is built in memory, and the
// output file is opened last. Moving the write forward would let a bad input damage an existing
// output.
int Run(const Arguments& arguments) {
  // The size counts bytes, so a letter outside ASCII takes up more than one place of the tag.
  if (arguments.extension.size() != tivar::kTagSize) {
    std::fprintf(stderr, "ERROR: invalid extension (%s)\n", arguments.extension.c_str());
    return 1;
  }
  // The name also names the output file: one that a calculator cannot hold
  // could lead it out of the current folder.
  if (!tivar::IsCalculatorName(arguments.name)) {
    std::fprintf(stderr, "ERROR: invalid name (%s)\n", arguments.name.c_str());
    return 1;
  }
  if (arguments.folder && !tivar::IsCalculatorName(*arguments.folder)) {
    std::fprintf(stderr, "ERROR: invalid folder (%s)\n", arguments.folder->c_str());
    return 1;
  }
  const std::string output = arguments.name + "." + std::string(tivar::FileExtension(*arguments.calculator));
  // With the four characters of ".89y", a name of 1019 gives 1023 and passes, while 1020 gives
  // 1024 and is refused. The maximum in the message is then 1024 - 1 - 4 = 1019.
  if (output.size() >= kFileNameBufferSize) {
    std::fprintf(stderr, "ERROR: name too long (%zu characters, max. %zu)\n", arguments.name.size(),
                 kFileNameBufferSize - 1 - (output.size() - arguments.name.size()));
    return 1;
  }
  const std::optional<Bytes> data = ReadInput(arguments.input_file);
  if (!data) return 1;
  const std::optional<Bytes> image = BuildImage(arguments, *data);
  if (!image) return 1;
  return WriteOutput(output, *image) ? 0 : 1;
}

}  // namespace
}  // namespace varwrap

int main(int argc, char** argv) {
  using namespace varwrap;
  tonkari::UseBinaryStandardStreams();
  // Printed before the arguments are parsed, so runs that end in an error or the usage text show
  // the banner too.
  std::fputs(tivar::Banner("VarWrap", kRevision, kSuite, kBuildLine).c_str(), stderr);
  const std::vector<std::string> args = tonkari::Utf8Arguments(argc, argv);
  // The first entry is the program name, which ParseArguments must not see, so the list needs at
  // least that entry.
  const ParseResult parsed = ParseArguments(std::vector<std::string>(args.begin() + 1, args.end()));
  switch (parsed.status) {
    case ParseStatus::kOk:
      return Run(parsed.arguments);
    case ParseStatus::kInvalidOption:
      // The tests compare this message exactly, and it has no newline at its end.
      std::fprintf(stderr, "ERROR: invalid option %s", parsed.invalid_option.c_str());
      return 1;
    case ParseStatus::kUsage:
      break;
  }
  // Reached only for kUsage, as the other two results return inside the switch. Showing the usage
  // counts as a failure and exits with 1.
  std::fputs(kUsage, stdout);
  return 1;
}
