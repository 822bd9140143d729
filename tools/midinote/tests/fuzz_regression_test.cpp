// Replays the damaged inputs kept in fuzz_regressions/: each must be read, or
// refused with a message, by the reader and by the midinote command alike;
// a listing must be whole lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "listing_writer.h"
#include "song.h"
#include "tivar/run_tool.h"

namespace {

namespace fs = std::filesystem;
using tivar::testing::ReadFile;
using tivar::testing::RunTool;
using tivar::testing::TempFolder;
using tivar::testing::ToolRun;

std::vector<fs::path> KeptInputs() {
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::absolute(MIDINOTE_FUZZ_REGRESSIONS))) {
    if (entry.is_regular_file() && entry.path().extension() != ".md") inputs.push_back(entry.path());
  }
  return inputs;
}

// True when the text is lines that each end with CR LF, with no other CR or LF.
bool IsWholeLines(const std::string& text) {
  if (!text.ends_with("\r\n")) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && text[i + 1] != '\n') return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

std::string LastLine(const std::string& text) {
  std::string_view lines(text);
  if (lines.ends_with('\n')) lines.remove_suffix(1);
  return std::string(lines.substr(lines.rfind('\n') + 1));
}

// The reader's verdict; returns whether it read the file.
bool ExpectReaderListsOrRefuses(const fs::path& input) {
  const std::string bytes = ReadFile(input);
  midinote::ReadResult result =
      midinote::ReadMidi({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  if (!result.ok) {
    EXPECT_FALSE(result.error.what.empty());
    return false;
  }
  std::ostringstream out;
  midinote::WriteListing(result.song, input.filename().string(), out);
  EXPECT_TRUE(IsWholeLines(out.str())) << out.str();
  return true;
}

// The command writes a listing and exits 0 when the reader reads the file;
// otherwise it exits 1, its last line on standard error is the ERROR line,
// and it leaves no file behind.
void ExpectCommandAgrees(const fs::path& input, bool readable) {
  const TempFolder folder;
  const fs::path listing = folder / "temp.txt";
  const ToolRun run = RunTool(MIDINOTE_PROGRAM, {input.string(), listing.string()}, folder.path());
  if (readable) {
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err.find("ERROR: "), std::string::npos) << run.err;
    EXPECT_TRUE(IsWholeLines(ReadFile(listing)));
  } else {
    EXPECT_EQ(run.exit_code, 1) << run.err;
    EXPECT_TRUE(LastLine(run.err).starts_with("ERROR: ")) << run.err;
    EXPECT_TRUE(fs::is_empty(folder.path()));
  }
}

TEST(FuzzRegressionTest, KeptInputsAreReadOrRefusedCleanly) {
  std::vector<fs::path> inputs = KeptInputs();
  if (inputs.empty()) GTEST_SKIP() << "no fuzz inputs kept";
  for (const fs::path& input : inputs) {
    SCOPED_TRACE(input.filename().string());
    ExpectCommandAgrees(input, ExpectReaderListsOrRefuses(input));
  }
}

}  // namespace
