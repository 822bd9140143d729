/*
 * Turns the view's state (roll, zoom, scroll bar value, playback position) into a RollWindow and
 * font metrics on demand, and hands both to the scene functions, which work out the plot, its
 * scroll range and the pieces to paint. Painting, clicks and zooming share these functions and so
 * agree on where a time lies. A change of roll, zoom or size goes through layOut, which must run
 * before the scroll bar gets a new value, because the bar clamps values to its range.
 */
#include "roll_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/roll.h"

namespace {

using namespace tonkari;

// Stands in while no roll is set, so the geometry and painting code needs no null checks; Shown
// returns a reference, hence an object that lasts.
const Roll kNoRoll;
const Roll& Shown(const Roll* roll) { return roll ? *roll : kNoRoll; }

QColor Colour(Ink ink, uint32_t track = 0) {
  const Rgb rgb = ColourOf(ink, track);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

// Paints the pieces of a scene with a QPainter.
struct ScenePainter {
  QPainter& painter;
  double lineWidth;

  void operator()(const SceneRect& rect) const {
    const QRectF area(rect.x, rect.y, rect.width, rect.height);
    painter.fillRect(area, Colour(rect.ink, rect.track));
    if (!rect.outlined) return;
    painter.setPen(QPen(Colour(Ink::Unheard), lineWidth));
    painter.setBrush(Qt::NoBrush);
    // A pen stroke is centred on its path, so the path runs half a line inside: with a line width
    // of 2, an area from 10 to 20 gets its path from 11 to 19 and the outline stays within the
    // area.
    const double half = lineWidth / 2;
    painter.drawRect(area.adjusted(half, half, -half, -half));
  }
  void operator()(const SceneLine& line) const {
    // Equal x0 and x1 mean a vertical line, filled as a bar from y0 to y1; any other line is taken
    // as horizontal and its y1 is ignored.
    const double width = line.x0 == line.x1 ? lineWidth : line.x1 - line.x0;
    const double height = line.x0 == line.x1 ? line.y1 - line.y0 : lineWidth;
    painter.fillRect(QRectF(line.x0, line.y0, width, height), Colour(line.ink));
  }
  void operator()(const SceneLabel& label) const {
    const QString text = QString::fromStdString(label.text);
    const double width = painter.fontMetrics().horizontalAdvance(text);
    // A text 30 pixels wide at x 100 begins at 100 (Start), 85 (Middle) or 70 (otherwise); label.y
    // is its baseline.
    const double x = label.anchor == Anchor::Start ? label.x : label.anchor == Anchor::Middle ? label.x - width / 2
                                                                                              : label.x - width;
    painter.setPen(Colour(Ink::Text));
    painter.drawText(QPointF(x, label.y), text);
  }
};

}  // namespace

RollView::RollView(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName(QStringLiteral("roll"));
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumHeight(static_cast<int>(tonkari::kRollLeastHeight));
  horizontalScrollBar()->setSingleStep(20);
}

QSize RollView::sizeHint() const { return QSize(QAbstractScrollArea::sizeHint().width(), minimumHeight()); }

RollMetrics RollView::metrics() const {
  const QFontMetricsF font(viewport()->font());
  RollMetrics metrics;
  metrics.textHeight = font.height();
  metrics.textAscent = font.ascent();
  // Captures the font metrics by value, since the function outlives this call inside the returned
  // struct.
  metrics.textWidth = [font](std::string_view text) {
    return font.horizontalAdvance(QString::fromUtf8(text.data(), qsizetype(text.size())));
  };
  return metrics;
}

RollWindow RollView::window() const {
  return RollWindow{double(viewport()->width()), double(viewport()->height()), pixelsPerSecond_,
                    double(horizontalScrollBar()->value()), position_};
}

void RollView::setRoll(const Roll* roll) {
  roll_ = roll;
  layOut();
}

int RollView::scrolled() const { return horizontalScrollBar()->value(); }

// A negative time only changes the mark and leaves the scrolling alone. The explicit update is
// needed because a scroll bar set to the value it already has reports no change, yet the mark may
// have moved.
void RollView::setPosition(double ms) {
  position_ = ms;
  if (ms >= 0) horizontalScrollBar()->setValue(int(std::lround(ScrollToShow(Shown(roll_), window(), metrics(), ms))));
  viewport()->update();
}

void RollView::zoomIn() {
  const RollExtents& extents = Shown(roll_).extents;
  zoomTo(RollZoom::In(pixelsPerSecond_, extents.end - extents.start));
}

void RollView::zoomOut() { zoomTo(RollZoom::Out(pixelsPerSecond_)); }

// The time at the left edge is read before the zoom changes, as layOut may already move the bar.
// It then becomes a scroll value at the new zoom: 2000 ms after startMs at 100 pixels per second
// gives 200.
void RollView::zoomTo(double pixelsPerSecond) {
  const RollPlot before = WindowPlot(Shown(roll_), window(), metrics());
  const double leftMs = before.msAt(before.left);
  pixelsPerSecond_ = pixelsPerSecond;
  layOut();
  horizontalScrollBar()->setValue(int(std::lround((leftMs - before.startMs) * pixelsPerSecond_ / 1000)));
  viewport()->update();
}

void RollView::layOut() {
  const RollWindow now = window();
  QScrollBar* bar = horizontalScrollBar();
  // Rounded up so that the last fraction of a pixel can still be reached.
  bar->setRange(0, int(std::ceil(ScrollRange(Shown(roll_), now, metrics()))));
  bar->setPageStep(int(WindowPlot(Shown(roll_), now, metrics()).width));
  viewport()->update();
}

void RollView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const RollScene scene = WindowScene(Shown(roll_), window(), metrics());
  const ScenePainter paint{painter, scene.lineWidth};
  for (const ScenePiece& piece : scene.pieces) std::visit(paint, piece);
}

void RollView::scrollContentsBy(int, int) {
  // The strips stay in place while the plot moves: everything is painted again.
  viewport()->update();
}

void RollView::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  if (event->modifiers() & Qt::ControlModifier) {
    if (delta.y() > 0) zoomIn();
    else if (delta.y() < 0) zoomOut();
  } else {
    // The plain wheel scrolls along the time axis, as does a sideways one.
    QScrollBar* bar = horizontalScrollBar();
    // Turning the wheel away from the user gives a positive delta and moves towards the start. The
    // angle is used as pixels, so a usual notch of -120 scrolls 120 pixels onwards.
    bar->setValue(bar->value() - (delta.y() != 0 ? delta.y() : delta.x()));
  }
  event->accept();
}

void RollView::keyPressEvent(QKeyEvent* event) {
  // On many keyboards + is the shifted =, so = zooms in without Shift.
  if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal) return zoomIn();
  if (event->key() == Qt::Key_Minus) return zoomOut();
  QAbstractScrollArea::keyPressEvent(event);
}

void RollView::mousePressEvent(QMouseEvent* event) {
  const RollPlot plot = WindowPlot(Shown(roll_), window(), metrics());
  const QPointF at = event->position();
  const bool onPlot = at.x() >= plot.left && at.y() >= plot.top && at.y() <= plot.top + plot.height;
  // The null test must come before roll_->extents is read.
  if (event->button() != Qt::LeftButton || !roll_ || !roll_->extents.pitched || !onPlot) {
    return QAbstractScrollArea::mousePressEvent(event);
  }
  // Times before zero become 0, because setPosition takes a negative time as no position.
  if (onTimeChosen) onTimeChosen(std::max(0.0, plot.msAt(at.x())));
  event->accept();
}

void RollView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  layOut();
}
