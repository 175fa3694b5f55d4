#pragma once
// The game data's release of its sounds, carried out by the audio system.
#include "game/release.h"
#include "platform/audio/audio_system.h"

namespace yeb {

class AudioRelease final : public SoundRelease {
  public:
    explicit AudioRelease(audio::AudioSystem& audio) : audio_(audio) {}
    void freeSample(std::int32_t handle) override { audio_.sampleFree(handle); }
    void freeMusic(std::int32_t handle) override { audio_.musicFree(handle); }
    void freeStream(std::int32_t handle) override { audio_.streamFree(handle); }

  private:
    audio::AudioSystem& audio_;
};

}  // namespace yeb
