#include "testing/silent_audio_output.h"

#include "engine/audio.h"

namespace tonkari {

bool SilentAudioOutput::play(std::shared_ptr<const Audio> audio) {
  audio_ = std::move(audio);
  return true;
}

double SilentAudioOutput::playedSeconds() const { return audio_ ? audio_->seconds() : 0; }

}  // namespace tonkari
