/*
 * Builds the whole window in its constructor: an editor that fills the central area, and a
 * starting size measured from that editor's font.
 */
#include "viewer_window.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPlainTextEdit>

ViewerWindow::ViewerWindow(const QString& fileName, const QString& text)
    : editor_(new QPlainTextEdit(this)) {
  setWindowTitle(QFileInfo(fileName).fileName());
  editor_->setReadOnly(true);
  editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
  editor_->setPlainText(text);
  setCentralWidget(editor_);

  // About 72 columns by 30 lines: room for the longest source lines.
  const QFontMetrics metrics(editor_->font());
  // In a fixed-width font the advance of one digit holds for the other characters too.
  resize(metrics.horizontalAdvance(QLatin1Char('0')) * 72, metrics.lineSpacing() * 30);
}
