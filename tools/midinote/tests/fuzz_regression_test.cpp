// Replays the inputs kept by scripts/fuzz.sh: each must now be read, or
// refused with a message, and its listing must be whole lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "listing_writer.h"
#include "song.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> KeptInputs() {
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& entry : fs::directory_iterator(MIDINOTE_FUZZ_REGRESSIONS)) {
    if (entry.is_regular_file() && entry.path().extension() != ".md") inputs.push_back(entry.path());
  }
  return inputs;
}

TEST(FuzzRegressionTest, KeptInputsAreReadOrRefusedCleanly) {
  std::vector<fs::path> inputs = KeptInputs();
  if (inputs.empty()) GTEST_SKIP() << "no fuzz inputs kept";
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    std::ifstream in(input, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    midinote::ReadResult result = midinote::ReadMidi(bytes);
    if (!result.ok) {
      EXPECT_FALSE(result.error.what.empty());
      continue;
    }
    std::ostringstream out;
    midinote::WriteListing(result.song, input.filename().string(), out);
    EXPECT_TRUE(out.str().ends_with("\r\n"));
  }
}

}  // namespace
