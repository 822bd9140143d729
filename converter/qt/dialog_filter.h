#pragma once

#include <QStringList>
#include <string_view>

// Turns a "description|pattern|description|pattern" filter into Qt name
// filters such as "MIDI files (*.mid)". Several patterns of one pair
// ("*.asm;*.h") become a space-separated list, and "*.*", which means every
// file, becomes "*" (Qt's "*.*" would skip names without a dot).
QStringList NameFilters(std::string_view filter);
