#pragma once

// Reads event lines the way the converter's listing parser does: every field
// from its fixed place in the line, numbers by the leading-number rule. Tests
// use it to prove that what midinote writes is read back as meant.

#include <cctype>
#include <string>
#include <string_view>

namespace midinote::test {

// Leading number of a text: blanks, tabs and line feeds anywhere are skipped;
// sign, digits, fraction and an exponent ("E" or "D") are read up to the first
// other character; no number reads as 0.
inline double LeadingNumber(std::string_view text) {
  std::string number;
  bool seen_point = false, seen_exponent = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n') continue;
    bool sign_allowed = number.empty() || (seen_exponent && (number.back() == 'e'));
    if (std::isdigit(static_cast<unsigned char>(c))) {
      number += c;
    } else if ((c == '+' || c == '-') && sign_allowed) {
      number += c;
    } else if (c == '.' && !seen_point && !seen_exponent) {
      number += c;
      seen_point = true;
    } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && !seen_exponent && !number.empty()) {
      number += 'e';
      seen_exponent = true;
    } else {
      break;
    }
  }
  try {
    return std::stod(number);
  } catch (...) {
    return 0;
  }
}

// The characters from 1-based position `debut` up to the next TAB or space.
inline std::string ExtractData(std::size_t debut, std::string_view text) {
  std::size_t i = debut - 1;
  while (i < text.size() && text[i] != '\t' && text[i] != ' ') ++i;
  return debut - 1 < text.size() ? std::string(text.substr(debut - 1, i - (debut - 1))) : "";
}

// `count` characters starting at 0-based `at`, or fewer at the end of the line.
inline std::string_view Window(std::string_view line, std::size_t at, std::size_t count) {
  return at < line.size() ? line.substr(at, count) : std::string_view{};
}

// Two characters 4 after the first "ms" (characters 4 and 5 without one).
inline double TrackField(std::string_view line) {
  std::size_t ms = line.find("ms");
  return LeadingNumber(ms == std::string_view::npos ? Window(line, 3, 2) : Window(line, ms + 4, 2));
}

inline double NoteStart(std::string_view line) { return LeadingNumber(ExtractData(6, line)); }
inline double TempoStart(std::string_view line) { return LeadingNumber(ExtractData(7, line)); }

inline double NoteDuration(std::string_view line) {
  return LeadingNumber(Window(line, line.find('C') + 2, 6));
}

inline double TempoBpm(std::string_view line) {
  std::size_t bpm = line.find("bpm");
  return bpm < 6 ? 0 : LeadingNumber(Window(line, bpm - 6, 3));
}

// The note name as the parser transcribes it into its record: "c#4" gives
// "cd<TAB>o4", a TAB is dropped, other characters below 'a' get TAB "o".
inline std::string NoteName(std::string_view line) {
  std::size_t vel = line.find("Vel");
  std::string name;
  if (vel == std::string_view::npos || vel < 4) return name;
  for (char c : Window(line, vel - 4, 3)) {
    if (c == '\t') continue;
    if (c == '#') {
      name += 'd';
    } else if (static_cast<unsigned char>(c) >= 97) {
      name += c;
    } else {
      name += "\to";
      name += c;
    }
  }
  return name;
}

}  // namespace midinote::test
