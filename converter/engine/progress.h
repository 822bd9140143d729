// How long engine loops report their progress: once per item, with the
// item's number, so that a window can move its bar and repaint.
#pragma once

namespace tonkari {

class Progress {
 public:
  virtual ~Progress() = default;
  // The loop has done item `value` (what the item is depends on the loop).
  virtual void advance(int value) = 0;
};

// Progress that nobody watches.
class NoProgress final : public Progress {
 public:
  void advance(int) override {}
};

// A progress sink for callers that pass none.
inline Progress& Unwatched() {
  static NoProgress none;
  return none;
}

}  // namespace tonkari
