// The audio preview as a WAV file: RIFF, 16-bit mono PCM, little-endian.
#pragma once

#include <string>

#include "engine/audio.h"
#include "output/block_writer.h"

namespace tonkari {

// The 44-byte header ("RIFF", "WAVE", the "fmt " and "data" chunks), then
// every sample. At most kLongestAudioSeconds of audio, so the sizes fit
// their 32 bits.
void EmitWav(const Audio& audio, BlockWriter& out);
std::string EmitWav(const Audio& audio);

}  // namespace tonkari
