/*
 * Plays a decoded sample held in shared memory and converts floats back to 16 bits. Each source
 * keeps its own position, so several can play one sample at the same time.
 */
#include "platform/audio/pcm_sample.h"

#include <algorithm>
#include <cmath>

namespace yeb::audio {

namespace {

class PcmSource final : public AudioSource {
  public:
    explicit PcmSource(std::shared_ptr<const PcmSample> pcm) : pcm_(std::move(pcm)) {}
    int rate() const override { return pcm_->rate; }
    int channels() const override { return pcm_->channels; }
    std::size_t read(float* out, std::size_t frames) override {
        // position_ never exceeds the frame count, so the subtraction cannot wrap; at the end it
        // gives 0.
        const std::size_t count = std::min(frames, pcm_->frameCount() - position_);
        const std::size_t width = static_cast<std::size_t>(pcm_->channels);
        const std::int16_t* from = pcm_->frames.data() + position_ * width;
        for (std::size_t i = 0; i < count * width; ++i) out[i] = pcmToFloat(from[i]);
        position_ += count;
        return count;
    }
    bool rewind() override {
        position_ = 0;
        return true;
    }
    std::int64_t lengthFrames() const override { return static_cast<std::int64_t>(pcm_->frameCount()); }

  private:
    std::shared_ptr<const PcmSample> pcm_;
    std::size_t position_ = 0;
};

}  // namespace

std::unique_ptr<AudioSource> playPcm(std::shared_ptr<const PcmSample> pcm) {
    return std::make_unique<PcmSource>(std::move(pcm));
}

std::int16_t floatToPcm(float value) {
    const float scaled = value * 32768.0f;
    // NaN fails both range tests below and would reach lrint, so it is caught first. As for the
    // limits, 1.0 scales to 32768 and clips to 32767, while 0.5 gives 16384.
    if (std::isnan(scaled)) return 0;
    if (scaled <= -32768.0f) return -32768;
    if (scaled >= 32767.0f) return 32767;
    return static_cast<std::int16_t>(std::lrint(scaled));
}

}  // namespace yeb::audio
