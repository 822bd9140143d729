#include "platform/temporary_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/text.h"

namespace tonkari {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder(const std::string& prefix, OnInterrupt onInterrupt) {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) return;
  const InterruptsHeld held;  // the folder is never there unregistered
  path_ = MakeUnique(base, prefix);
  if (made() && onInterrupt == OnInterrupt::kRemove) {
    cleanup_ = InterruptCleanup(Utf8Path(path_), InterruptCleanup::Kind::kFolder);
  }
}

TemporaryFolder::~TemporaryFolder() {
  if (!made()) return;
  const fs::path folder = Utf8Path(path_);
  std::error_code error;
  if (fs::remove_all(folder, error) != static_cast<std::uintmax_t>(-1)) return;
  // Windows deletes no read-only file (the tools placed for a build are):
  // make everything writable, then try again.
  for (auto entry = fs::recursive_directory_iterator(folder, error); !error && entry != fs::end(entry);
       entry.increment(error)) {
    std::error_code ignored;
    fs::permissions(entry->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
  }
  fs::remove_all(folder, error);
}

}  // namespace tonkari
