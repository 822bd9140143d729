#pragma once

#include <cstdint>
#include <vector>

#include "byte_cursor.h"
#include "diagnostic.h"
#include "smf.h"

namespace midinote {

// How far a read got.
enum class ReadStatus {
  kOk,
  kCut,    // the data ended inside the item: the region is too short
  kError,  // the bytes cannot be MIDI; the error says why
};

// Reads a variable-length number of at most 4 bytes. On kError, `error`
// holds the reason and offset (chunk and track are left for the caller).
ReadStatus ReadVariableLength(ByteCursor& in, std::uint32_t* value, Diagnostic* error);

// Pairs note-ons with note-offs per (channel, key), first in first out, so
// that overlapping notes of the same key end in the order they started.
class NotePairing {
 public:
  // Forgets every sounding note.
  void Reset();
  void Start(int channel, int key, std::uint32_t item);
  // Takes the oldest sounding note of (channel, key); false if none sounds.
  bool Stop(int channel, int key, std::uint32_t* item);
  // The items of every note still sounding.
  std::vector<std::uint32_t> Sounding() const;

 private:
  struct Queue {
    std::vector<std::uint32_t> items;
    std::size_t head = 0;  // items before head have ended
    bool in_used = false;  // listed in used_
  };
  std::vector<Queue> queues_ = std::vector<Queue>(16 * 128);
  std::vector<int> used_;  // queues touched since Reset, so Reset stays cheap
};

// Reads the events of one MTrk chunk (`in` spans its data) into `out`.
// `track` is the 1-based chunk number used in diagnostics. Data that ends
// inside an event, or a missing End of Track, is repaired with a warning:
// notes still sounding end at the last event read. Bytes that cannot be MIDI
// give false with `error` set.
bool ReadTrack(ByteCursor in, int track, NotePairing& pairing, TrackData* out,
               std::vector<Diagnostic>* warnings, Diagnostic* error);

}  // namespace midinote
