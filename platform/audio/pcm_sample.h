#pragma once
// A sound decoded whole: interleaved 16-bit frames, and the source that plays it from the start.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"

namespace yeb::audio {

struct PcmSample {
    int rate = 0;
    int channels = 0;
    std::vector<std::int16_t> frames;  // frames x channels values

    std::size_t frameCount() const { return channels > 0 ? frames.size() / static_cast<std::size_t>(channels) : 0; }
};

std::unique_ptr<AudioSource> playPcm(std::shared_ptr<const PcmSample> pcm);

inline float pcmToFloat(std::int16_t value) { return static_cast<float>(value) * (1.0f / 32768.0f); }
std::int16_t floatToPcm(float value);  // clipped, never wrapped

}  // namespace yeb::audio
