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
#include "song_file.h"
#include "tivar/file_write.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "ERROR: " << message << "\n";
  return 1;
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
  while (out && lister.Next(&track)) writer.Track(track);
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
  midinote::SongFile song = midinote::ReadSongFile(source);
  for (const std::string& warning : song.warnings) std::cerr << "WARNING: " << warning << "\n";
  if (!song.lister) return Fail(song.error);

  std::string error;
  midinote::ListingStats stats;
  if (!WriteListingFile(*song.lister, source, target, &stats, &error)) return Fail(error);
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
