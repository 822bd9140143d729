#include "tivar/run_tool.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace tivar::testing {
namespace fs = std::filesystem;
namespace {

fs::path UniqueTempPath(std::string_view stem) {
  static std::mt19937_64 random{std::random_device{}()};
  return fs::temp_directory_path() / (std::string(stem) + std::to_string(random()));
}

}  // namespace

TempFolder::TempFolder() : path_(UniqueTempPath("tonkari_test_")) { fs::create_directories(path_); }

TempFolder::~TempFolder() {
  std::error_code error;
  fs::remove_all(path_, error);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace tivar::testing
