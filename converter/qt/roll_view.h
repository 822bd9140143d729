#pragma once
// The piano roll of the main window: paints the engine's roll model (the
// notes of the chosen tracks, the channel over them, unheard notes marked)
// on a time axis in seconds and a pitch axis with octave lines. Zoom with
// Ctrl + wheel or zoomIn/zoomOut; the view scrolls along the time axis and
// follows the playback position.

#include <QScrollArea>

namespace tonkari {
struct Roll;
}

class RollView : public QScrollArea {
 public:
  explicit RollView(QWidget* parent = nullptr);

  // The roll to show; it must outlive the view (the window model's).
  void setRoll(const tonkari::Roll* roll);
  // Marks the playback position (ms of the channel's clock; below 0: none)
  // and scrolls it into view.
  void setPosition(double ms);
  void zoomIn();
  void zoomOut();
  double pixelsPerSecond() const { return pixelsPerSecond_; }

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class RollCanvas;
  void layoutCanvas();

  const tonkari::Roll* roll_ = nullptr;
  double pixelsPerSecond_ = 40;
  double position_ = -1;
};
