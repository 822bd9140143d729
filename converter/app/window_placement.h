// Where the main window stood when it closed, kept in the user's
// preferences so that the next start opens it there at that size.
#pragma once

#include <optional>

#include "host/preferences.h"

namespace tonkari {

// A rectangle of the screen in pixels; the window's is its frame in its
// normal (not maximised) state.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

struct WindowPlacement {
  ScreenRect frame;
  bool maximized = false;
  bool operator==(const WindowPlacement&) const = default;
};

// Nothing when the store has none, or a text that is not a placement.
std::optional<WindowPlacement> ReadWindowPlacement(const Preferences& store);
void WriteWindowPlacement(Preferences& store, const WindowPlacement& placement);

// The frame moved, and shrunk where it must, to lie within `area` (the
// work area of the screen it is shown on), so that a window saved on a
// larger or a missing screen opens whole and in reach.
ScreenRect FittedInto(ScreenRect frame, const ScreenRect& area);

}  // namespace tonkari
