/*
 * Sets up a list whose preferred height comes from the style's own measure of a made-up
 * one-character entry, so an empty list asks for the same room as a full one.
 */
#include "track_list.h"

#include <QStyle>

#include "app/form1.h"
#include "track_details_delegate.h"

TrackList::TrackList(const char* name) {
  setObjectName(QString::fromLatin1(name));
  setSortingEnabled(false);  // the model keeps the sorted order
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // The view does not own its delegate; the parent deletes it.
  setItemDelegate(new TrackDetailsDelegate(this));
}

int TrackList::rowHeight() const {
  QStyleOptionViewItem entry;
  initViewItemOption(&entry);
  entry.features |= QStyleOptionViewItem::HasDisplay;
  entry.text = QStringLiteral("0");
  return style()->sizeFromContents(QStyle::CT_ItemViewItem, &entry, QSize(), this).height();
}

QSize TrackList::sizeHint() const {
  return QSize(QListWidget::sizeHint().width(), tonkari::Form1::kTrackListRows * rowHeight() + 2 * frameWidth());
}
