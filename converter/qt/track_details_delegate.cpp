/*
 * Lets the standard delegate draw the whole row first, then adds the details over the space right
 * of the number, cut with an ellipsis when too long. Rows without details stay as the base drew
 * them.
 */
#include "track_details_delegate.h"

#include <QPainter>

void TrackDetailsDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  const QString details = index.data(kDetailsRole).toString();
  if (details.isEmpty()) return;
  // The number takes a fixed column, the details the rest of the row.
  const int numberWidth = option.fontMetrics.horizontalAdvance(QStringLiteral("000 "));
  const QRect rest = option.rect.adjusted(numberWidth + 4, 0, -2, 0);
  // The view's painter serves other rows too, so the pen must be restored.
  painter->save();
  const bool selected = option.state & QStyle::State_Selected;
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
  painter->drawText(rest, Qt::AlignVCenter | Qt::AlignLeft,
                    option.fontMetrics.elidedText(details, Qt::ElideRight, rest.width()));
  painter->restore();
}
