/*
 * Stands in for a speaker by moving a sample counter: `play` sets it, `advance` and `end` push it
 * forward, and without audio neither of them moves it.
 */
#include "testing/silent_audio_output.h"

#include <algorithm>

#include "engine/audio.h"

namespace tonkari {

bool SilentAudioOutput::play(std::shared_ptr<const Audio> audio, int64_t from) {
  audio_ = std::move(audio);
  from_ = played_ = from;
  return true;
}

void SilentAudioOutput::advance(double ms) {
  if (audio_) played_ = std::min(audio_->length(), played_ + SampleAt(ms));
}

void SilentAudioOutput::end() {
  if (audio_) played_ = audio_->length();
}

double SilentAudioOutput::playedSeconds() const { return audio_ ? audio_->seconds() : 0; }

}  // namespace tonkari
