/*
 * Builds MIDI files byte by byte, so that a test controls each length, count and event. Track
 * gathers events in call order and wraps them in an MTrk chunk, and Smf puts a matching header
 * before such chunks. Nothing is checked: a caller can declare a false length or leave out End to
 * make a damaged file.
 */
#pragma once

// A tiny Standard MIDI File writer for building test inputs.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace midinote::test {

using Bytes = std::vector<std::uint8_t>;

inline void Append(Bytes& to, const Bytes& bytes) { to.insert(to.end(), bytes.begin(), bytes.end()); }

// Seven bits per byte, high bit set on all but the last: 200 gives 0x81 0x48, and 0 gives one zero
// byte. Values up to 0x0fffffff keep to the four bytes MIDI allows.
inline Bytes VarLen(std::uint32_t value) {
  Bytes bytes{static_cast<std::uint8_t>(value & 0x7f)};
  while (value >>= 7) bytes.insert(bytes.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7f)));
  return bytes;
}

// Size is 1 to 4; higher bytes that do not fit are dropped.
inline Bytes BigEndian(std::uint32_t value, int size) {
  Bytes bytes;
  for (int shift = 8 * (size - 1); shift >= 0; shift -= 8) {
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  return bytes;
}

// A chunk: type, length (the data's own unless given) and data.
inline Bytes Chunk(const std::string& type, const Bytes& data, std::int64_t length = -1) {
  // The type is written without padding, so it must have four characters.
  Bytes bytes(type.begin(), type.end());
  Append(bytes, BigEndian(length < 0 ? static_cast<std::uint32_t>(data.size())
                                     : static_cast<std::uint32_t>(length),
                          4));
  Append(bytes, data);
  return bytes;
}

inline Bytes Header(int format, int track_count, std::uint16_t division) {
  Bytes data = BigEndian(format, 2);
  Append(data, BigEndian(track_count, 2));
  Append(data, BigEndian(division, 2));
  return Chunk("MThd", data);
}

// The events of one track, each a delta time followed by raw bytes.
class Track {
 public:
  Track& Raw(std::uint32_t delta_ticks, std::initializer_list<std::uint8_t> event) {
    Append(data_, VarLen(delta_ticks));
    return Put(event);
  }
  // Bytes as they are, with no delta time in front.
  Track& Put(std::initializer_list<std::uint8_t> bytes) {
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Track& On(std::uint32_t delta_ticks, int channel, int key, int velocity = 100) {
    return Raw(delta_ticks, {Byte(0x90 | channel), Byte(key), Byte(velocity)});
  }
  // The channel must be 0-15: 0x80 | 16 would be 0x90, a note-on.
  Track& Off(std::uint32_t delta_ticks, int channel, int key) {
    return Raw(delta_ticks, {Byte(0x80 | channel), Byte(key), 64});
  }
  Track& Tempo(std::uint32_t delta_ticks, std::uint32_t us_per_quarter) {
    // Three bytes, high one first: 500000 is 0x07a120, so 07 a1 20.
    return Raw(delta_ticks, {0xff, 0x51, 0x03, Byte(us_per_quarter >> 16),
                             Byte(us_per_quarter >> 8), Byte(us_per_quarter)});
  }
  Track& Meta(std::uint32_t delta_ticks, int type, const std::string& text) {
    Raw(delta_ticks, {0xff, Byte(type)});
    Append(data_, VarLen(static_cast<std::uint32_t>(text.size())));
    data_.insert(data_.end(), text.begin(), text.end());
    return *this;
  }
  Track& End(std::uint32_t delta_ticks = 0) { return Raw(delta_ticks, {0xff, 0x2f, 0x00}); }

  const Bytes& data() const { return data_; }
  // The qualifier is needed because inside the class Chunk names this method.
  Bytes Chunk() const { return test::Chunk("MTrk", data_); }

 private:
  // Braced lists of bytes reject narrowing from int, hence the explicit cast.
  static std::uint8_t Byte(std::uint32_t value) { return static_cast<std::uint8_t>(value); }
  Bytes data_;
};

// A whole file: header announcing the tracks given, then their chunks.
inline Bytes Smf(int format, std::uint16_t division, const std::vector<Track>& tracks) {
  Bytes bytes = Header(format, static_cast<int>(tracks.size()), division);
  for (const Track& track : tracks) Append(bytes, track.Chunk());
  return bytes;
}

}  // namespace midinote::test
