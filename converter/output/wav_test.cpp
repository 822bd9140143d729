#include "output/wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace tonkari {
namespace {

// A little-endian number of `size` bytes at `at`.
uint32_t Field(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

// A channel of a4 for `ms`, then a pause as long.
Audio A4(double ms) {
  ChannelRuns channel;
  channel.runs = {{0, ms, 69}};
  channel.end = 2 * ms;
  return *RenderChannel(channel);
}

TEST(EmitWav, RiffHeaderThenLittleEndianSamples) {
  const std::string wav = EmitWav(A4(1));  // 44 samples of a4, then 44 of silence
  ASSERT_EQ(wav.size(), 44u + 176u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(Field(wav, 4, 4), 36u + 176u);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Field(wav, 16, 4), 16u);      // fmt chunk size
  EXPECT_EQ(Field(wav, 20, 2), 1u);       // PCM
  EXPECT_EQ(Field(wav, 22, 2), 1u);       // mono
  EXPECT_EQ(Field(wav, 24, 4), 44100u);   // samples per second
  EXPECT_EQ(Field(wav, 28, 4), 88200u);   // bytes per second
  EXPECT_EQ(Field(wav, 32, 2), 2u);       // bytes per frame
  EXPECT_EQ(Field(wav, 34, 2), 16u);      // bits per sample
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(Field(wav, 40, 4), 176u);
  // 16000 is 3E80 and -16000 C180: the low byte first. The wave falls after
  // its first half period (50.1 samples), past the end of a4's 44 samples.
  EXPECT_EQ(wav.substr(44, 4), "\x80\x3E\x80\x3E");
  EXPECT_EQ(wav.substr(44 + 86, 4), std::string("\x80\x3E\x00\x00", 4));
  EXPECT_EQ(wav.substr(44 + 174), std::string(2, '\0'));
  EXPECT_EQ(EmitWav(A4(0)).size(), 44u);
}

TEST(EmitWav, EverySampleOfALongAudio) {
  // More samples than one block holds, and not a whole number of blocks.
  const Audio audio = A4(1234.5);
  const std::vector<int16_t> samples = AllSamples(audio);
  const std::string wav = EmitWav(audio);
  ASSERT_EQ(wav.size(), 44u + 2 * samples.size());
  EXPECT_EQ(Field(wav, 40, 4), 2 * samples.size());
  EXPECT_NE(std::count(samples.begin(), samples.end(), -kAudioPeak), 0);
  for (size_t i = 0; i < samples.size(); ++i) {
    ASSERT_EQ(static_cast<int16_t>(Field(wav, 44 + 2 * i, 2)), samples[i]) << i;
  }
}

}  // namespace
}  // namespace tonkari
