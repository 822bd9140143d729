#pragma once

#include <QMainWindow>

class QPlainTextEdit;

// A read-only window that shows one text in a monospace font, titled with
// the name of the file it came from.
class ViewerWindow : public QMainWindow {
 public:
  ViewerWindow(const QString& fileName, const QString& text);

  QPlainTextEdit* editor() const { return editor_; }

 private:
  QPlainTextEdit* editor_;
};
