/*
 * Reads From and To as seconds, checks them against the length of a song and cuts its note table
 * to the span between them. Seconds and listing ms are converted through the opening tempo, so the
 * table must still be in listing ms with that tempo in row 1. CutSection reports nothing itself: a
 * section past the end is refused by CheckSection, which has to be asked first.
 */
#include "engine/section.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/numbers.h"
#include "engine/timeline.h"

namespace tonkari {
namespace {

// Seconds written with digits and at most one "."; nothing for any other text.
std::optional<double> Seconds(std::string_view text) {
  // Letters are refused here, which keeps out "inf" and "nan", words from_chars would read. A
  // minus passes, so that Bound can answer it with a message of its own.
  if (text.empty() || text.find_first_not_of("0123456789.-") != std::string_view::npos) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // from_chars stops at the first character that does not fit: "1.2.3" would read as 1.2 if the
  // end were not compared.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A bound's text read: nothing for an empty text, an error for a bad one.
Result<std::optional<double>> Bound(std::string_view name, std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  // A success that holds no bound, unlike the error for a bad text.
  if (first == std::string_view::npos) return std::optional<double>();
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  const std::optional<double> seconds = Seconds(text);
  if (!seconds) {
    return Error{std::string(name) + " must be a number of seconds, such as 95.5, not \"" + std::string(text) + "\"."};
  }
  if (*seconds < 0) return Error{std::string(name) + " must not be negative."};
  return std::optional<double>(*seconds == 0 ? 0.0 : *seconds);  // no "-0"
}

double ListingMs(const NoteTable& table, double seconds) { return std::round(seconds * ListingMsPerSecond(table)); }

// Rounded down so that the length shown can be typed as To: 3.27 s reads 3.2, while 3.3 would be
// refused.
std::string SecondsText(double seconds) { return PlainDecimal(std::floor(seconds * 10) / 10); }

}  // namespace

double ListingMsPerSecond(const NoteTable& table) { return 1000 * ReferenceTempo(table) / 120; }

Result<Section> ReadSection(std::string_view from, std::string_view to) {
  const Result<std::optional<double>> start = Bound("From", from);
  if (!start) return start.error();
  const Result<std::optional<double>> end = Bound("To", to);
  if (!end) return end.error();
  Section section{start->value_or(0), *end};
  if (section.toSeconds && !(*section.toSeconds > section.fromSeconds)) {
    return Error{"To must be later than From."};
  }
  return section;
}

double SongSeconds(const NoteTable& table) {
  double end = 0;
  // Looks at every note, since a long early note can end after the one that starts last.
  for (const NoteRow& row : table.rows) {
    if (row.isNote()) end = std::max(end, row.end);
  }
  const double perSecond = table.empty() ? 0 : ListingMsPerSecond(table);
  return perSecond > 0 ? end / perSecond : 0;
}

double SectionStartMs(const NoteTable& table, const Section& section) {
  return table.empty() ? 0 : ListingMs(table, section.fromSeconds);
}

std::optional<Error> CheckSection(const NoteTable& table, const Section& section) {
  if (section.whole()) return std::nullopt;
  const double song = SongSeconds(table);
  const std::string end = " lies past the end of the song (" + SecondsText(song) + " s).";
  // From exactly at the end would leave no note, so it is refused, while To may equal the end.
  if (section.fromSeconds > 0 && !(section.fromSeconds < song)) return Error{"From" + end};
  if (section.toSeconds && *section.toSeconds > song) return Error{"To" + end};
  return std::nullopt;
}

void CutSection(NoteTable& table, const Section& section) {
  if (table.empty() || section.whole()) return;
  const double from = ListingMs(table, section.fromSeconds);
  const std::optional<double> to =
      section.toSeconds ? std::optional<double>(ListingMs(table, *section.toSeconds)) : std::nullopt;
  // Returns true for a row to leave out, and otherwise moves it in place. With From at 500 and To
  // at 1250, a note from 600 to 1600 becomes 100 to 750, length 650.
  const auto cut = [&](NoteRow& row) {
    if (to && row.start >= *to) return true;
    if (row.isTempo()) {
      row.start = std::max(row.start - from, 0.0);
      return false;
    }
    if (row.end <= from) return true;
    const double end = (to ? std::min(row.end, *to) : row.end) - from;
    row.start = std::max(row.start - from, 0.0);
    row.end = end;
    // Has to follow the move of start, so that both times count from From.
    row.length = end - row.start;
    return false;
  };
  size_t kept = 0;
  for (size_t i = 0; i < table.rows.size(); ++i) {
    NoteRow& row = table.rows[i];
    const bool openingTempo = i == 0 && row.isTempo();
    // Packs the kept rows forward in one pass; kept is never ahead of i, so no unread row is
    // overwritten.
    if (openingTempo || !cut(row)) table.rows[kept++] = row;
  }
  table.rows.resize(kept);
  // Notes cut at From all start at 0 now: the order of equal starts is the
  // note table's (shorter first).
  SortNoteTable(table);
}

}  // namespace tonkari
