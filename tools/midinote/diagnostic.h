#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace midinote {

// A problem found while reading a MIDI file: what is wrong and where.
// Used both for errors (the file cannot be read) and warnings (it was read
// with a repair).
struct Diagnostic {
  std::string what;    // what is wrong, e.g. "variable-length number longer than 4 bytes"
  std::string chunk;   // chunk type ("MThd", "MTrk", ...), empty outside any chunk
  int track = 0;       // 1-based MTrk chunk number, 0 when not in a track
  std::size_t offset = 0;  // byte offset from the start of the file

  // One line: what, then the place, e.g.
  // "data byte 0x3c with no running status (MTrk chunk, track 2, byte offset 130)".
  std::string Message() const;
};

// The warnings of one read. A file may repeat one fault millions of times:
// the first kShownPerKind warnings of each kind are kept, the others only
// counted.
class Warnings {
 public:
  static constexpr std::size_t kShownPerKind = 10;

  // Adds a warning of `kind`, a fixed name of the fault ("tempo size");
  // `make` builds the Diagnostic only while warnings of that kind are kept.
  template <class Make>
  void Add(std::string_view kind, Make make) {
    Kind& known = KindNamed(kind);
    if (++known.count > kShownPerKind) return;
    known.last_kept = kept_.size();
    kept_.push_back(make());
  }
  bool empty() const { return kept_.empty(); }
  const std::vector<Diagnostic>& kept() const { return kept_; }

  // The report, one text a line, in the order the warnings came: the kept
  // warnings' messages, and after the last one kept of a kind that had more,
  // "… and 15,999,990 more like this".
  std::vector<std::string> Lines() const;

 private:
  struct Kind {
    std::string name;
    std::size_t count = 0;
    std::size_t last_kept = 0;  // index in kept_
  };
  Kind& KindNamed(std::string_view name);

  std::vector<Diagnostic> kept_;
  std::vector<Kind> kinds_;  // few: one per kind of repair
  std::size_t last_kind_ = 0;  // faults come in runs: the kind used last is tried first
};

}  // namespace midinote
