// libFuzzer entry point: any bytes are read as a MIDI file and, when readable,
// written as a listing. Crashes, leaks, undefined behaviour, hangs and memory
// blow-ups are what the fuzzer looks for; the checks below add what a
// listing must always hold.

#include <cstddef>
#include <cstdint>
#include <sstream>

#include "listing_writer.h"
#include "song.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  midinote::ReadResult result = midinote::ReadMidi({data, size});
  if (!result.ok) {
    if (result.error.what.empty()) __builtin_trap();  // every error says what is wrong
    return 0;
  }
  std::ostringstream out;
  midinote::WriteListing(result.song, "fuzz.mid", out);
  const std::string listing = out.str();
  std::size_t line_start = 0;
  for (std::size_t end; (end = listing.find("\r\n", line_start)) != std::string::npos;
       line_start = end + 2) {
    if (end - line_start >= 32768) __builtin_trap();  // the parser's line length limit
  }
  if (line_start != listing.size()) __builtin_trap();  // every line ends with CR LF
  return 0;
}
