/*
 * Keeps the recent paths in memory and mirrors them to numbered entries of the store. The
 * constructor filters what it reads, and add() and remove() rewrite the entries through save().
 */
#include "app/recent_files.h"

#include <algorithm>

#include "platform/text.h"
#include "platform/utf8.h"

namespace tonkari {
namespace {

std::string EntryName(size_t index) { return "RecentFiles/" + std::to_string(index + 1); }

bool CanBeAPath(const std::string& text) {
  if (text.empty()) return false;
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8SequenceAt(text, at);
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and count
    // as control characters.
    if (length == 0 || static_cast<unsigned char>(text[at]) < 0x20 || text[at] == 0x7f) return false;
    at += length;
  }
  return true;
}

}  // namespace

RecentFiles::RecentFiles(Preferences& store) : store_(store) {
  for (size_t i = 0; i < kMost; ++i) {
    const std::optional<std::string> path = store_.read(EntryName(i));
    // A skipped entry leaves no gap: later ones move up, and the store keeps the old numbering
    // until the next save().
    if (!path || !CanBeAPath(*path) || std::find(paths_.begin(), paths_.end(), *path) != paths_.end()) continue;
    paths_.push_back(*path);
  }
}

void RecentFiles::add(const std::string& path) {
  std::erase(paths_, path);
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > kMost) paths_.resize(kMost);
  save();
}

void RecentFiles::remove(const std::string& path) {
  std::erase(paths_, path);
  save();
}

void RecentFiles::save() {
  // Every entry is written, the unused ones empty, so that a shorter list
  // replaces a longer one.
  for (size_t i = 0; i < kMost; ++i) store_.write(EntryName(i), i < paths_.size() ? paths_[i] : std::string());
}

std::string RecentFileCaption(size_t index, const std::string& path) {
  std::string name;
  // Going byte by byte is enough, as no byte of a longer UTF-8 sequence equals '&'.
  for (const char c : Utf8Path(path).filename().u8string()) {
    name += static_cast<char>(c);
    if (c == '&') name += '&';
  }
  return "&" + std::to_string(index + 1) + " " + name;
}

}  // namespace tonkari
