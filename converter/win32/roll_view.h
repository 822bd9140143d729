// The piano roll of the main window: a child window that paints the roll's
// window scene (output/roll_scene.h) of the part in view. Zoom with Ctrl + wheel, the keys + and -, or
// zoomIn/zoomOut; the wheel and the scroll bar move along the time axis,
// and the view follows the playback position; a click on the plot chooses
// a time (where playing starts). Painted through a bitmap,
// so it never flickers.
#pragma once

#include <windows.h>

#include <functional>

#include "output/roll_scene.h"

namespace tonkari::win32 {

class RollView {
 public:
  // Makes the view as a child of `parent`; it lives as long as its window.
  static HWND Create(HWND parent, int id);
  // The view of a window made by Create.
  static RollView* Of(HWND window);

  // The roll to show; it must outlive the view (the window model's).
  void setRoll(const Roll* roll);
  // Marks the playback position (ms of the channel's clock; below 0: none)
  // and scrolls it into view.
  void setPosition(double ms);
  void zoomIn();
  void zoomOut();
  // Zoom, in pixels of a 96-DPI screen per second of the roll.
  double pixelsPerSecond() const { return pixelsPerSecond_; }
  // How far the view is scrolled, in pixels.
  int scrolled() const { return scroll_; }
  void setFont(HFONT font);
  // Called with the time (ms of the roll's clock) the user clicked on.
  std::function<void(double ms)> onTimeChosen;
  // Paints the view as it stands into `dc`, over the client rectangle.
  void paint(HDC dc) const;

 private:
  explicit RollView(HWND window) : window_(window) {}
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void paintWindow();
  void wheel(int delta, bool zoom);
  void key(WPARAM key);
  void click(int x, int y);
  void scrollBar(int request);
  // Sets the zoom, keeping the time at the left edge of the notes in place.
  void zoomTo(double pixelsPerSecond);
  // Sets the scroll bar for the song's width at this zoom and keeps the
  // scroll within it.
  void layOut();
  void scrollTo(int x);
  double scale() const;
  SIZE client() const;
  RollMetrics metrics() const;
  RollWindow view() const;
  const Roll& shown() const;  // the roll, or an empty one
  int scrollRange() const;

  HWND window_;
  HFONT font_ = nullptr;
  const Roll* roll_ = nullptr;
  double pixelsPerSecond_ = RollZoom::kOpening;
  double position_ = -1;
  int scroll_ = 0;
};

}  // namespace tonkari::win32
