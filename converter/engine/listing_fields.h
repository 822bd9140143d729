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

// The fields of a note or tempo line as the note table takes them, each
// number as its 15-digit decimal text reads back.
struct EventFields {
  // A tempo row: a tempo line, or a note line whose name holds a capital T.
  bool tempo = false;
  double start = 0;         // ms
  double length = 0;        // ms; 0 for a tempo row
  std::string_view action;  // "_" and the name up to its octave; empty for a tempo row
  double octave = 0;        // the octave, or a tempo row's beats per minute
};

// Reads the fields of a note or tempo line; false for any other line and for
// lines without a place for the name ("Vel") or tempo ("bpm"). The action
// lies in `scratch`, which is reused for every line.
//
// A note's name is transcribed ("c#4" -> "_cd" TAB "o4": a "d" for "#", TAB
// and "o" before every character below "a", TABs dropped). The action is
// the transcription up to its first TAB or blank and the octave the token
// after its first "o" (0 without one). A transcription that holds a capital
// T makes a tempo row whose tempo is the token after its first "B" (0
// without one).
bool ReadEvent(std::string_view line, std::string& scratch, EventFields& fields);

}  // namespace tonkari
