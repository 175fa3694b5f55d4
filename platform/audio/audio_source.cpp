#include "platform/audio/audio_source.h"

#include <algorithm>

namespace yeb::audio {

int keptChannels(int channels, bool mono) {
    return (mono || channels > 2) ? 1 : channels;
}

void foldChannels(const float* in, int inChannels, float* out, int outChannels, std::size_t frames) {
    if (inChannels == outChannels) {
        std::copy(in, in + frames * static_cast<std::size_t>(inChannels), out);
        return;
    }
    if (inChannels == 1) {  // one voice on every side
        for (std::size_t f = 0; f < frames; ++f)
            for (int c = 0; c < outChannels; ++c)
                out[f * static_cast<std::size_t>(outChannels) + static_cast<std::size_t>(c)] = in[f];
        return;
    }
    // Folded down to one channel: the mean keeps a centred sound at its level.
    const float share = 1.0f / static_cast<float>(inChannels);
    for (std::size_t f = 0; f < frames; ++f) {
        float sum = 0.0f;
        for (int c = 0; c < inChannels; ++c)
            sum += in[f * static_cast<std::size_t>(inChannels) + static_cast<std::size_t>(c)];
        out[f] = sum * share;
    }
}

}  // namespace yeb::audio
