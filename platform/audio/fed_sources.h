#pragma once
// Sources fed by something other than a decoder: the fold-down of a decode-only mixer, and the queue a
// push stream is written into.
#include <deque>
#include <memory>

#include "platform/audio/audio_source.h"
#include "platform/audio/mix_channel.h"

namespace yeb::audio {

// Reads its one input channel as it is and folds it to channels (the input's rate must be the mixer's).
// Without endWithInput the mix goes on as silence once the input has ended.
class MixdownSource final : public AudioSource {
  public:
    MixdownSource(int rate, int channels, bool endWithInput)
        : rate_(rate), channels_(channels), endWithInput_(endWithInput) {}
    void setInput(std::shared_ptr<MixChannel> input) { input_ = std::move(input); }
    bool hasInput() const { return input_ != nullptr; }

    int rate() const override { return rate_; }
    int channels() const override { return channels_; }
    std::size_t read(float* out, std::size_t frames) override;
    bool rewind() override { return input_ && input_->source().rewind(); }
    std::int64_t lengthFrames() const override { return input_ ? input_->source().lengthFrames() : 0; }

  private:
    int rate_;
    int channels_;
    bool endWithInput_;
    std::shared_ptr<MixChannel> input_;
    std::vector<float> scratch_;
};

// Plays the frames written to it, in order; ends when it has none left.
class PushSource final : public AudioSource {
  public:
    PushSource(int rate, int channels) : rate_(rate), channels_(channels) {}
    void write(std::span<const std::int16_t> values);
    void clear() { queue_.clear(); }

    int rate() const override { return rate_; }
    int channels() const override { return channels_; }
    std::size_t read(float* out, std::size_t frames) override;
    bool rewind() override { return true; }  // what is queued plays from where it is

  private:
    int rate_;
    int channels_;
    std::deque<float> queue_;
};

}  // namespace yeb::audio
