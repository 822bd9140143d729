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

bool EventRecord(std::string_view line, std::string& record) {
  record.clear();
  if (line.starts_with("Tempo")) {
    const size_t bpm = InStr(line, "bpm");
    if (bpm <= 6) return false;  // no place for the tempo before "bpm"
    record += "T\tP";
    record += PlainDecimalText(LeadingNumber(Token(7, line)));
    record += "\tB";
    record += PlainDecimalText(LeadingNumber(Mid(line, bpm - 6, 3)));
    return true;
  }
  const std::string_view name = NoteNameWindow(line);
  if (name.empty()) return false;  // not a note line, or no place for its name
  record += "N\tP";
  record += PlainDecimalText(LeadingNumber(Token(6, line)));
  record += "\tU";
  record += PlainDecimalText(LeadingNumber(Mid(line, InStr(line, "C") + 2, 6)));
  record += "\tA_";
  TranscribeNoteName(name, record);
  return true;
}

std::string_view RecordField(std::string_view record, char tag) {
  return Token(InStr(record, std::string_view(&tag, 1)) + 1, record);
}

}  // namespace tonkari
