/*
 * Stores a window's frame and maximised state as one line of five whole numbers, and fits a frame
 * into a screen area. Reading accepts just what writing produces in form and range, so a damaged
 * entry gives no placement.
 */
#include "app/window_placement.h"

#include <algorithm>
#include <sstream>

namespace tonkari {
namespace {

constexpr const char* kPlacementName = "Window/Placement";
constexpr int kLargest = 100000;  // pixels; a larger value is not a window

}  // namespace

std::optional<WindowPlacement> ReadWindowPlacement(const Preferences& store) {
  const std::optional<std::string> text = store.read(kPlacementName);
  if (!text) return std::nullopt;
  std::istringstream fields(*text);
  WindowPlacement placement;
  int maximized = 0;
  ScreenRect& frame = placement.frame;
  if (!(fields >> frame.x >> frame.y >> frame.width >> frame.height >> maximized)) return std::nullopt;
  // Anything after the fifth number, as in "10 20 800 600 1 x", rejects the whole text.
  if (std::string rest; fields >> rest) return std::nullopt;
  const auto inRange = [](int value, int least) { return value >= least && value <= kLargest; };
  // Positions may be negative, as on a screen left of or above the main one, but a size must be at
  // least 1.
  if (!inRange(frame.width, 1) || !inRange(frame.height, 1) || !inRange(frame.x, -kLargest) ||
      !inRange(frame.y, -kLargest) || (maximized != 0 && maximized != 1)) {
    return std::nullopt;
  }
  placement.maximized = maximized == 1;
  return placement;
}

void WriteWindowPlacement(Preferences& store, const WindowPlacement& placement) {
  const ScreenRect& frame = placement.frame;
  store.write(kPlacementName, std::to_string(frame.x) + " " + std::to_string(frame.y) + " " +
                                  std::to_string(frame.width) + " " + std::to_string(frame.height) + " " +
                                  (placement.maximized ? "1" : "0"));
}

ScreenRect FittedInto(ScreenRect frame, const ScreenRect& area) {
  // Shrinking comes first because std::clamp needs its lower bound not above its upper one. In an
  // area 1920 wide from 0, a frame 800 wide at x 1800 moves to 1120.
  frame.width = std::min(frame.width, area.width);
  frame.height = std::min(frame.height, area.height);
  frame.x = std::clamp(frame.x, area.x, area.x + area.width - frame.width);
  frame.y = std::clamp(frame.y, area.y, area.y + area.height - frame.height);
  return frame;
}

}  // namespace tonkari
