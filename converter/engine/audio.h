// The audio preview: the channel as the calculator plays it, and the notes
// it comes from, as 16-bit mono samples on the roll's clock (so both start
// at the channel's start and line up sample for sample).
//
// Every note sounds as a square wave in equal temperament, a4 = 440 Hz,
// starting high at its first sample; pitches at or above half the sample
// rate (above e10) would fold back into false tones and are silent.
//
// A rendering holds its waves, not its samples: an AudioReader makes the
// samples a block at a time, from any position, so that a long song never
// sits whole in memory (fresh memory is slow to come by).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/result.h"
#include "engine/roll.h"

namespace tonkari {

// The loudest sample of either rendering (about -6 dB of full scale).
inline constexpr int kAudioPeak = 16000;

// The longest audio rendered: 12 hours (a WAV file holds some 13).
inline constexpr double kLongestAudioSeconds = 12 * 3600;

class Audio {
 public:
  static constexpr int kSampleRate = 44100;

  int64_t length() const { return length_; }  // samples
  double seconds() const { return static_cast<double>(length_) / kSampleRate; }

 private:
  friend class AudioReader;
  friend Result<Audio> RenderChannel(const ChannelRuns& channel);
  friend Result<Audio> RenderOriginal(const std::vector<RollNote>& notes);

  // A square wave from sample `first` up to `last`: high for the first half
  // period, then low, and so on; every edge is placed from `first`, so a
  // long note does not drift, and any block of it can be made on its own.
  // Kept small (a song has tens of thousands): 12 hours of samples fit 32 bits.
  struct Wave {
    uint32_t first, last;
    int16_t pitch;
    int16_t amplitude;

    // Adds the changes of the wave's level from `begin` up to `end` to
    // changes[0 ...], where changes[0] is sample `begin` (there the wave's
    // whole level, if it sounds): the running sum of the changes of every
    // wave is the mix. Its cost is its edges in the block, not its samples.
    void addChanges(uint32_t* changes, int64_t begin, int64_t end) const;
  };

  // Silence of the length of `ms`, or an error when that is too long.
  static Result<Audio> Silence(double ms);
  // Adds a wave for this pitch, unless it lasts no sample or cannot be sampled.
  void addWave(int64_t first, int64_t last, int pitch, int amplitude);
  // The most waves that sound at one sample.
  int MostSounding() const;

  std::vector<Wave> waves_;  // by their first sample
  int64_t length_ = 0;
};

// Makes the samples of an Audio, in order from any position. It refers to
// the Audio, which must outlive it.
class AudioReader {
 public:
  explicit AudioReader(const Audio& audio) : audio_(audio) {}

  int64_t position() const { return position_; }
  // Continues from this sample (kept within 0 and the length).
  void seek(int64_t sample);
  // Writes the next samples into `out`, as many as it holds or are left;
  // returns how many (0 at the end).
  size_t read(std::span<int16_t> out);

 private:
  const Audio& audio_;
  int64_t position_ = 0;
  size_t next_ = 0;             // the first wave not yet entered
  std::vector<size_t> active_;  // the waves entered that have not ended
  std::vector<uint32_t> changes_;  // of the block being read, reused
};

// Every sample of an Audio (for short audio: an hour takes 318 MB).
std::vector<int16_t> AllSamples(const Audio& audio);

// The frequency of a pitch in Hz: 440 * 2^((pitch - 69) / 12).
double PitchFrequency(int pitch);

// The sample at which a time of the roll falls: ms * 44.1, rounded; 0 for
// times before the start.
int64_t SampleAt(double ms);

// The channel: each run a square wave of amplitude kAudioPeak whose phase
// runs on over the pairs of the run, silence between the runs (pauses and
// names without a pitch), up to the channel's end. Each run begins and ends
// at the sample of its time, so the length is exact to half a sample. An
// error beyond kLongestAudioSeconds.
Result<Audio> RenderChannel(const ChannelRuns& channel);

// The notes, mixed: each a square wave of kAudioPeak over the most notes
// that sound at once (so the mix never clips, and a lone melody is as loud
// as the channel), up to the last note's end; times before 0 are cut. An
// error beyond kLongestAudioSeconds.
Result<Audio> RenderOriginal(const std::vector<RollNote>& notes);

}  // namespace tonkari
