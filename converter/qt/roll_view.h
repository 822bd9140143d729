#pragma once
// The piano roll of the main window: paints the roll's window scene
// (output/roll_scene.h) of the part in view. The wheel and the scroll bar
// move along the time axis, Ctrl + wheel, the keys + and - or
// zoomIn/zoomOut zoom; the view follows the playback position, and a click
// on the plot chooses a time (where playing starts).

#include <QAbstractScrollArea>
#include <functional>

#include "output/roll_scene.h"

class RollView : public QAbstractScrollArea {
 public:
  explicit RollView(QWidget* parent = nullptr);
  // No taller than its least: the window gives it the room the other parts
  // leave, so it is the first to give way on a small screen.
  QSize sizeHint() const override;

  // The roll to show; it must outlive the view (the window model's).
  void setRoll(const tonkari::Roll* roll);
  // Marks the playback position (ms of the roll's clock; below 0: none)
  // and scrolls it into view.
  void setPosition(double ms);
  void zoomIn();
  void zoomOut();
  double pixelsPerSecond() const { return pixelsPerSecond_; }
  // How far the view is scrolled along the time axis, in pixels.
  int scrolled() const;
  // Called with the time (ms of the roll's clock) the user clicked on.
  std::function<void(double ms)> onTimeChosen;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  tonkari::RollMetrics metrics() const;
  tonkari::RollWindow window() const;
  // Sets the zoom, keeping the time at the plot's left edge in place.
  void zoomTo(double pixelsPerSecond);
  // Sets the scroll bar for the roll's width at this zoom.
  void layOut();

  const tonkari::Roll* roll_ = nullptr;
  double pixelsPerSecond_ = tonkari::RollZoom::kOpening;
  double position_ = -1;
};
