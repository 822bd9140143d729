#include "output/wav.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tonkari {
namespace {

constexpr uint32_t kBytesPerSample = 2;

// Appends a number as `size` bytes, least significant first.
void Put(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Header(size_t samples) {
  const auto data = static_cast<uint32_t>(samples * kBytesPerSample);
  std::string header;
  header += "RIFF";
  Put(header, 36 + data, 4);  // what follows this field: "WAVE", the fmt chunk, the data chunk
  header += "WAVEfmt ";
  Put(header, 16, 4);  // fmt chunk size
  Put(header, 1, 2);   // PCM
  Put(header, 1, 2);   // mono
  Put(header, Audio::kSampleRate, 4);
  Put(header, Audio::kSampleRate * kBytesPerSample, 4);  // bytes per second
  Put(header, kBytesPerSample, 2);                       // bytes per frame
  Put(header, 8 * kBytesPerSample, 2);                   // bits per sample
  header += "data";
  Put(header, data, 4);
  return header;
}

}  // namespace

void EmitWav(const Audio& audio, BlockWriter& out) {
  out.add(Header(static_cast<size_t>(audio.length())));
  AudioReader reader(audio);
  std::array<int16_t, 8192> samples;  // made and handed on a block at a time
  std::array<char, 2 * samples.size()> bytes;
  while (const size_t count = reader.read(samples)) {
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(bytes.data(), samples.data(), 2 * count);
    } else {
      for (size_t i = 0; i < count; ++i) {
        const auto bits = static_cast<uint16_t>(samples[i]);
        bytes[2 * i] = static_cast<char>(bits & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(bits >> 8);
      }
    }
    out.add({bytes.data(), 2 * count});
  }
}

std::string EmitWav(const Audio& audio) {
  return CollectText([&](BlockWriter& out) { EmitWav(audio, out); });
}

}  // namespace tonkari
