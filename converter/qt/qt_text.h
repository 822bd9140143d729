#pragma once

#include <QString>
#include <QTextDocument>
#include <string_view>

// A model text (UTF-8) as a Qt text.
inline QString QtText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A model text as a tooltip that shows it as it is. Qt renders a tooltip
// that looks like markup as rich text, so a track named "<h1>...</h1>" (or
// an <img> that loads a file) would be rendered: the text goes escaped into
// rich text of its own, line ends kept. Empty stays empty: no tooltip.
inline QString PlainTip(std::string_view text) {
  return text.empty() ? QString() : Qt::convertFromPlainText(QtText(text), Qt::WhiteSpaceNormal);
}

// The style sheet of a `widget` kind ("QLabel", "QLineEdit") that warns: the
// one warning colour of the window, with `extra` rules.
inline QString WarningStyle(const QString& widget, const QString& extra = {}) {
  return widget + QStringLiteral(" { background: #fff3cd; color: #664d03; ") + extra + QStringLiteral("}");
}
