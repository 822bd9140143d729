#pragma once
// The system's audio output in the Qt window.

#include <memory>

#include "app/audio_output.h"

// The system's default audio output, through Qt Multimedia.
std::unique_ptr<tonkari::AudioOutput> MakeSystemAudioOutput();
