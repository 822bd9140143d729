// midinote IN.mid OUT.txt: writes the event listing of a Standard MIDI File.
// The listing goes to a side file beside OUT that replaces it on success, so
// a failure never leaves a partial listing.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <optional>
#include <streambuf>
#include <string>
#include <vector>

#include "listing_writer.h"
#include "platform/files.h"
#include "platform/text.h"
#include "smf_file.h"
#include "song.h"
#include "tivar/file_write.h"

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;  // far above any real song

int Fail(const std::string& message) {
  std::cerr << "ERROR: " << message << "\n";
  return 1;
}

bool ReadFile(const std::filesystem::path& path, std::vector<std::uint8_t>* bytes,
              std::string* error) {
  std::error_code code;
  std::uintmax_t size = std::filesystem::file_size(path, code);
  if (code) {
    *error = "cannot read " + path.string() + ": " + code.message();
    return false;
  }
  if (size > kMaxFileBytes) {
    *error = path.string() + " is too large for a MIDI file (" + std::to_string(size) + " bytes)";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  bytes->resize(size);
  if (!in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(size))) {
    *error = "cannot read " + path.string();
    return false;
  }
  return true;
}

// Hands what the listing writer writes straight to the replacing file.
class ReplacingFileBuffer : public std::streambuf {
 public:
  explicit ReplacingFileBuffer(tivar::ReplacingFile& file) : file_(file) {}

 protected:
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    return file_.Write(std::string_view(data, static_cast<std::size_t>(size))) ? size : 0;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return file_.Write(std::string_view(&byte, 1)) ? c : traits_type::eof();
  }

 private:
  tivar::ReplacingFile& file_;
};

// Writes the listing track by track into a side file that replaces `target`
// once complete; on failure `target` is left as it was.
bool WriteListingFile(midinote::TrackLister& lister, const std::filesystem::path& source,
                      const std::filesystem::path& target, midinote::ListingStats* stats,
                      std::string* error) {
  tivar::ReplacingFile file(target);
  ReplacingFileBuffer buffer(file);
  std::ostream out(&buffer);
  midinote::ListingWriter writer(out);
  writer.Header(lister.info(), source.filename().string());
  midinote::ListedTrack track;
  while (out && lister.Next(&track)) writer.Track(track, lister.texts());
  *stats = writer.stats();
  if (file.Commit() != tivar::WriteResult::kOk) {
    *error = "cannot write " + target.string();
    return false;
  }
  return true;
}

// The listing must never replace the MIDI file it is made from, whatever
// spelling or link names the same file.
bool IsTheInput(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::error_code missing;
  return std::filesystem::equivalent(source, target, missing);
}

int Run(const std::filesystem::path& source, const std::filesystem::path& target) {
  if (IsTheInput(source, target)) {
    return Fail(target.string() + " is the input file itself; give another output file");
  }
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!ReadFile(source, &bytes, &error)) return Fail(error);

  midinote::SmfFile file;
  midinote::Warnings warnings;
  midinote::Diagnostic failure;
  bool readable = midinote::ReadSmf(bytes, &file, &warnings, &failure);
  std::optional<midinote::TrackLister> lister;
  if (readable) lister.emplace(std::move(file), &warnings);
  for (const std::string& warning : warnings.Lines()) std::cerr << "WARNING: " << warning << "\n";
  if (!readable) return Fail(source.filename().string() + ": " + failure.Message());

  midinote::ListingStats stats;
  if (!WriteListingFile(*lister, source, target, &stats, &error)) return Fail(error);
  for (const std::string& warning : midinote::StatsWarnings(stats)) {
    std::cerr << "WARNING: " << warning << "\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  tonkari::UseBinaryStandardStreams();
  const std::vector<std::string> args = tonkari::Utf8Arguments(argc, argv);
  if (args.size() != 3) return Fail("usage: midinote IN.mid OUT.txt");
  try {
    return Run(tonkari::Utf8Path(args[1]), tonkari::Utf8Path(args[2]));
  } catch (const std::bad_alloc&) {
    // Unwinding has removed the side file; OUT is as it was.
    return Fail("ran out of memory while listing " + args[1]);
  }
}
