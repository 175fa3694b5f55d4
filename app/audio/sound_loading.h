#pragma once
// Resource initialisation's sound step: a game's stored sound file made into a handle of the audio system.
#include <cstdint>
#include <vector>

#include "game/font_sound_files.h"
#include "platform/audio/audio_system.h"

namespace yeb {

// Loads sound index of sounds (nothing for an index outside them). A positional sample on a positional
// device that the audio system refuses is folded to one channel and made a sample from its PCM. Leaves
// handle 0 on any failure. Afterwards the bytes are released, except for streams and WMA sounds.
void loadSound(std::vector<SoundResource>& sounds, std::int32_t index, audio::AudioSystem& audio);

}  // namespace yeb
