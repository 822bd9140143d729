#pragma once
// Draws a track list entry as its number with the track's details beside
// it in a quieter colour; the entry's text stays the track number.

#include <QStyledItemDelegate>

class TrackDetailsDelegate : public QStyledItemDelegate {
 public:
  // The item data role that holds the details text.
  static constexpr int kDetailsRole = Qt::UserRole + 1;

  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
