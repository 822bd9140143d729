#include "output/source_file.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tonkari {

bool WriteWholeFile(const std::string& path, std::string_view text) {
  const std::string partial = path + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out) {
      std::remove(partial.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  if (error) {
    std::remove(partial.c_str());
    return false;
  }
  return true;
}

}  // namespace tonkari

namespace tonkari {

std::string WriteFailureMessage(const std::string& path) {
  return "The file '" + path + "' could not be written; nothing was saved in it.";
}

}  // namespace tonkari
