#pragma once
// A game run's sound and speech, bound into the seams that reach them: the game's sounds made into handles of
// the program's mixer as the resources load, the map's and the scripts' music, item and script sounds on new
// channels at the player's volume, and the voice that speaks the windows' texts. With sound off nothing plays
// (the handles are still made, so that switching it on for the next game needs nothing more), yet the game's
// music changes as with sound on, since a save keeps it; with the voice
// off or not started nothing is said.
#include <cstdint>
#include <string_view>

#include "app/audio/audio_settings.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "platform/audio/audio_system.h"
#include "platform/speech/voice.h"

namespace yeb {

struct GameSound {
    audio::AudioSystem& audio;
    Voice* voice;  // none: the game is silent
    const AudioSettings& settings;
    GameData& data;
    GameState& state;
};

// The player's sound switch.
bool gameSoundOn(const GameSound& sound);
// Switches the music to sound index (-1: none) at the player's volume; raises for a sample (see playMusic). With
// sound off the game's music still changes, silently (chooseMusicSilently), so that a save keeps it.
void playGameMusic(const GameSound& sound, std::int32_t index);

// A new channel of sound index's sample at the player's volume; nothing with sound off or for a sound outside
// the table, no sample or with every playback busy.
void playGameSample(const GameSound& sound, std::int32_t index);
// Plays the channel at the player's volume; nothing with sound off.
void playGameChannel(const GameSound& sound, std::int32_t channel);
// The player's voice switch, and a voice that started.
bool gameVoiceOn(const GameSound& sound);
// Says the text when the voice is on.
void speakGameText(const GameSound& sound, std::u16string_view text, std::int32_t flags);

// Resource initialisation's sound step: sound index of the game's sounds made into a handle.
void loadGameSound(const GameSound& sound, std::int32_t index);

}  // namespace yeb
