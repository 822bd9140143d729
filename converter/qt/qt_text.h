#pragma once

#include <QString>
#include <string_view>

// A model text (UTF-8) as a Qt text.
inline QString QtText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
