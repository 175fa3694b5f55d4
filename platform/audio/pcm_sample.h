#pragma once
// A sound decoded whole: interleaved 16-bit frames, and the source that plays it from the start.
#include <algorithm>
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

// Makes room for needed elements, growing geometrically but never past limit elements, so a buffer that
// stays within MaxPcmBytes is never given a larger block by the growth itself.
template <typename T>
void reserveWithin(std::vector<T>& buffer, std::size_t needed, std::size_t limit) {
    if (needed <= buffer.capacity()) return;
    buffer.reserve(std::min(std::max(needed, buffer.capacity() * 2), std::max(needed, limit)));
}

std::unique_ptr<AudioSource> playPcm(std::shared_ptr<const PcmSample> pcm);

inline float pcmToFloat(std::int16_t value) {
    return static_cast<float>(value) * (1.0f / 32768.0f);
}
std::int16_t floatToPcm(float value);  // clipped, never wrapped

}  // namespace yeb::audio
