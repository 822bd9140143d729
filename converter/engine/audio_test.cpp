#include "engine/audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/conversion.h"

namespace tonkari {
namespace {

constexpr double kRate = Audio::kSampleRate;

// Equal temperament from a4 = 440 Hz, to five digits.
const std::map<std::string, double> kHz = {
    {"_c4", 261.626}, {"_cd4", 277.183}, {"_d4", 293.665},  {"_dd4", 311.127}, {"_e4", 329.628},
    {"_f4", 349.228}, {"_fd4", 369.994}, {"_g4", 391.995},  {"_gd4", 415.305}, {"_a4", 440.000},
    {"_ad4", 466.164}, {"_b4", 493.883}, {"_c5", 523.251},
};

// Where the samples change sign, from `first` up to `last`.
std::vector<size_t> Crossings(const std::vector<int16_t>& samples, size_t first, size_t last) {
  std::vector<size_t> at;
  for (size_t i = first + 1; i < last; ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) at.push_back(i);
  }
  return at;
}

// The fundamental of a square wave from its zero crossings, two a period.
double MeasuredHz(const std::vector<int16_t>& samples, size_t first, size_t last) {
  const std::vector<size_t> at = Crossings(samples, first, last);
  if (at.size() < 3) return 0;
  return (static_cast<double>(at.size()) - 1) / 2 / (static_cast<double>(at.back() - at.front()) / kRate);
}

// The sample where a step starts, counted from the channel's start.
size_t StepSample(int64_t steps, double stepMs) { return static_cast<size_t>(std::llround(steps * stepMs * 44.1)); }

// Renders a channel and checks what each pair sounds: its fundamental within
// 1 %, silence for a pause, and the whole length to one sample.
void ExpectChannelSound(const Channel& channel, double stepMs, const std::string& what) {
  const Result<Audio> audio = RenderChannel(RunsOfChannel(channel, stepMs));
  ASSERT_TRUE(audio) << what << ": " << audio.error().message;
  const std::vector<int16_t> samples = AllSamples(*audio);
  int64_t steps = 0;
  for (const ChannelPair& pair : channel.pairs) {
    const size_t first = StepSample(steps, stepMs);
    steps += pair.duration;
    const size_t last = StepSample(steps, stepMs);
    ASSERT_LE(last, samples.size()) << what;
    const std::string name(channel.note(pair));
    if (name == "pause") {
      EXPECT_TRUE(std::all_of(samples.begin() + first, samples.begin() + last, [](int16_t s) { return s == 0; }))
          << what << ": a pause at step " << steps;
      continue;
    }
    const auto hz = kHz.find(name);
    ASSERT_NE(hz, kHz.end()) << what << ": no frequency for " << name;
    EXPECT_NEAR(MeasuredHz(samples, first, last), hz->second, hz->second / 100) << what << ": " << name;
    const auto loudest = std::max_element(samples.begin() + first, samples.begin() + last,
                                          [](int16_t a, int16_t b) { return std::abs(a) < std::abs(b); });
    EXPECT_EQ(std::abs(*loudest), kAudioPeak) << what << ": " << name;
  }
  EXPECT_NEAR(static_cast<double>(samples.size()), steps * stepMs * 44.1, 1) << what;
}

Channel MakeChannel(const std::vector<std::pair<const char*, int>>& pairs) {
  Channel channel;
  for (const auto& [name, steps] : pairs) channel.add(name, steps);
  return channel;
}

TEST(RenderChannel, AScale) {
  Channel scale;
  for (const char* name : {"_c4", "_d4", "_e4", "_f4", "_g4", "_a4", "_b4", "_c5"}) scale.add(name, 100);
  ExpectChannelSound(scale, 3, "a scale at 120");     // 300 ms a note
  ExpectChannelSound(scale, 360.0 / 7, "at 7");       // a step of 51.43 ms: boundaries between samples
  ExpectChannelSound(scale, 360.0 / 1000, "at 1000"); // 36 ms a note
}

TEST(RenderChannel, AChordInEveryMode) {
  // c4, e4 and g4 for 1800 ms at 120 beats per minute, division 300: a
  // Tonkari tempo of 1, 360 ms a step; the chord sounds for four steps.
  Listing listing;
  for (const char* line : {"Tempo\t0ms\tT01\t120.0 bpm", "Note\t0ms\tT01\tC 1800ms\tc4\tVel 90",
                           "Note\t0ms\tT01\tC 1800ms\te4\tVel 90", "Note\t0ms\tT01\tC 1800ms\tg4\tVel 90"}) {
    listing.append(line);
  }
  for (PolyMode mode : {PolyMode::kAlternation, PolyMode::kAverageFrequency, PolyMode::kFirstNote, PolyMode::kLastNote}) {
    const std::string what = "mode " + std::to_string(static_cast<int>(mode));
    const Result<Conversion> conversion = Convert(listing, {{"1"}, 300, 0, mode});
    ASSERT_TRUE(conversion) << what;
    ASSERT_EQ(conversion->tonkariTempo, 1);
    ASSERT_GE(conversion->channel.size(), 2u) << what;
    ExpectChannelSound(conversion->channel, 360, what);
  }
}

// A listing at 120 beats per minute of these note lines.
Listing ListingOf(std::initializer_list<const char*> notes) {
  Listing listing;
  listing.append("Tempo\t0ms\tT01\t120.0 bpm");
  for (const char* note : notes) listing.append(note);
  return listing;
}

TEST(RenderChannel, AnArpeggioOfAHeldTriadSwitchesPitchEveryArpeggioTime) {
  // c4, e4 and g4 for 2 s; division 3.0 gives 3 ms a step, so 20 ms are 7
  // steps (21 ms: the arpeggio time within one step).
  const Listing listing = ListingOf({"Note\t0ms\tT01\tC 2000ms\tc4\tVel 90", "Note\t0ms\tT01\tC 2000ms\te4\tVel 90",
                                     "Note\t0ms\tT01\tC 2000ms\tg4\tVel 90"});
  ConversionSettings settings{{"1"}, 3.0, 0, PolyMode::kArpeggio};
  settings.arpeggioMs = 20;
  const Result<Conversion> conversion = Convert(listing, settings);
  ASSERT_TRUE(conversion) << conversion.error().message;
  const double turnMs = 7 * conversion->stepMs;
  ASSERT_NEAR(turnMs, settings.arpeggioMs, conversion->stepMs);
  const Result<Roll> roll = MakeRoll(*conversion);
  ASSERT_TRUE(roll);
  const Result<Audio> audio = RenderChannel(roll->channel);
  ASSERT_TRUE(audio);
  const std::vector<int16_t> samples = AllSamples(*audio);
  // Every turn, measured inside it (4 ms from its ends), sounds the next note
  // from the highest down: a drift of the switches would show within a few turns.
  const char* const turns[] = {"_g4", "_e4", "_c4"};
  const size_t count = static_cast<size_t>(1990 / turnMs);
  ASSERT_GT(count, 90u);
  for (size_t k = 0; k < count; ++k) {
    const size_t first = static_cast<size_t>((k * turnMs + 4) * 44.1), last = static_cast<size_t>(((k + 1) * turnMs - 4) * 44.1);
    ASSERT_LE(last, samples.size());
    const double hz = kHz.at(turns[k % 3]);
    EXPECT_NEAR(MeasuredHz(samples, first, last), hz, hz * 0.03) << "turn " << k << ", " << turns[k % 3];
  }
}

// How many times sound starts after silence (or at the start).
int Attacks(const std::vector<int16_t>& samples) {
  int attacks = 0;
  bool silent = true;
  for (int16_t sample : samples) {
    if (silent && sample != 0) ++attacks;
    silent = sample == 0;
  }
  return attacks;
}

TEST(RenderChannel, SeparatedRepeatsAreHeardAsAttacks) {
  // Four notes of c4 of 600 ms without a gap (quarter notes at 100 beats
  // per minute, whole steps of 3 ms), in the Highest note mode (notes play
  // whole): merged they are one long tone; separated, four, with about 15 ms
  // of silence (5 steps) before each repeat.
  const Listing listing = ListingOf({"Note\t0ms\tT01\tC 600ms\tc4\tVel 90", "Note\t600ms\tT01\tC 600ms\tc4\tVel 90",
                                     "Note\t1200ms\tT01\tC 600ms\tc4\tVel 90", "Note\t1800ms\tT01\tC 600ms\tc4\tVel 90"});
  for (const bool separate : {false, true}) {
    ConversionSettings settings{{"1"}, 3.0, 0, PolyMode::kHighestNote};
    settings.separateRepeats = separate;
    const Result<Conversion> conversion = Convert(listing, settings);
    ASSERT_TRUE(conversion) << conversion.error().message;
    EXPECT_EQ(conversion->repeats, 3) << separate;
    const Result<Roll> roll = MakeRoll(*conversion);
    ASSERT_TRUE(roll);
    const Result<Audio> audio = RenderChannel(roll->channel);
    ASSERT_TRUE(audio);
    const std::vector<int16_t> samples = AllSamples(*audio);
    EXPECT_EQ(Attacks(samples), separate ? 4 : 1) << separate;
    if (!separate) continue;
    // Each silence lasts the 5 steps before a repeat: 15 ms.
    size_t silent = 0;
    for (size_t i = 0; i < samples.size(); ++i) silent += samples[i] == 0 && i < samples.size() - 1;
    EXPECT_NEAR(static_cast<double>(silent), 3 * 15 * 44.1, 3 * 2) << "three silences of 15 ms";
  }
}

TEST(RenderChannel, ALongPauseIsSilentAndKeepsItsTime) {
  ExpectChannelSound(MakeChannel({{"_a4", 100}, {"pause", 255}, {"pause", 255}, {"pause", 200}, {"_a4", 100}}), 3,
                     "a long pause");
  ExpectChannelSound(MakeChannel({{"pause", 255}, {"pause", 255}}), 3, "only a pause");
}

TEST(RenderChannel, ThePhaseRunsOnOverThePairsOfARun) {
  // 510 steps of 3 ms in two pairs: every half period of a4 is 50 or 51
  // samples (44100 / 880 = 50.1), also across the pairs; the wave starts high.
  const Result<Audio> audio = RenderChannel(RunsOfChannel(MakeChannel({{"_a4", 255}, {"_a4", 255}}), 3));
  ASSERT_TRUE(audio);
  const std::vector<int16_t> samples = AllSamples(*audio);
  ASSERT_EQ(samples.size(), 67473u);  // 1530 ms
  EXPECT_EQ(samples.front(), kAudioPeak);
  const std::vector<size_t> at = Crossings(samples, 0, samples.size());
  ASSERT_GT(at.size(), 1300u);
  for (size_t i = 1; i < at.size(); ++i) {
    const size_t half = at[i] - at[i - 1];
    ASSERT_TRUE(half == 50 || half == 51) << "half period " << half << " at sample " << at[i];
  }
}

TEST(RenderChannel, NoPitchOrTooHighIsSilent) {
  // "_c4.5" has no pitch, and _f10 lies above half the sample rate.
  const Result<Audio> audio = RenderChannel(RunsOfChannel(MakeChannel({{"_c4.5", 10}, {"_f10", 10}}), 3));
  ASSERT_TRUE(audio);
  const std::vector<int16_t> samples = AllSamples(*audio);
  EXPECT_EQ(samples.size(), 2646u);
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; }));
}

TEST(RenderOriginal, MixedWithoutClipping) {
  // A lone a4, then a chord of three, then a note above half the sample rate
  // (silent, and not counted among the notes sounding), and a note that
  // starts before the channel (cut).
  const std::vector<RollNote> notes = {
      {-100, 100, 69, 0, true}, {0, 500, 69, 0, true}, {1000, 1500, 60, 0, true}, {1000, 1500, 64, 1, true},
      {1000, 1500, 67, 1, false}, {1000, 2000, 140, 0, true}};
  const Result<Audio> audio = RenderOriginal(notes);
  ASSERT_TRUE(audio);
  const std::vector<int16_t> samples = AllSamples(*audio);
  ASSERT_EQ(samples.size(), 88200u);  // up to the last note's end
  const int each = kAudioPeak / 3;
  // The cut note and the lone a4 sound together from 0 to 100 ms.
  EXPECT_EQ(samples[0], 2 * each);
  EXPECT_NEAR(MeasuredHz(samples, 4410, 22050), 440, 4.4);
  EXPECT_EQ(*std::max_element(samples.begin() + 4410, samples.begin() + 22050), each);
  // The chord starts high together, and the mix never goes beyond the peak.
  EXPECT_EQ(samples[44100], 3 * each);
  EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](int16_t s) { return std::abs(s) <= kAudioPeak; }));
  EXPECT_TRUE(std::all_of(samples.begin() + 66150, samples.end(), [](int16_t s) { return s == 0; }));
  EXPECT_TRUE(std::all_of(samples.begin() + 22050, samples.begin() + 44100, [](int16_t s) { return s == 0; }));
}

TEST(RenderAudio, TwelveHoursAtMost) {
  ChannelRuns channel;
  channel.end = 12 * 3600 * 1000 + 1;
  const Result<Audio> channelAudio = RenderChannel(channel);
  ASSERT_FALSE(channelAudio);
  EXPECT_EQ(channelAudio.error().message, "The audio would last 43201 seconds, more than the 43200 an audio preview may last.");
  const Result<Audio> original = RenderOriginal({{0, 1e8, 60, 0, true}});
  ASSERT_FALSE(original);
  EXPECT_EQ(original.error().message, "The audio would last 100000 seconds, more than the 43200 an audio preview may last.");
  EXPECT_TRUE(RenderOriginal({}));
}

TEST(AudioReader, BlocksAndSeeksGiveTheSameSamples) {
  const Result<Audio> channel = RenderChannel(RunsOfChannel(MakeChannel({{"_c4", 100}, {"pause", 7}, {"_e4", 93}}), 3));
  const Result<Audio> original = RenderOriginal(
      {{0, 400, 60, 0, true}, {100, 700, 64, 0, true}, {150, 160, 67, 0, true}, {300, 900, 71, 0, true}});
  for (const Audio* audio : {&*channel, &*original}) {
    const std::vector<int16_t> whole = AllSamples(*audio);
    ASSERT_EQ(whole.size(), static_cast<size_t>(audio->length()));
    AudioReader reader(*audio);
    std::vector<int16_t> blocks;
    std::vector<int16_t> block(997);
    while (const size_t count = reader.read(block)) blocks.insert(blocks.end(), block.begin(), block.begin() + count);
    EXPECT_EQ(blocks, whole);
    EXPECT_EQ(reader.read(block), 0u);
    // Seeking into the middle of notes, back, and past the end.
    for (int64_t at : {int64_t{13001}, int64_t{6615}, int64_t{4410}, int64_t{0}, int64_t{1} << 40}) {
      reader.seek(at);
      const size_t count = reader.read(block);
      const auto first = std::min<int64_t>(at, audio->length());
      ASSERT_EQ(count, std::min<size_t>(block.size(), whole.size() - static_cast<size_t>(first))) << at;
      EXPECT_TRUE(std::equal(block.begin(), block.begin() + count, whole.begin() + first)) << at;
    }
  }
}

}  // namespace
}  // namespace tonkari
