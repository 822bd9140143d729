#include "app/preview_player.h"

#include "app/form1.h"
#include "engine/audio.h"

namespace tonkari {

PreviewPlayer::PreviewPlayer(Form1& form, std::unique_ptr<AudioOutput> output)
    : form_(form), output_(std::move(output)) {}

PreviewPlayer::~PreviewPlayer() { output_->stop(); }

void PreviewPlayer::play(bool original) {
  stop();
  const Roll& roll = form_.roll;
  Result<Audio> audio = original ? RenderOriginal(roll.notes) : RenderChannel(roll.channel);
  if (!audio) {
    form_.host().messageBox(audio.error().message, Icon::Stop);
    return;
  }
  if (!output_->play(std::make_shared<const Audio>(std::move(*audio)))) {
    form_.host().messageBox("No audio output was found: the preview cannot be played.", Icon::Exclamation);
  }
}

void PreviewPlayer::stop() { output_->stop(); }

bool PreviewPlayer::follow() {
  if (output_->playing()) return true;
  stop();
  return false;
}

bool PreviewPlayer::playing() const { return output_->playing(); }

PreviewPlayer::Buttons PreviewPlayer::buttons() const {
  const bool idle = form_.mnu_file.enabled;  // no command runs
  return {idle && !form_.roll.channel.runs.empty(), idle && !form_.roll.notes.empty(), playing()};
}

// Sample 0 of either preview is 0 ms of the roll.
double PreviewPlayer::lineMs() const { return playing() ? output_->positionMs() : -1; }

}  // namespace tonkari
