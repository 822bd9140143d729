// The channel source file last handed to the text viewer.
#pragma once

#include <string>

namespace tonkari {

// The viewer reads its file some time after it starts, so the file is not
// deleted at once: it stays until a newer source replaces it or its owner
// (the main window) goes, which keeps at most one such file in the work
// folder.
class ShownSource {
 public:
  ShownSource() = default;
  ShownSource(const ShownSource&) = delete;
  ShownSource& operator=(const ShownSource&) = delete;
  ~ShownSource() { discard(); }

  // `path` is now shown; the file shown before is deleted unless it is the same.
  void replace(const std::string& path);
  // Deletes the file shown, if any.
  void discard();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tonkari
