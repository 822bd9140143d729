// The channel source file last handed to the text viewer.
#pragma once

#include <string>

namespace tonkari {

// The viewer reads its file some time after it starts, so the file is not
// deleted at once: it stays until a newer source replaces it or its owner
// (the main window) goes, which keeps at most one such file in its folder.
class ShownSource {
 public:
  ShownSource() = default;
  ShownSource(const ShownSource&) = delete;
  ShownSource& operator=(const ShownSource&) = delete;
  ~ShownSource() { discard(); }

  // Path of `fileName` in the folder "shown" of the work folder, which is
  // made if missing (the work folder itself is not); a link under that name
  // is removed first. Sources shown there never replace a work file such as
  // notes.h or temp.asm. `ready` tells whether a real folder is there now.
  static std::string pathIn(const std::string& workFolder, const std::string& fileName, bool& ready);

  // `path` is now shown; the file shown before is deleted unless it is the same.
  void replace(const std::string& path);
  // Deletes the file shown, if any, and its folder once that is empty.
  void discard();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tonkari
