// Where the fields of an event line and of an event record are taken from.
#include "engine/listing_fields.h"

#include "core/numbers.h"

namespace tonkari {

std::string_view Mid(std::string_view text, size_t start, size_t length) {
  if (start > text.size()) return {};
  return text.substr(start - 1, length);
}

size_t InStr(std::string_view text, std::string_view what) {
  const size_t at = text.find(what);
  return at == std::string_view::npos ? 0 : at + 1;
}

std::string_view TrackField(std::string_view line) {
  const size_t ms = InStr(line, "ms");
  return Mid(line, ms == 0 ? 4 : ms + 4, 2);
}

double TrackOfLine(std::string_view line) { return LeadingNumber(TrackField(line)); }

void TranscribeNoteName(std::string_view name, std::string& out) {
  for (const char c : name) {
    if (c == '\t') continue;
    if (c == '#') out += 'd';
    else if (static_cast<unsigned char>(c) >= 97) out += c;
    else {
      out += "\to";
      out += c;
    }
  }
}

std::string_view Token(size_t start, std::string_view text) {
  size_t i = start;
  while (i <= text.size() && text[i - 1] != '\t' && text[i - 1] != ' ') ++i;
  return Mid(text, start, i - start);
}

std::string_view NoteNameWindow(std::string_view line) {
  if (!line.starts_with("Note")) return {};
  const size_t vel = InStr(line, "Vel");
  if (vel <= 4) return {};  // no place for the name before "Vel"
  return Mid(line, vel - 4, 3);
}

namespace {

// A number field read as its 15-digit cell text reads back.
double CellNumber(std::string_view text) { return RoundTo15Digits(LeadingNumber(text)); }

// The token after the first `tag` of `text`; nothing when `text` has none.
std::string_view TokenAfter(std::string_view text, char tag) {
  const size_t at = text.find(tag);
  return at == std::string_view::npos ? std::string_view() : Token(at + 2, text);
}

}  // namespace

bool ReadEvent(std::string_view line, std::string& scratch, EventFields& fields) {
  fields = {};
  if (line.starts_with("Tempo")) {
    const size_t bpm = InStr(line, "bpm");
    if (bpm <= 6) return false;  // no place for the tempo before "bpm"
    fields.tempo = true;
    fields.start = CellNumber(Token(7, line));
    fields.octave = CellNumber(Mid(line, bpm - 6, 3));
    return true;
  }
  const std::string_view name = NoteNameWindow(line);
  if (name.empty()) return false;  // not a note line, or no place for its name
  fields.start = CellNumber(Token(6, line));
  scratch.assign(1, '_');
  TranscribeNoteName(name, scratch);
  if (scratch.find('T') != std::string::npos) {
    fields.tempo = true;
    fields.octave = CellNumber(TokenAfter(scratch, 'B'));
    return true;
  }
  fields.length = CellNumber(Mid(line, InStr(line, "C") + 2, 6));
  fields.action = Token(1, scratch);
  fields.octave = CellNumber(TokenAfter(scratch, 'o'));
  return true;
}

}  // namespace tonkari
