#include "roll_view.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/roll.h"

namespace {

constexpr int kPitchAxis = 34;   // room for the octave labels on the left
constexpr int kTimeAxis = 16;    // room for the seconds below
constexpr double kLeastZoom = 2;  // pixels per second
constexpr double kMostZoom = 2000;

// A light colour per track, the channel in a dark one over them.
QColor TrackColour(uint32_t track) {
  static constexpr std::array<QRgb, 8> kColours = {0x9ecae1, 0xa1d99b, 0xfdae6b, 0xbcbddc,
                                                   0xfdd0a2, 0xc7e9c0, 0xfcbba1, 0xd9d9d9};
  return QColor(kColours[track % kColours.size()]);
}

const QColor kChannel(0x1f, 0x2a, 0x6b);
const QColor kUnheard(0xd7, 0x30, 0x27);

}  // namespace

// The drawing itself, as wide as the song at the view's zoom.
class RollCanvas : public QWidget {
 public:
  explicit RollCanvas(RollView& view) : view_(view) {}

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    const tonkari::Roll* roll = view_.roll_;
    if (!roll || !roll->extents.pitched) {
      painter.setPen(Qt::gray);
      painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Choose tracks to see their notes"));
      return;
    }
    const auto& extents = roll->extents;
    const int rows = extents.highest - extents.lowest + 3;
    const double rowHeight = std::max(1.0, double(height() - kTimeAxis) / rows);
    const double perMs = view_.pixelsPerSecond_ / 1000;
    const auto x = [&](double ms) { return kPitchAxis + (ms - extents.start) * perMs; };
    const auto y = [&](int pitch) { return (extents.highest + 1 - pitch) * rowHeight; };
    const double left = event->rect().left(), right = event->rect().right();

    // Octave lines at every c, and seconds below.
    painter.setPen(QColor(0xe0, 0xe0, 0xe0));
    for (int pitch = extents.lowest - 1; pitch <= extents.highest + 1; ++pitch) {
      if (pitch % 12 != 0) continue;
      painter.drawLine(QPointF(kPitchAxis, y(pitch) + rowHeight), QPointF(width(), y(pitch) + rowHeight));
    }
    const double secondStep = std::max(1.0, std::ceil(60 / view_.pixelsPerSecond_));
    for (double s = std::ceil(extents.start / 1000 / secondStep) * secondStep; x(s * 1000) <= right; s += secondStep) {
      if (x(s * 1000) < left - 40) continue;
      painter.setPen(QColor(0xf0, 0xf0, 0xf0));
      painter.drawLine(QPointF(x(s * 1000), 0), QPointF(x(s * 1000), height() - kTimeAxis));
      painter.setPen(Qt::darkGray);
      painter.drawText(QPointF(x(s * 1000) + 2, height() - 3), QString::number(s) + QStringLiteral(" s"));
    }

    const auto visible = [&](double start, double end) { return x(end) >= left && x(start) <= right; };
    for (const tonkari::RollNote& note : roll->notes) {
      if (!visible(note.start, note.end)) continue;
      const QRectF bar(x(note.start), y(note.pitch), std::max(1.0, (note.end - note.start) * perMs), rowHeight);
      painter.fillRect(bar, TrackColour(note.track));
      if (!note.heard) {
        painter.setPen(QPen(kUnheard, 1));
        painter.drawRect(bar);
      }
    }
    for (const tonkari::RollRun& run : roll->channel.runs) {
      if (!visible(run.start, run.end)) continue;
      const double inset = rowHeight / 4;
      painter.fillRect(QRectF(x(run.start), y(run.pitch) + inset, std::max(1.0, (run.end - run.start) * perMs),
                              std::max(1.0, rowHeight - 2 * inset)),
                       kChannel);
    }
    if (view_.position_ >= 0) {
      painter.setPen(QPen(Qt::red, 1));
      painter.drawLine(QPointF(x(view_.position_), 0), QPointF(x(view_.position_), height() - kTimeAxis));
    }

    // The octave labels stay in view at the left edge.
    const double labelsAt = view_.horizontalScrollBar()->value();
    painter.fillRect(QRectF(labelsAt, 0, kPitchAxis, height()), Qt::white);
    painter.setPen(Qt::darkGray);
    for (int pitch = extents.lowest; pitch <= extents.highest; ++pitch) {
      if (pitch % 12 != 0) continue;
      painter.drawText(QPointF(labelsAt + 2, y(pitch) + rowHeight), QStringLiteral("c%1").arg(pitch / 12 - 1));
    }
  }

 private:
  RollView& view_;
};

RollView::RollView(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("roll"));
  setWidget(new RollCanvas(*this));
  setWidgetResizable(false);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setMinimumHeight(140);
  layoutCanvas();
}

void RollView::setRoll(const tonkari::Roll* roll) {
  roll_ = roll;
  layoutCanvas();
}

void RollView::setPosition(double ms) {
  position_ = ms;
  if (roll_ && ms >= 0) {
    const int at = kPitchAxis + int((ms - roll_->extents.start) * pixelsPerSecond_ / 1000);
    ensureVisible(at, 0, viewport()->width() / 3, 0);
  }
  widget()->update();
}

void RollView::zoomIn() {
  pixelsPerSecond_ = std::min(kMostZoom, pixelsPerSecond_ * 1.5);
  layoutCanvas();
}

void RollView::zoomOut() {
  pixelsPerSecond_ = std::max(kLeastZoom, pixelsPerSecond_ / 1.5);
  layoutCanvas();
}

void RollView::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    if (event->angleDelta().y() > 0) zoomIn();
    else if (event->angleDelta().y() < 0) zoomOut();
    event->accept();
    return;
  }
  // The plain wheel scrolls along the time axis.
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() - event->angleDelta().y());
  event->accept();
}

void RollView::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  layoutCanvas();
}

void RollView::layoutCanvas() {
  double span = 0;
  if (roll_) span = std::max(0.0, roll_->extents.end - roll_->extents.start);
  const double wide = kPitchAxis + span * pixelsPerSecond_ / 1000 + 8;
  const int width = int(std::min<double>(std::max<double>(wide, viewport()->width()), 16'000'000));
  widget()->resize(width, std::max(1, viewport()->height()));
  widget()->update();
}
