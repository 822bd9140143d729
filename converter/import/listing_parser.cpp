// The event listing: track numbers of its lines (SeekTracks) and the event
// records of the chosen tracks (ChangeDataFormat).

#include <unordered_set>
#include <vector>

#include "app/form1.h"
#include "core/large_allocator.h"
#include "core/numbers.h"
#include "import/listing_fields.h"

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

bool EventRecord(std::string_view line, std::string& record) {
  record.clear();
  const bool tempo = line.starts_with("Tempo");
  if (!tempo && !line.starts_with("Note")) return false;
  if (tempo) {
    const size_t bpm = InStr(line, "bpm");
    if (bpm <= 6) return false;  // no place for the tempo before "bpm"
    record += "T\tP";
    record += PlainDecimalText(LeadingNumber(Token(7, line)));
    record += "\tB";
    record += PlainDecimalText(LeadingNumber(Mid(line, bpm - 6, 3)));
    return true;
  }
  const size_t vel = InStr(line, "Vel");
  if (vel <= 4) return false;  // no place for the note name before "Vel"
  record += "N\tP";
  record += PlainDecimalText(LeadingNumber(Token(6, line)));
  record += "\tU";
  record += PlainDecimalText(LeadingNumber(Mid(line, InStr(line, "C") + 2, 6)));
  record += "\tA_";
  TranscribeNoteName(Mid(line, vel - 4, 3), record);
  return true;
}

std::string_view RecordField(std::string_view record, char tag) {
  return Token(InStr(record, std::string_view(&tag, 1)) + 1, record);
}

std::string Form1::ExtractData(int16_t debut, std::string_view text_) {
  if (debut < 1) return {};
  return std::string(Token(static_cast<size_t>(debut), text_));
}

void Form1::SeekTracks() {
  if (list1.empty()) return;
  beginProgress("Seek number of tracks available...", 0, list1.count(), 0);
  // Beside the ordered Combo1, a set of the texts already listed.
  std::unordered_set<std::string> listed(Combo1.items().begin(), Combo1.items().end());
  // Lines of one track come in long runs: a field like the last one's is
  // already listed.
  std::string_view lastField;
  for (int r = 1; r <= list1.count(); ++r) {
    const std::string_view line = list1.cell(r, 1);
    const std::string_view field = TrackField(line);
    if (r == 1 || field != lastField) {
      std::string track = PlainDecimal(LeadingNumber(field));
      if (listed.insert(track).second) Combo1.add(std::move(track));
      lastField = field;
    }
    stepProgress(r);
  }
  endProgress();
}

void Form1::ChangeDataFormat() {
  lblprogress.caption = "Change of the format of processing data...";
  progressBar.min = 0;
  progressBar.value = 0;
  progressBar.max = Combo1.count();
  ClearTrackList();
  // Track number of every line, read once for all chosen tracks.
  std::vector<double, LargeAllocator<double>> trackOfRow(static_cast<size_t>(list1.count()));
  for (int r = 1; r <= list1.count(); ++r) trackOfRow[static_cast<size_t>(r - 1)] = TrackOfLine(list1.cell(r, 1));
  std::string record;  // reused for every line
  for (int k = 0; k < Combo1.count(); ++k) {
    const double track = LeadingNumber(Combo1.at(k));
    for (int r = 1; r <= list1.count(); ++r) {
      if (trackOfRow[static_cast<size_t>(r - 1)] != track) continue;
      if (EventRecord(list1.cell(r, 1), record)) list2.append(record);
    }
    stepProgress(k);
  }
  endProgress();
}

}  // namespace tonkari
