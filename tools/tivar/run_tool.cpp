/*
 * Gives tests a scratch folder and whole-file reading and writing, in binary mode so that line
 * ends stay as they are.
 */
#include "tivar/run_tool.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/text.h"

namespace tivar::testing {
namespace fs = std::filesystem;

TempFolder::TempFolder() : folder_("tonkari_test_", tonkari::TemporaryFolder::OnInterrupt::kLeave) {
  if (!folder_.made()) throw std::runtime_error("cannot make a temporary folder");
  path_ = tonkari::Utf8Path(folder_.path());
}

std::string ReadFile(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, so a test cannot tell it from an empty
  // file.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace tivar::testing
