#include "cli/same_file.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <system_error>

#include "platform/text.h"

namespace tonkari {
namespace {

namespace fs = std::filesystem;

// The file that writing `name` would reach: absolute and normalised, with
// links followed, a dangling one to the file it would create (as the
// writers of outputs do).
fs::path Reached(const std::string& name) {
  std::error_code error;
  fs::path path = fs::absolute(Utf8Path(name), error).lexically_normal();
  if (error) return Utf8Path(name).lexically_normal();
  for (int hop = 0; hop < 40; ++hop) {
    const fs::path resolved = fs::weakly_canonical(path, error);
    if (!error) path = resolved;
    if (!fs::is_symlink(fs::symlink_status(path, error))) break;
    const fs::path link = fs::read_symlink(path, error);
    if (error) break;
    path = (path.parent_path() / link).lexically_normal();  // an absolute link replaces the whole path
  }
  // "x/" and "x" reach the same file.
  if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) path = path.parent_path();
  return path;
}

fs::path::string_type Spelling(const fs::path& path) {
  fs::path::string_type text = path.native();
#ifdef _WIN32
  // Windows' file names are the same in either case.
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
#endif
  return text;
}

}  // namespace

bool NameTheSameFile(const std::string& a, const std::string& b) {
  if (Spelling(Reached(a)) == Spelling(Reached(b))) return true;
  std::error_code error;
  return fs::equivalent(Utf8Path(a), Utf8Path(b), error);
}

}  // namespace tonkari
