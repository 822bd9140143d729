// The MIDI files the window opened last, newest first, kept in the user's
// preferences so that the File menu offers them after a restart.
#pragma once

#include <string>
#include <vector>

#include "host/preferences.h"

namespace tonkari {

class RecentFiles {
 public:
  static constexpr size_t kMost = 5;

  // Reads the list the store holds; entries that cannot be paths (empty,
  // with control characters, not UTF-8) and repeats are left out.
  explicit RecentFiles(Preferences& store);

  const std::vector<std::string>& paths() const { return paths_; }
  // Puts `path` first (once), drops the oldest past kMost and saves.
  void add(const std::string& path);
  // Takes `path` off the list and saves.
  void remove(const std::string& path);

 private:
  void save();

  Preferences& store_;
  std::vector<std::string> paths_;
};

// The File menu's caption of entry `index` (from 0): "&1 song.mid", the
// file name with its "&" doubled so that the menu shows it as it is.
std::string RecentFileCaption(size_t index, const std::string& path);

}  // namespace tonkari
