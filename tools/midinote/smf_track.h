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
ReadStatus ReadAnyVariableLength(ByteCursor& in, std::uint32_t* value, Diagnostic* error);

// The same, inline for the numbers of one byte that most delta times are.
inline ReadStatus ReadVariableLength(ByteCursor& in, std::uint32_t* value, Diagnostic* error) {
  if (in.pos < in.end && in.file[in.pos] < 0x80) {
    *value = in.file[in.pos++];
    return ReadStatus::kOk;
  }
  return ReadAnyVariableLength(in, value, error);
}

// Pairs note-ons with note-offs per (channel, key), first in first out, so
// that overlapping notes of the same key end in the order they started.
class NotePairing {
 public:
  // Forgets every sounding note.
  void Reset();
  void Start(int channel, int key, std::uint32_t item) {
    const int index = channel * 128 + key;
    Queue& queue = queues_[index];
    if (!queue.in_used) {
      queue.in_used = true;
      used_.push_back(index);
    }
    queue.items.push_back(item);
  }
  // Takes the oldest sounding note of (channel, key); false if none sounds.
  bool Stop(int channel, int key, std::uint32_t* item) {
    Queue& queue = queues_[channel * 128 + key];
    if (queue.head == queue.items.size()) return false;
    *item = queue.items[queue.head++];
    if (queue.head == queue.items.size()) {
      // Empty again: rewind so the queue does not grow with the track.
      queue.items.clear();
      queue.head = 0;
    }
    return true;
  }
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

// Which events the second pass keeps (the first one keeps the tempo events):
// every event of a track with notes when tracks are chunks; when the channels of
// one chunk are the tracks, the events of the channels with notes and the
// meta events, if any channel has notes.
struct TrackKeep {
  std::uint16_t channels = 0;  // bit c: keep the events of channel c
  bool meta = false;

  static TrackKeep ForChunk(const TrackSurvey& survey);
  static TrackKeep ForChannels(const TrackSurvey& survey);
  bool Keeps(int channel) const { return channel < 0 ? meta : (channels >> channel) & 1; }
};

// The first pass over one MTrk chunk (`in` spans its data): fills the
// survey and the tempo events of `out`, and warns of the repairs the reading
// makes (data that ends inside an event, a missing End of Track: notes still
// sounding end at the last event read; tempo events that set no tempo).
// Bytes that cannot be MIDI give false with `error` set. `track` is the
// 1-based chunk number used in diagnostics.
bool SurveyTrack(ByteCursor in, int track, TrackData* out, Warnings* warnings, Diagnostic* error);

// The second pass over a chunk that SurveyTrack read (`in` spans its data):
// its notes and the info events that `keep` names, into `out` (reusing its
// storage).
void ReadTrackEvents(ByteCursor in, const TrackSurvey& survey, const TrackKeep& keep, NotePairing& pairing,
                     TrackEvents* out);

}  // namespace midinote
