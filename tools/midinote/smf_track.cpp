#include "smf_track.h"

#include <cstdio>
#include <string_view>

#include "printable_text.h"

namespace midinote {

namespace {

// Channels 0 to 15 use the slots below it, so `infos` needs 17.
constexpr int kMetaChannel = 16;  // where TrackSurvey counts the meta events

// State carried from event to event within one track. A survey fills
// `survey` and warns; a read fills `out` with what `keep` names.
struct TrackState {
  int track = 0;
  std::uint8_t running_status = 0;  // 0 while none is established
  TrackData* survey = nullptr;      // the first pass:
  Warnings* warnings = nullptr;
  TrackKeep keep;                   // the second pass:
  NotePairing* pairing = nullptr;
  TrackEvents* out = nullptr;
};

std::string Hex(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", byte);
  return text;
}

Diagnostic At(const TrackState& state, std::size_t offset, std::string what) {
  return Diagnostic{std::move(what), "MTrk", state.track, offset};
}

// A warning of `kind` at `offset`; `what` builds its text only when it is
// kept. A read warns of nothing: the survey before it did.
template <class What>
void Warn(TrackState& state, std::string_view kind, std::size_t offset, What what) {
  if (state.warnings) state.warnings->Add(kind, [&] { return At(state, offset, what()); });
}

// Whether the info event of `channel` (-1 for meta events) is to be
// stored; a survey counts it instead.
bool StoresInfo(TrackState& state, int channel) {
  if (state.survey) {
    ++state.survey->survey.infos[channel < 0 ? kMetaChannel : channel];
    return false;
  }
  return state.keep.Keeps(channel);
}

void AddInfo(TrackState& state, ItemKind kind, int channel, std::uint64_t ticks, std::string text,
             std::uint8_t program = 0) {
  TrackItem item;
  item.kind = kind;
  item.channel = static_cast<std::int8_t>(channel);
  item.key = program;
  // Taken before the push below, so it is the index the text is about to get.
  item.text = static_cast<std::uint32_t>(state.out->texts.size());
  item.start_ticks = ticks;
  state.out->texts.push_back(std::move(text));
  state.out->items.push_back(item);
}

// `type` must be 1 to 7, which the caller checks; 3 gives index 1 less, "Track name".
std::string_view TextEventName(std::uint8_t type) {
  static constexpr std::string_view kNames[] = {
      "Text", "Copyright", "Track name", "Instrument", "Lyric", "Marker", "Cue point"};
  return kNames[type - 1];
}

void ReadTempo(TrackState& state, std::uint64_t ticks, const std::uint8_t* data,
               std::uint32_t size, std::size_t offset) {
  if (!state.survey) return;
  if (size != 3) {
    Warn(state, "tempo size", offset, [&] { return "tempo event of " + std::to_string(size) + " bytes ignored"; });
    return;
  }
  std::uint32_t us = (std::uint32_t{data[0]} << 16) | (std::uint32_t{data[1]} << 8) | data[2];
  if (us == 0) {
    Warn(state, "zero tempo", offset, [] { return "tempo of 0 microseconds per quarter note ignored"; });
    return;
  }
  state.survey->tempos.push_back(TempoEvent{ticks, us});
}

// The second byte is a power of two: 6 and 3 give "6/8". From 16 up the power is written out,
// "2^16", which also keeps the shift within an int.
std::string TimeSignatureText(const std::uint8_t* data) {
  std::string denominator =
      data[1] < 16 ? std::to_string(1 << data[1]) : "2^" + std::to_string(data[1]);
  return "Time signature\t" + std::to_string(data[0]) + "/" + denominator;
}

std::string KeySignatureText(const std::uint8_t* data) {
  // The count is signed, negative for flats: 0xFD is -3 and gives "3 flats".
  int accidentals = static_cast<std::int8_t>(data[0]);
  std::string count = std::to_string(accidentals < 0 ? -accidentals : accidentals);
  std::string kind = accidentals < 0 ? " flats" : " sharps";
  return "Key signature\t" + count + kind + (data[1] ? " minor" : " major");
}

// The body of a meta event, after its FF status byte. Sets `end_of_track`.
ReadStatus ReadMetaEvent(ByteCursor& in, TrackState& state, std::uint64_t ticks,
                         bool* end_of_track, Diagnostic* error) {
  // The FF status byte has just been read, so warnings point at it.
  std::size_t offset = in.pos - 1;
  std::uint8_t type = 0;
  if (!in.ReadByte(&type)) return ReadStatus::kCut;
  std::uint32_t size = 0;
  ReadStatus status = ReadVariableLength(in, &size, error);
  if (status != ReadStatus::kOk) return status;
  if (in.Remaining() < size) return ReadStatus::kCut;
  const std::uint8_t* data = in.file + in.pos;
  // Stepping over the whole body before decoding it keeps the cursor on the next event, even for
  // types that are ignored or bodies longer than the fields used.
  in.pos += size;

  if (type == 0x2f) {
    *end_of_track = true;
  } else if (type == 0x51) {
    ReadTempo(state, ticks, data, size, offset);
  } else if (type >= 0x01 && type <= 0x07) {
    // Asked before the text is built, so neither a survey nor an unwanted event pays for the
    // strings.
    if (StoresInfo(state, -1)) {
      AddInfo(state, type == 0x03 ? ItemKind::kTrackName : ItemKind::kInfo, -1, ticks,
              std::string(TextEventName(type)) + "\t" +
                  PrintableText({reinterpret_cast<const char*>(data), size}));
    }
  } else if (type == 0x58 && size >= 4) {
    if (StoresInfo(state, -1)) AddInfo(state, ItemKind::kInfo, -1, ticks, TimeSignatureText(data));
  } else if (type == 0x59 && size >= 2) {
    if (StoresInfo(state, -1)) AddInfo(state, ItemKind::kInfo, -1, ticks, KeySignatureText(data));
  }
  return ReadStatus::kOk;
}

// A sysex event (F0 or F7): its length and data are skipped.
ReadStatus ReadSysexEvent(ByteCursor& in, Diagnostic* error) {
  std::uint32_t size = 0;
  ReadStatus status = ReadVariableLength(in, &size, error);
  if (status != ReadStatus::kOk) return status;
  if (in.Remaining() < size) return ReadStatus::kCut;
  in.pos += size;
  return ReadStatus::kOk;
}

void NoteOn(TrackState& state, int channel, int key, int velocity, std::uint64_t ticks) {
  if (state.survey) {
    state.survey->survey.note_channels |= static_cast<std::uint16_t>(1u << channel);
    ++state.survey->survey.notes;
    return;
  }
  TrackItem item;
  item.kind = ItemKind::kNote;
  item.channel = static_cast<std::int8_t>(channel);
  item.key = static_cast<std::uint8_t>(key);
  item.velocity = static_cast<std::uint8_t>(velocity);
  item.start_ticks = ticks;
  item.end_ticks = ticks;
  state.pairing->Start(channel, key, static_cast<std::uint32_t>(state.out->items.size()));
  state.out->items.push_back(item);
}

void NoteOff(TrackState& state, int channel, int key, std::uint64_t ticks) {
  if (state.survey) return;
  std::uint32_t item = 0;
  // A note off with no sounding note is ignored. Items are only appended during a read, so the
  // stored index stays valid.
  if (state.pairing->Stop(channel, key, &item)) state.out->items[item].end_ticks = ticks;
}

// How many data bytes a channel message of `status` has.
int DataBytes(std::uint8_t status) {
  const int kind = status & 0xf0;
  return kind == 0xc0 || kind == 0xd0 ? 1 : 2;
}

// A channel message of `status` with its data bytes (the second is 0 when
// it has one).
void TakeChannelMessage(TrackState& state, std::uint8_t status, const std::uint8_t* data, std::uint64_t ticks) {
  const int kind = status & 0xf0;
  const int channel = status & 0x0f;
  if (kind == 0x90 && data[1] > 0) {
    NoteOn(state, channel, data[0], data[1], ticks);
  } else if (kind == 0x80 || kind == 0x90) {
    NoteOff(state, channel, data[0], ticks);
  } else if (kind == 0xc0 && StoresInfo(state, channel)) {
    AddInfo(state, ItemKind::kProgramChange, channel, ticks,
            "Program change\tchannel " + std::to_string(channel + 1) + "\tprogram " +
                std::to_string(data[0]),
            data[0]);
  }
}

// A channel message whose status byte is `status` (given or running); reads
// its data bytes.
ReadStatus ReadChannelEvent(ByteCursor& in, TrackState& state, std::uint8_t status,
                            std::uint64_t ticks, Diagnostic* error) {
  std::uint8_t data[2] = {0, 0};
  for (int i = 0; i < DataBytes(status); ++i) {
    if (!in.ReadByte(&data[i])) return ReadStatus::kCut;
    if (data[i] >= 0x80) {
      *error = At(state, in.pos - 1,
                  "status byte " + Hex(data[i]) + " where a data byte of " + Hex(status) +
                      " was expected");
      return ReadStatus::kError;
    }
  }
  TakeChannelMessage(state, status, data, ticks);
  return ReadStatus::kOk;
}

// One event after its delta time, whatever it is. Meta and sysex events
// keep the running status: files that rely on that are common.
ReadStatus ReadAnyEvent(ByteCursor& in, TrackState& state, std::uint64_t ticks, bool* end_of_track,
                        Diagnostic* error) {
  std::uint8_t status = 0;
  if (!in.ReadByte(&status)) return ReadStatus::kCut;
  if (status < 0x80) {
    if (state.running_status == 0) {
      *error = At(state, in.pos - 1, "data byte " + Hex(status) + " with no running status");
      return ReadStatus::kError;
    }
    --in.pos;  // the byte is the first data byte
    status = state.running_status;
  }
  if (status == 0xff) return ReadMetaEvent(in, state, ticks, end_of_track, error);
  if (status == 0xf0 || status == 0xf7) return ReadSysexEvent(in, error);
  if (status > 0xf0) {
    *error = At(state, in.pos - 1, "undefined status byte " + Hex(status));
    return ReadStatus::kError;
  }
  state.running_status = status;
  return ReadChannelEvent(in, state, status, ticks, error);
}

// The same, with the events that most of a song is made of, channel
// messages whose bytes are all there, read inline.
ReadStatus ReadEvent(ByteCursor& in, TrackState& state, std::uint64_t ticks, bool* end_of_track,
                     Diagnostic* error) {
  if (in.Remaining() >= 3) {  // the longest channel message
    const std::uint8_t* bytes = in.file + in.pos;
    const bool running = bytes[0] < 0x80;
    const std::uint8_t status = running ? state.running_status : bytes[0];
    if (status >= 0x80 && status < 0xf0) {  // a running status of 0 is none
      const std::uint8_t* data = bytes + (running ? 0 : 1);
      const int size = DataBytes(status);
      const std::uint8_t second = size == 2 ? data[1] : 0;
      if (((data[0] | second) & 0x80) == 0) {
        in.pos += static_cast<std::size_t>(data - bytes + size);
        state.running_status = status;
        const std::uint8_t message[2] = {data[0], second};
        TakeChannelMessage(state, status, message, ticks);
        return ReadStatus::kOk;
      }
    }
  }
  return ReadAnyEvent(in, state, ticks, end_of_track, error);
}

}  // namespace

ReadStatus ReadAnyVariableLength(ByteCursor& in, std::uint32_t* value, Diagnostic* error) {
  std::size_t offset = in.pos;
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) {
    std::uint8_t byte = 0;
    if (!in.ReadByte(&byte)) return ReadStatus::kCut;
    v = (v << 7) | (byte & 0x7f);
    if (byte < 0x80) {
      *value = v;
      return ReadStatus::kOk;
    }
  }
  error->what = "variable-length number longer than 4 bytes";
  error->offset = offset;
  return ReadStatus::kError;
}

void NotePairing::Reset() {
  // Only the queues touched since the last reset are cleared, not all of them.
  for (int index : used_) queues_[index] = Queue{};
  used_.clear();
}

std::vector<std::uint32_t> NotePairing::Sounding() const {
  std::vector<std::uint32_t> items;
  for (int index : used_) {
    const Queue& queue = queues_[index];
    // Items before `head` have already been stopped: with items 4 and 9 and a head of 1, only 9
    // still sounds.
    items.insert(items.end(), queue.items.begin() + static_cast<std::ptrdiff_t>(queue.head),
                 queue.items.end());
  }
  return items;
}

TrackKeep TrackKeep::ForChunk(const TrackSurvey& survey) {
  // A single note anywhere in the chunk turns on all 16 channels, including those without notes.
  const bool listed = survey.note_channels != 0;
  return TrackKeep{static_cast<std::uint16_t>(listed ? 0xffff : 0), listed};
}

TrackKeep TrackKeep::ForChannels(const TrackSurvey& survey) {
  // Notes on channels 0 and 9 give the mask 0x0201, so infos of the other channels are dropped.
  return TrackKeep{survey.note_channels, survey.note_channels != 0};
}

namespace {

// Reads the events of a track from the cursor to its end: a survey when
// `state.survey` is set, else a read.
bool ReadEvents(ByteCursor in, TrackState& state, Diagnostic* error) {
  std::uint64_t ticks = 0;
  bool end_of_track = false;
  while (!end_of_track) {
    if (in.AtEnd()) {
      Warn(state, "no end of track", in.pos, [] { return "track has no End of Track event"; });
      break;
    }
    std::size_t event_offset = in.pos;
    std::uint32_t delta_ticks = 0;
    ReadStatus status = ReadVariableLength(in, &delta_ticks, error);
    if (status == ReadStatus::kOk) {
      status = ReadEvent(in, state, ticks + delta_ticks, &end_of_track, error);
    }
    if (status == ReadStatus::kError) {
      error->chunk = "MTrk";
      error->track = state.track;
      return false;
    }
    if (status == ReadStatus::kCut) {
      Warn(state, "track cut", event_offset, [] { return "track data ends inside an event; the track stops there"; });
      break;
    }
    ticks += delta_ticks;
  }
  if (state.out) {
    // Notes still sounding when the track ends are closed there.
    for (std::uint32_t item : state.pairing->Sounding()) state.out->items[item].end_ticks = ticks;
  }
  return true;
}

}  // namespace

bool SurveyTrack(ByteCursor in, int track, TrackData* out, Warnings* warnings, Diagnostic* error) {
  out->survey = TrackSurvey{};
  out->tempos.clear();
  TrackState state;
  state.track = track;
  state.survey = out;
  state.warnings = warnings;
  return ReadEvents(in, state, error);
}

void ReadTrackEvents(ByteCursor in, const TrackSurvey& survey, const TrackKeep& keep, NotePairing& pairing,
                     TrackEvents* out) {
  TrackState state;
  state.keep = keep;
  state.pairing = &pairing;
  state.out = out;
  pairing.Reset();
  out->items.clear();
  out->texts.clear();
  std::uint64_t kept = survey.notes;
  for (int channel = -1; channel < 16; ++channel) {
    if (keep.Keeps(channel)) kept += survey.infos[channel < 0 ? kMetaChannel : channel];
  }
  out->items.reserve(static_cast<std::size_t>(kept));
  Diagnostic unused;  // the survey found every byte readable
  ReadEvents(in, state, &unused);
}

}  // namespace midinote
