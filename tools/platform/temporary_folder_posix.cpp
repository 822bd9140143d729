// New private folders on POSIX systems: mkdtemp, which makes them 0700.
#include <stdlib.h>

#include <vector>

#include "platform/temporary_folder.h"

namespace tonkari {

std::string TemporaryFolder::MakeUnique(const std::filesystem::path& base, const std::string& prefix) {
  const std::string pattern = (base / (prefix + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  return ::mkdtemp(name.data()) != nullptr ? std::string(name.data()) : std::string();
}

}  // namespace tonkari
