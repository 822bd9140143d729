#pragma once
// Where the fields of an event line and of an event record are taken from.

#include <string>
#include <string_view>

namespace tonkari {

// Up to `length` characters of `text` from position `start` (from 1); empty
// when `start` lies beyond the end. `start` must be at least 1.
std::string_view Mid(std::string_view text, size_t start, size_t length);

// 1-based position of the first `what` in `text`, 0 when absent.
size_t InStr(std::string_view text, std::string_view what);

// Characters of `text` from `start` (from 1) up to the first TAB or space.
std::string_view Token(size_t start, std::string_view text);

// Track field of an event line: the 2 characters that begin 4 places after
// the first "ms" (characters 4 and 5 without one).
std::string_view TrackField(std::string_view line);
// Track number of an event line: its track field read as a number.
double TrackOfLine(std::string_view line);

// Appends the transcription of a 3-character note name ("c#4" -> "cd\to4").
void TranscribeNoteName(std::string_view name, std::string& out);

// The 3 characters of a note line that hold its note name, just before the
// separator before the first "Vel" ("\tc4", "c#4"); empty for any other line
// and for a note line without a place for the name.
std::string_view NoteNameWindow(std::string_view line);

// Writes the event record of a note or tempo line into `record`; false (and
// an empty record) for any other line and for lines without a place for the
// name ("Vel") or tempo ("bpm").
bool EventRecord(std::string_view line, std::string& record);

// Field X of an event record: the token right after the first X (the first
// token when the record has no X).
std::string_view RecordField(std::string_view record, char tag);

}  // namespace tonkari
