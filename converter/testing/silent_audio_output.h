#pragma once
// An audio output for the window tests.

#include <memory>

#include "app/audio_output.h"

namespace tonkari {

// Plays nothing: it keeps what it was given and counts as played what the
// test says was heard.
class SilentAudioOutput : public AudioOutput {
 public:
  bool play(std::shared_ptr<const Audio> audio, int64_t from) override;
  void stop() override { audio_.reset(); }
  int64_t playedSamples() const override { return played_; }

  bool playing() const { return audio_ != nullptr; }
  int64_t from() const { return from_; }  // the sample the last preview started at
  // The output plays on by `ms`, up to the preview's end.
  void advance(double ms);
  // The preview's last sample is heard.
  void end();
  double playedSeconds() const;  // length of what plays, 0 when nothing does

 private:
  std::shared_ptr<const Audio> audio_;
  int64_t from_ = 0, played_ = 0;
};

}  // namespace tonkari
