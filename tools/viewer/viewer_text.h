#pragma once

#include <QString>

// The contents of a file as the viewer shows them, or why it could not be read.
struct ViewerText {
  bool ok = false;
  QString text;   // decoded text with LF line ends (when ok)
  QString error;  // reason the file could not be read (when not ok)
};

// Reads the whole file at once. The bytes are single-byte text (Latin-1);
// CR LF and lone CR line ends become LF so that no stray CR is drawn.
ViewerText ReadViewerText(const QString& path);
