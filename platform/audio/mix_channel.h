#pragma once
// One playing voice of the mixer: a source, its attributes, and the linear resampler that carries it to the
// output rate.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_source.h"

namespace yeb::audio {

enum class ChannelState { Stopped, Playing, Ended };

class MixChannel {
  public:
    MixChannel(std::unique_ptr<AudioSource> source, bool loop);

    AudioSource& source() { return *source_; }
    ChannelState state() const { return state_; }
    bool loop() const { return loop_; }

    // rate 0 keeps the source's rate; gain 0..1; pan -1 (left) .. 1 (right).
    void setAttributes(int rate, float gain, float pan);
    // Without restart a stopped channel goes on where it stopped; one that ended starts again.
    void play(bool restart);
    void stop();

    // Adds frames of this channel into the interleaved stereo mix at outputRate.
    void mixInto(float* mix, std::size_t frames, int outputRate);

    // Reads source frames as they are (no resampling, no gain): decode-only channels and mixers.
    std::size_t readRaw(float* out, std::size_t frames);

  private:
    bool pullFrame(float* frame);  // false when the source (and its loop) has nothing left
    void restartFromTop();

    std::unique_ptr<AudioSource> source_;
    bool loop_;
    ChannelState state_ = ChannelState::Stopped;
    int rate_ = 0;
    float gain_ = 1.0f;
    float pan_ = 0.0f;
    // Resampler state: the two source frames around the read position and the position between them.
    float previous_[2] = {0.0f, 0.0f};
    float next_[2] = {0.0f, 0.0f};
    double fraction_ = 0.0;
    bool primed_ = false;
    bool nextValid_ = false;
    bool drained_ = false;
    std::vector<float> block_;
    std::size_t blockAt_ = 0;
    std::size_t blockFrames_ = 0;
};

}  // namespace yeb::audio
