// The piano roll as an SVG picture.
//
// Time runs left to right at 100 px a second, squeezed so that the plot is
// at most 60,000 px wide (songs past ten minutes), with a labelled line every
// second or more (at least 80 px apart). Pitch runs upwards at 8 px a
// semitone, squeezed so that the plot is at most 1,600 px high, with a line
// and a label at every c ("c4"). The notes are bars in a light colour of
// their track, those no step plays outlined in red; the channel's runs are
// dark, thinner bars drawn over them. Every note and every run is one
// <rect>, and nothing else is a <rect>, so the picture holds exactly one per
// note and run; bars are at least 1 px wide. The picture is at least as
// wide as its legend. The size grows with the notes and runs (about 60
// bytes each), and the axes stay within some 100 kB.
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
