/*
 * Loads a file in one read and hands back either its normalised text or a message that holds the
 * path and the reported reason.
 */
#include "viewer_text.h"

#include <QFile>

ViewerText ReadViewerText(const QString& path) {
  ViewerText result;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = QStringLiteral("Cannot open %1: %2").arg(path, file.errorString());
    return result;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    result.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
    return result;
  }
  QString text = QString::fromLatin1(bytes);
  // Pairs go first: if lone CRs were replaced before them, "a\r\nb" would turn into "a\n\nb" and
  // gain an empty line.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  result.ok = true;
  result.text = std::move(text);
  return result;
}
