/*
 * Renders the window's roll to audio, hands it to the output and follows how far it has sounded.
 * play() sets audio_ only once the output has accepted the audio, so a failed start leaves nothing
 * playing. follow() ends a finished or stalled preview through stop(), which clears audio_ again.
 */
#include "app/preview_player.h"

#include <algorithm>

#include "app/form1.h"
#include "engine/audio.h"

namespace tonkari {

PreviewPlayer::PreviewPlayer(Form1& form, std::unique_ptr<AudioOutput> output)
    : form_(form), output_(std::move(output)) {}

PreviewPlayer::~PreviewPlayer() { output_->stop(); }

void PreviewPlayer::play(bool original) {
  stop();
  const Roll& roll = form_.roll;
  Result<Audio> rendered = original ? RenderOriginal(roll.notes) : RenderChannel(roll.channel);
  if (!rendered) {
    form_.host().messageBox(rendered.error().message, Icon::Stop);
    return;
  }
  auto audio = std::make_shared<const Audio>(std::move(*rendered));
  // Sample 0 of either preview is 0 ms of the roll.
  int64_t from = SampleAt(start().value_or(0));
  // At exactly the length no sample is left to play, so that start falls back to 0 too.
  if (from >= audio->length()) from = 0;
  if (!output_->play(audio, from)) {
    form_.host().messageBox("No audio output was found: the preview cannot be played.", Icon::Exclamation);
    return;
  }
  audio_ = std::move(audio);
  lastPlayed_ = from;
  // A new preview gets the full kStalled before follow() can give it up.
  lastMoved_ = clock();
}

void PreviewPlayer::stop() {
  output_->stop();
  audio_.reset();
}

bool PreviewPlayer::follow() {
  if (!audio_) return false;
  const int64_t played = output_->playedSamples();
  if (played != lastPlayed_) {
    lastPlayed_ = played;
    lastMoved_ = clock();
  }
  if (played < audio_->length() && clock() - lastMoved_ < kStalled) return true;
  stop();
  return false;
}

void PreviewPlayer::setStart(double ms) {
  startMs_ = std::max(0.0, ms);
  // Ties the start to this roll: once rollRevision changes, start() gives nothing and play()
  // begins at 0.
  startRevision_ = form_.rollRevision;
}

std::optional<double> PreviewPlayer::start() const {
  if (startRevision_ != form_.rollRevision) return std::nullopt;
  return startMs_;
}

PreviewPlayer::Buttons PreviewPlayer::buttons() const {
  const bool idle = form_.mnu_file.enabled;  // no command runs
  return {idle && !form_.roll.channel.runs.empty(), idle && !form_.roll.notes.empty(), playing()};
}

double PreviewPlayer::lineMs() const {
  if (playing()) return static_cast<double>(output_->playedSamples()) * 1000 / Audio::kSampleRate;
  return start().value_or(-1);
}

}  // namespace tonkari
