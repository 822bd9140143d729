#pragma once
// Plays a rendered preview (the channel as the calculator plays it, or the
// chosen tracks) on an audio output: the system's in each window program,
// one that plays nothing in the tests.

#include <memory>

namespace tonkari {

class Audio;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Starts playing `audio` from its start (stopping what played before);
  // false when there is no audio output to play it on.
  virtual bool play(std::shared_ptr<const Audio> audio) = 0;
  virtual void stop() = 0;
  // Whether something still plays (false once the preview reached its end).
  virtual bool playing() const = 0;
  // Milliseconds played since the start.
  virtual double positionMs() const = 0;
};

}  // namespace tonkari
