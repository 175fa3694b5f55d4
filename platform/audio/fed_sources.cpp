/*
 * Serves audio by pull from two feeds: a mixdown pulls raw frames from its channel during each
 * read, while a push source drains samples queued beforehand.
 */
#include "platform/audio/fed_sources.h"

#include <algorithm>

#include "platform/audio/pcm_sample.h"

namespace yeb::audio {

std::size_t MixdownSource::read(float* out, std::size_t frames) {
    std::size_t done = 0;
    if (input_) {
        const int inChannels = input_->source().channels();
        scratch_.resize(frames * static_cast<std::size_t>(inChannels));
        done = input_->readRaw(scratch_.data(), frames);
        foldChannels(scratch_.data(), inChannels, out, channels_, done);
    }
    if (endWithInput_) return done;
    // With no input, done is 0 and the whole block becomes silence.
    std::fill(out + done * static_cast<std::size_t>(channels_), out + frames * static_cast<std::size_t>(channels_),
              0.0f);
    return frames;
}

void PushSource::write(std::span<const std::int16_t> values) {
    for (std::int16_t value : values) queue_.push_back(pcmToFloat(value));
}

std::size_t PushSource::read(float* out, std::size_t frames) {
    const std::size_t width = static_cast<std::size_t>(channels_);
    // Whole frames only: five queued stereo values give two frames, and the fifth waits for its
    // partner.
    const std::size_t count = std::min(frames, queue_.size() / width);
    std::copy_n(queue_.begin(), count * width, out);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(count * width));
    return count;
}

}  // namespace yeb::audio
