#pragma once
// The game's music, one sound at a time, and the start of any channel at the player's volume.
#include <cstdint>
#include <vector>

#include "game/font_sound_files.h"
#include "game/game_state.h"
#include "platform/audio/audio_system.h"

namespace yeb {

// Sets the channel's volume to soundVolume (rate and pan as made) and plays it on from where it is.
void playChannel(audio::AudioSystem& audio, std::int32_t handle, std::int32_t soundVolume);

// Switches the music to sound n (-1: none). The music already playing goes on untouched. A sample cannot be
// music: the old music is stopped, currentMusic becomes -1 and the error (-1, naming the sound) is raised.
// An index outside sounds raises error 9 after the old music stopped.
void playMusic(std::int32_t n, GameState& state, const std::vector<SoundResource>& sounds, audio::AudioSystem& audio,
               std::int32_t soundVolume);

}  // namespace yeb
