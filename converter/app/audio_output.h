#pragma once
// Plays a rendered preview (the channel as the calculator plays it, or the
// chosen tracks) on an audio output: the system's in each window program,
// one that plays nothing in the tests.

#include <cstdint>
#include <memory>

namespace tonkari {

class Audio;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts playing `audio` from its sample `from` (stopping what played
  // before); false when there is no audio output to play it on.
  virtual bool play(std::shared_ptr<const Audio> audio, int64_t from) = 0;
  virtual void stop() = 0;
  // The samples of the audio heard so far, counted from its start: `from`
  // when it starts, and the audio's length only once the last sample has
  // left the speaker (not when it was handed to the system).
  virtual int64_t playedSamples() const = 0;
};

}  // namespace tonkari
