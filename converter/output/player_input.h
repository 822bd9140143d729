// Reading and checking what the player build takes in: channel files, the
// tempo, the calculator's variable name and the chosen file title.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tonkari {

// The lines of a channel file (a CR before each line feed dropped); nullopt
// when it cannot be read.
std::optional<std::vector<std::string>> ReadChannelFile(const std::string& path);

// Lines that open a channel file: the tempo line and the label line.
inline constexpr std::size_t kChannelHeaderLines = 2;

// What follows the first ":" of the tempo line, or the whole line.
std::string TempoText(std::string_view tempo_line);

// The whole-number part, rounded down, of a tempo text as plain decimal
// text (" 120.7" gives "120"); nullopt when the text, blanks around it
// aside, is not a number.
std::optional<std::string> WholeTempo(std::string_view text);

// The bytes of data the "dc.b" lines of a channel file hold: one per value
// ("\tdc.b\t_c4,20" holds 2, the end mark "\tdc.b\t255" 1).
std::size_t ChannelDataBytes(const std::vector<std::string>& lines);

// A tempo answer that the player accepts: blanks around it aside, a whole
// number from 1 to 65535.
bool IsTempoAnswer(std::string_view answer);

// A variable name the calculator accepts: 1 to 8 characters, a letter
// first, then letters, digits or "_".
bool IsCalculatorName(std::string_view name);

// Whether `name` is one of the files the program keeps in its work folder
// (its tools, their data, and the build's and the import's work files),
// letter case aside.
bool IsProgramWorkFile(std::string_view name);

// "92" for the TI-92 Plus when the title ends exactly in "9xy", else "89".
std::string CalculatorOption(std::string_view title);

// The last three characters of the title (all of it when shorter).
std::string TitleExtension(std::string_view title);

}  // namespace tonkari
