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

// What a first pass over a track's events finds: which channels play notes
// and how many events each channel (and the meta events, as channel 16)
// holds. The listing shows a track's events only when it has notes, so
// the second pass keeps no more than that.
struct TrackSurvey {
  std::uint16_t note_channels = 0;  // bit c: channel c has a note
  std::uint64_t notes = 0;
  std::uint64_t infos[17] = {};     // info events by channel, meta events last
};

// Which events the second pass keeps (tempo events are always kept): every
// event of a track with notes when tracks are chunks; when the channels of
// one chunk are the tracks, the events of the channels with notes and the
// meta events, if any channel has notes.
struct TrackKeep {
  std::uint16_t channels = 0;  // bit c: keep the events of channel c
  bool meta = false;

  static TrackKeep ForChunk(const TrackSurvey& survey);
  static TrackKeep ForChannels(const TrackSurvey& survey);
  bool Keeps(int channel) const { return channel < 0 ? meta : (channels >> channel) & 1; }
};

// The first pass over one MTrk chunk (`in` spans its data): counts, and
// false with `error` set for bytes that cannot be MIDI, as ReadTrack would.
// Warns of nothing: the second pass does.
bool SurveyTrack(ByteCursor in, int track, TrackSurvey* survey, Diagnostic* error);

// Reads the events of one MTrk chunk (`in` spans its data) into `out`,
// keeping the notes and the info events that `keep` names. `track` is the
// 1-based chunk number used in diagnostics. Data that ends inside an event,
// or a missing End of Track, is repaired with a warning: notes still
// sounding end at the last event read. Bytes that cannot be MIDI give false
// with `error` set.
bool ReadTrack(ByteCursor in, int track, const TrackSurvey& survey, const TrackKeep& keep,
               NotePairing& pairing, TrackData* out, Warnings* warnings, Diagnostic* error);

}  // namespace midinote
