/*
 * Keeps the one playing music and state.currentMusic in step. A switch stops the old sound before
 * it looks at the new one, so each way out after that also settles currentMusic, to the new index
 * or to -1. The silent variant applies the same choice to the state alone.
 */
#include "app/audio/music.h"

#include "base/error.h"

namespace yeb {

void playChannel(audio::AudioSystem& audio, std::int32_t handle, std::int32_t soundVolume) {
    audio.channelSetAttributes(handle, 0, soundVolume, 0);
    audio.channelPlay(handle, false);
}

void playMusic(std::int32_t n, GameState& state, const std::vector<SoundResource>& sounds, audio::AudioSystem& audio,
               std::int32_t soundVolume) {
    if (n == state.currentMusic) return;
    // Gives null for -1 and for an index past the end, so having no music needs no case of its
    // own.
    const auto soundAt = [&](std::int32_t index) -> const SoundResource* {
        if (index < 0 || static_cast<std::size_t>(index) >= sounds.size()) return nullptr;
        return &sounds[static_cast<std::size_t>(index)];
    };
    if (const SoundResource* playing = soundAt(state.currentMusic)) audio.channelStop(playing->handle);
    if (n < 0) {
        state.currentMusic = -1;
        return;
    }
    const SoundResource* sound = soundAt(n);
    if (!sound) {
        state.currentMusic = -1;
        raise(err::Subscript);
    }
    if (sound->kind == SoundSample) {
        // The old music is stopped: forget it, or asking for it again would be taken for "already playing".
        state.currentMusic = -1;
        raise(err::Custom, u"Cannot play sound \"" + sound->name + u"\" as it is set to be played as a sound.");
    }
    playChannel(audio, sound->handle, soundVolume);
    // Set last, once the channel has been started.
    state.currentMusic = n;
}

void chooseMusicSilently(std::int32_t n, GameState& state, const std::vector<SoundResource>& sounds) {
    // With 5 sounds, n = 5 or n = -1 gives -1, and so does a sample.
    const bool music = n >= 0 && static_cast<std::size_t>(n) < sounds.size() &&
                       sounds[static_cast<std::size_t>(n)].kind != SoundSample;
    state.currentMusic = music ? n : -1;
}

}  // namespace yeb
