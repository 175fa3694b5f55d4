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
// playMusic as sound off makes it: the game's music becomes n as playMusic would leave it (-1 for a sample or an
// index outside sounds), with no channel touched and nothing raised. The music is part of the game, which a save
// keeps; only hearing it is the player's switch.
void chooseMusicSilently(std::int32_t n, GameState& state, const std::vector<SoundResource>& sounds);

}  // namespace yeb
