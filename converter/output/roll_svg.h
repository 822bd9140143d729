// The piano roll as an SVG picture: the roll's picture scene
// (output/roll_scene.h), headed by a title, painted as SVG elements. Every
// note and every run is one <rect>, and nothing else is a <rect>, so the
// picture holds exactly one per note and run. The size grows with the notes
// and runs (about 60 bytes each), and the axes stay within some 100 kB.
#pragma once

#include <string>
#include <string_view>

#include "engine/roll.h"
#include "output/block_writer.h"

namespace tonkari {

// The picture of `roll`, headed by `title` (any bytes: XML's special
// characters are escaped, and bytes that are no UTF-8 become U+FFFD).
void EmitRollSvg(const Roll& roll, std::string_view title, BlockWriter& out);
std::string EmitRollSvg(const Roll& roll, std::string_view title);

}  // namespace tonkari
