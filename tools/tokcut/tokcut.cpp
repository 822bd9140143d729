// tokcut: copies the bytes of a file that lie after a start token, up to the
// end of the file or to just before an end token. Banner, usage, progress and
// success lines go to standard output, errors to standard error.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/text.h"
#include "tivar/banner.h"
#include "tokcut/arguments.h"
#include "tokcut/token.h"

namespace tokcut {
namespace {

namespace fs = std::filesystem;

constexpr char kRevision[] = "$Revision: " TOKCUT_REVISION " $";
constexpr char kSuite[] = "Vorak Tools Suite v1.31";
constexpr char kBuildLine[] = "built on " __DATE__ " at " __TIME__;

constexpr char kUsage[] =
    "Usage: tokcut [flags] <infile> <outfile> <starttoken> [<endtoken>]\n"
    "\n"
    "       -quiet .... don't output standard messages (unsets -v)\n"
    "       -v     .... output additional messages (unsets -quiet)\n"
    "       -sh    .... treat start token as hexcode\n"
    "       -eh    .... treat end token as hexcode\n"
    "\n"
    "       Extract part of infile which starts right after the start token.\n"
    "       If an endtoken is given it ends just before the end token.\n"
    "       NOTE: If you use -sh or -eh the given tokens have to be plain\n"
    "             hexcodes WITHOUT any prefix like \"0x\" or \"0h\"\n"
    "\n";

constexpr std::size_t kCopyBufferSize = 1 << 20;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void PrintBanner() { std::fputs(tivar::Banner("TokCut", kRevision, kSuite, kBuildLine).c_str(), stdout); }

// The token's bytes; prints the error of a bad hex token.
std::optional<Bytes> TokenBytes(const std::string& text, bool hex) {
  if (!hex) return TextToken(text);
  HexToken token = ParseHexToken(text);
  switch (token.error) {
    case HexError::kNone:
      return std::move(token.bytes);
    case HexError::kOddLength:
      std::fprintf(stderr, "ERROR: invalid length (%d) for hextoken (%s)\n", static_cast<int>(text.size()),
                   text.c_str());
      return std::nullopt;
    case HexError::kBadCharacter:
      break;
  }
  std::fprintf(stderr, "ERROR: invalid character in hextoken (%s)\n", text.c_str());
  return std::nullopt;
}

struct Located {
  std::int64_t end_offset;  // just after the token
  std::size_t length;       // of the token in bytes
};

// Finds the first occurrence of a token at or after `from`; prints the error
// naming `which` ("start" or "end") when it fails.
std::optional<Located> Locate(std::FILE* input, const Options& options, const std::string& text, bool hex,
                              std::int64_t from, const char* which) {
  const std::optional<Bytes> token = TokenBytes(text, hex);
  if (!token) return std::nullopt;
  const SearchResult result = FindToken(input, *token, from);
  if (result.status == SearchStatus::kFound) return Located{result.end_offset, token->size()};
  if (result.status == SearchStatus::kReadError) {
    std::fprintf(stderr, "ERROR: cannot read inputfile %s\n", options.input_file.c_str());
  } else {
    std::fprintf(stderr, "ERROR: position of %s token not found\n", which);
  }
  return std::nullopt;
}

// The end position: just before the end token searched from the start
// position, or the file length without an end token.
std::optional<std::int64_t> FindEnd(std::FILE* input, const Options& options, std::int64_t start) {
  if (!options.end_token) {
    const std::int64_t length = tonkari::Seek(input, 0, SEEK_END) == 0 ? tonkari::Tell(input) : -1;
    if (length < 0) {
      std::fprintf(stderr, "ERROR: cannot read inputfile %s\n", options.input_file.c_str());
      return std::nullopt;
    }
    if (options.verbose) std::printf("using end-of-file as endposition (%lld)\n", static_cast<long long>(length));
    return length;
  }
  const std::optional<Located> end = Locate(input, options, *options.end_token, options.end_hex, start, "end");
  if (!end) return std::nullopt;
  if (options.verbose) {
    std::printf("endtoken (%s) found at position=%lld\n", options.end_token->c_str(),
                static_cast<long long>(end->end_offset));
  }
  const std::int64_t end_position = end->end_offset - static_cast<std::int64_t>(end->length);
  if (end_position <= start) {
    std::fprintf(stderr, "ERROR: endpos <= startpos\n");
    return std::nullopt;
  }
  return end_position;
}

// Copies `count` bytes from `from` on; false with the error printed.
bool CopyRange(std::FILE* input, std::FILE* output, const Options& options, std::int64_t from, std::int64_t count) {
  std::vector<char> buffer(kCopyBufferSize);
  bool read_ok = tonkari::Seek(input, from, SEEK_SET) == 0;
  bool write_ok = true;
  while (read_ok && write_ok && count > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(count, kCopyBufferSize));
    const std::size_t got = std::fread(buffer.data(), 1, want, input);
    read_ok = got == want;  // a file that shrank meanwhile is an error too
    write_ok = std::fwrite(buffer.data(), 1, got, output) == got;
    count -= static_cast<std::int64_t>(got);
  }
  if (!read_ok) std::fprintf(stderr, "ERROR: cannot read inputfile %s\n", options.input_file.c_str());
  if (!write_ok) std::fprintf(stderr, "ERROR: cannot write to outfile %s\n", options.output_file.c_str());
  return read_ok && write_ok;
}

// Creates the output and copies the range into it. A failed copy removes the
// partial output so that it is not mistaken for a result.
bool Extract(std::FILE* input, const Options& options, std::int64_t start, std::int64_t end) {
  if (options.verbose) std::printf("opening output file %s ...\n", options.output_file.c_str());
  const fs::path output_file = tonkari::Utf8Path(options.output_file);
  std::error_code error;
  // Creating the output would empty the input when both are the same file.
  const bool same_file = fs::equivalent(tonkari::Utf8Path(options.input_file), output_file, error);
  File output(same_file ? nullptr : tonkari::OpenFile(output_file, "wb"));
  if (!output) {
    std::fprintf(stderr, "ERROR: cannot open outfile %s\n", options.output_file.c_str());
    return false;
  }
  if (options.verbose) std::printf("extracting %lld bytes ...\n", static_cast<long long>(end - start));
  bool ok = CopyRange(input, output.get(), options, start, end - start);
  if (std::fclose(output.release()) != 0 && ok) {
    std::fprintf(stderr, "ERROR: cannot write to outfile %s\n", options.output_file.c_str());
    ok = false;
  }
  if (!ok && fs::is_regular_file(output_file, error)) fs::remove(output_file, error);
  return ok;
}

int Run(const Options& options) {
  if (options.verbose) std::printf("opening input file %s ...\n", options.input_file.c_str());
  const fs::path input_file = tonkari::Utf8Path(options.input_file);
  std::error_code error;
  // Tokens are searched from the start, and the copy seeks back: only a
  // regular file has the bytes for that (a device could be read forever).
  File input(fs::is_regular_file(input_file, error) ? tonkari::OpenFile(input_file, "rb") : nullptr);
  if (!input) {
    std::fprintf(stderr, "ERROR: cannot open inputfile %s\n", options.input_file.c_str());
    return 1;
  }
  const std::optional<Located> start = Locate(input.get(), options, options.start_token, options.start_hex, 0, "start");
  if (!start) return 1;
  if (options.verbose) {
    std::printf("starttoken (%s) found at position=%lld\n", options.start_token.c_str(),
                static_cast<long long>(start->end_offset));
  }
  const std::optional<std::int64_t> end = FindEnd(input.get(), options, start->end_offset);
  if (!end) return 1;
  if (!Extract(input.get(), options, start->end_offset, *end)) return 1;
  if (!options.quiet) {
    std::printf("%lld bytes written to %s\n", static_cast<long long>(*end - start->end_offset),
                options.output_file.c_str());
  }
  return 0;
}

}  // namespace
}  // namespace tokcut

int main(int argc, char** argv) {
  using namespace tokcut;
  tonkari::UseBinaryStandardStreams();
  const std::vector<std::string> args = tonkari::Utf8Arguments(argc, argv);
  const std::optional<Options> options = ParseArguments(std::vector<std::string>(args.begin() + 1, args.end()));
  if (!options) {
    PrintBanner();
    std::fputs(kUsage, stdout);
    return 1;
  }
  if (!options->quiet) PrintBanner();
  return Run(*options);
}
