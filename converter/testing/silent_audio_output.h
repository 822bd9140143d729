#pragma once
// An audio output for the window tests.

#include <memory>

#include "app/audio_output.h"

namespace tonkari {

// Plays nothing: it only keeps what it was given, and plays until stopped
// or told that the preview ended.
class SilentAudioOutput : public AudioOutput {
 public:
  bool play(std::shared_ptr<const Audio> audio) override;
  void stop() override { audio_.reset(); }
  bool playing() const override { return audio_ != nullptr; }
  double positionMs() const override { return audio_ ? 1000 : 0; }
  // The preview reaches its end.
  void end() { audio_.reset(); }
  double playedSeconds() const;  // length of what plays, 0 when nothing does

 private:
  std::shared_ptr<const Audio> audio_;
};

}  // namespace tonkari
