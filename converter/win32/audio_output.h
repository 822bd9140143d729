// The system's audio output on Windows.
#pragma once

#include <memory>

#include "app/audio_output.h"

namespace tonkari::win32 {

// The system's default audio output (waveOut), fed a block at a time.
std::unique_ptr<AudioOutput> MakeSystemAudioOutput();

}  // namespace tonkari::win32
