/*
 * Makes a uniquely named folder under the system's temporary folder and deletes it at destruction.
 * Without a temporary folder the path stays empty.
 */
#include "host/temporary_folder.h"

#include <filesystem>
#include <system_error>

#include "host/native.h"
#include "platform/text.h"

namespace tonkari {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (!error) path_ = native::MakeUniqueFolder(base, prefix);
}

TemporaryFolder::~TemporaryFolder() {
  if (!made()) return;
  std::error_code error;
  // This overload reports a failed removal through error instead of throwing from the destructor.
  fs::remove_all(Utf8Path(path_), error);
}

}  // namespace tonkari
