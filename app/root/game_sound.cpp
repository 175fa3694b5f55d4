/*
 * Puts the player's sound and voice switches in front of the mixer and the voice. Nothing is kept
 * here: each call reads the settings through the GameSound it is given, so a changed switch or
 * volume counts from the next call.
 */
#include "app/root/game_sound.h"

#include "app/audio/music.h"
#include "app/audio/sound_loading.h"
#include "base/text.h"

namespace yeb {

bool gameSoundOn(const GameSound& sound) {
    return sound.settings.soundEnabled != 0;
}

void playGameMusic(const GameSound& sound, std::int32_t index) {
    if (gameSoundOn(sound)) {
        playMusic(index, sound.state, sound.data.soundResources, sound.audio, sound.settings.soundVolume);
    } else {
        chooseMusicSilently(index, sound.state, sound.data.soundResources);
    }
}

void playGameSample(const GameSound& sound, std::int32_t index) {
    // The sign is tested before the cast, which would turn -1 into a huge index. With 3 sounds, 0
    // to 2 pass and 3 returns.
    if (!gameSoundOn(sound) || index < 0 || static_cast<std::size_t>(index) >= sound.data.soundResources.size()) return;
    const std::int32_t handle = sound.data.soundResources[static_cast<std::size_t>(index)].handle;
    const std::int32_t channel = sound.audio.sampleGetChannel(handle, false);
    // Channel 0 means no channel was given, so there is nothing to play.
    if (channel != 0) playChannel(sound.audio, channel, sound.settings.soundVolume);
}

void playGameChannel(const GameSound& sound, std::int32_t channel) {
    if (gameSoundOn(sound)) playChannel(sound.audio, channel, sound.settings.soundVolume);
}

bool gameVoiceOn(const GameSound& sound) {
    // The null test must stand before exists(), since a game may have no voice.
    return sound.settings.voiceEnabled != 0 && sound.voice != nullptr && sound.voice->exists();
}

void speakGameText(const GameSound& sound, std::u16string_view text, std::int32_t flags) {
    if (gameVoiceOn(sound)) sound.voice->speak(toUtf8(text), flags);
}

void loadGameSound(const GameSound& sound, std::int32_t index) {
    loadSound(sound.data.soundResources, index, sound.audio);
}

}  // namespace yeb
