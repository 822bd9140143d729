/*
 * Splits a filter at its bars into pairs of description and patterns, and writes each pair as one
 * Qt name filter with its patterns in parentheses.
 */
#include "dialog_filter.h"

namespace {

QString QtPatterns(const QString& patterns) {
  QStringList list = patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  for (QString& pattern : list) {
    pattern = pattern.trimmed();
    if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
  }
  return list.join(QLatin1Char(' '));
}

}  // namespace

QStringList NameFilters(std::string_view filter) {
  const QStringList parts = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size())).split(QLatin1Char('|'));
  QStringList filters;
  // A last description without patterns is dropped: of three parts only i = 0 passes.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    const QString patterns = QtPatterns(parts[i + 1]);
    // Qt reads the patterns from the parentheses of the description.
    const QString shown = QLatin1Char('(') + parts[i + 1] + QLatin1Char(')');
    QString name = description;
    // "Sources (*.asm;*.h)" becomes "Sources (*.asm *.h)" instead of getting a second pair of
    // parentheses.
    if (description.contains(shown)) name.replace(shown, QLatin1Char('(') + patterns + QLatin1Char(')'));
    else name += QStringLiteral(" (") + patterns + QLatin1Char(')');
    filters << name;
  }
  return filters;
}
