#pragma once
// A track list of the main window: its entries drawn with their details,
// several chosen at once, in the order the model keeps. It asks the layout
// for room for Form1::kTrackListRows entries and takes what its frame has.

#include <QListWidget>

class TrackList : public QListWidget {
 public:
  explicit TrackList(const char* name);
  QSize sizeHint() const override;
  // The height of one entry, whether or not the list holds any.
  int rowHeight() const;
};
