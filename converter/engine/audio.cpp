#include "engine/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "core/numbers.h"

namespace tonkari {
namespace {

constexpr double kSamplesPerMs = Audio::kSampleRate / 1000.0;
static_assert(kLongestAudioSeconds * Audio::kSampleRate < UINT32_MAX, "a wave's samples fit 32 bits");

// Whether a square wave of this pitch can be sampled: its fundamental lies
// below half the sample rate.
bool Audible(int pitch) { return PitchFrequency(pitch) < Audio::kSampleRate / 2.0; }

// std::ceil of a positive number below 2^63, without a call into the library.
int64_t Ceiling(double value) {
  const auto whole = static_cast<int64_t>(value);
  return whole + (static_cast<double>(whole) < value ? 1 : 0);
}

}  // namespace

// Levels are summed modulo 2^32 and the mix is cut to 16 bits, which gives
// the sum modulo 2^16: the samples wrap as 16-bit sums of the levels would.
void Audio::Wave::addChanges(uint32_t* changes, int64_t begin, int64_t end) const {
  const int64_t at = std::max<int64_t>(begin, first);
  const int64_t stop = std::min<int64_t>(end, last);
  if (at >= stop) return;
  const double half = kSampleRate / (2 * PitchFrequency(pitch));  // samples per half period
  const auto edge = [&](int64_t k) { return static_cast<double>(first) + static_cast<double>(k) * half; };
  // The half period that holds `at`: the last whose edge is not after it.
  auto k = static_cast<int64_t>(std::floor(static_cast<double>(at - first) / half));
  while (k > 0 && edge(k) > static_cast<double>(at)) --k;
  while (edge(k + 1) <= static_cast<double>(at)) ++k;
  auto level = static_cast<uint32_t>(k % 2 == 0 ? amplitude : -amplitude);
  changes[at - begin] += level;
  // Each edge flips the level at the first sample at or after it.
  for (++k;; ++k) {
    const double next = edge(k);
    if (next >= static_cast<double>(stop)) break;
    const int64_t flip = Ceiling(next);
    if (flip >= stop) break;
    changes[flip - begin] -= 2 * level;
    level = 0 - level;
  }
  if (stop < end) changes[stop - begin] -= level;  // the wave ends within the block
}

int Audio::MostSounding() const {
  std::vector<std::pair<int64_t, int>> changes;  // sample, +1 or -1; an end sorts before a start
  changes.reserve(2 * waves_.size());
  for (const Wave& wave : waves_) {
    changes.emplace_back(wave.first, 1);
    changes.emplace_back(wave.last, -1);
  }
  std::sort(changes.begin(), changes.end());
  int sounding = 0, most = 0;
  for (const auto& change : changes) most = std::max(most, sounding += change.second);
  return most;
}

Result<Audio> Audio::Silence(double ms) {
  const double seconds = std::max(ms, 0.0) / 1000;
  if (!(seconds <= kLongestAudioSeconds)) {
    return Error{"The audio would last " + PlainDecimal(std::ceil(seconds)) + " seconds, more than the " +
                 PlainDecimal(kLongestAudioSeconds) + " an audio preview may last."};
  }
  Audio audio;
  audio.length_ = SampleAt(ms);
  return audio;
}

void Audio::addWave(int64_t first, int64_t last, int pitch, int amplitude) {
  if (first >= last || !Audible(pitch)) return;
  // An audible pitch lies below 137; any pitch below the lowest of 16 bits
  // sounds as that one does, as a wave that never falls.
  const int kept = std::max(pitch, static_cast<int>(INT16_MIN));
  waves_.push_back({static_cast<uint32_t>(first), static_cast<uint32_t>(last), static_cast<int16_t>(kept),
                    static_cast<int16_t>(amplitude)});
}

void AudioReader::seek(int64_t sample) {
  position_ = std::clamp<int64_t>(sample, 0, audio_.length());
  active_.clear();
  const std::vector<Audio::Wave>& waves = audio_.waves_;
  for (next_ = 0; next_ < waves.size() && waves[next_].first < position_; ++next_) {
    if (waves[next_].last > position_) active_.push_back(next_);
  }
}

size_t AudioReader::read(std::span<int16_t> out) {
  const auto count = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(out.size()), audio_.length() - position_));
  changes_.assign(count, 0);
  const int64_t begin = position_;
  const int64_t end = begin + static_cast<int64_t>(count);
  const std::vector<Audio::Wave>& waves = audio_.waves_;
  for (; next_ < waves.size() && waves[next_].first < end; ++next_) active_.push_back(next_);
  for (size_t wave : active_) waves[wave].addChanges(changes_.data(), begin, end);
  uint32_t mix = 0;
  for (size_t i = 0; i < count; ++i) out[i] = static_cast<int16_t>(static_cast<uint16_t>(mix += changes_[i]));
  std::erase_if(active_, [&](size_t wave) { return waves[wave].last <= end; });
  position_ = end;
  return count;
}

std::vector<int16_t> AllSamples(const Audio& audio) {
  std::vector<int16_t> samples(static_cast<size_t>(audio.length()));
  AudioReader(audio).read(samples);
  return samples;
}

double PitchFrequency(int pitch) { return 440.0 * std::exp2((pitch - 69) / 12.0); }

int64_t SampleAt(double ms) {
  if (!(ms > 0)) return 0;
  return std::llround(std::min(ms * kSamplesPerMs, 9e18));
}

Result<Audio> RenderChannel(const ChannelRuns& channel) {
  Result<Audio> audio = Audio::Silence(channel.end);
  if (!audio) return audio;
  audio->waves_.reserve(channel.runs.size());
  for (const RollRun& run : channel.runs) audio->addWave(SampleAt(run.start), SampleAt(run.end), run.pitch, kAudioPeak);
  return audio;
}

Result<Audio> RenderOriginal(const std::vector<RollNote>& notes) {
  double end = 0;
  for (const RollNote& note : notes) end = std::max(end, note.end);
  Result<Audio> audio = Audio::Silence(end);
  if (!audio) return audio;
  audio->waves_.reserve(notes.size());
  for (const RollNote& note : notes) audio->addWave(SampleAt(note.start), SampleAt(note.end), note.pitch, 0);
  const auto amplitude = static_cast<int16_t>(kAudioPeak / std::max(1, audio->MostSounding()));
  for (Audio::Wave& wave : audio->waves_) wave.amplitude = amplitude;
  std::stable_sort(audio->waves_.begin(), audio->waves_.end(),
                   [](const Audio::Wave& a, const Audio::Wave& b) { return a.first < b.first; });
  return audio;
}

}  // namespace tonkari
