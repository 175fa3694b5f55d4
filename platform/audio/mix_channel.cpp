/*
 * Carries one source to the mixer's rate by linear interpolation between two neighbouring frames.
 * mixInto asks pullFrame for frames, and pullFrame refills a block from the source, wrapping it
 * when looping. Running out of frames ends the channel, and the next play starts it from the top.
 * readRaw goes straight to the source, past the block and the resampler, yet moves the same read
 * position.
 */
#include "platform/audio/mix_channel.h"

#include <algorithm>

namespace yeb::audio {

namespace {
constexpr std::size_t BlockFrames = 512;
}

MixChannel::MixChannel(std::unique_ptr<AudioSource> source, bool loop)
    : source_(std::move(source)), loop_(loop), block_(BlockFrames * static_cast<std::size_t>(source_->channels())) {}

void MixChannel::setAttributes(int rate, float gain, float pan) {
    rate_ = rate;
    gain_ = gain;
    pan_ = pan;
}

void MixChannel::play(bool restart) {
    if (restart || state_ == ChannelState::Ended) restartFromTop();
    state_ = ChannelState::Playing;
}

// An ended channel stays Ended, so that a later play still knows to restart it.
void MixChannel::stop() {
    if (state_ == ChannelState::Playing) state_ = ChannelState::Stopped;
}

void MixChannel::restartFromTop() {
    source_->rewind();
    primed_ = false;
    drained_ = false;
    fraction_ = 0.0;
    blockAt_ = blockFrames_ = 0;
}

bool MixChannel::pullFrame(float* frame) {
    const std::size_t width = static_cast<std::size_t>(source_->channels());
    // A short last block is still handed out in full; drained_ takes effect only once it is used
    // up. A looping source of 100 frames first fills 200, then each later refill reads 0, rewinds
    // and gets 100.
    if (blockAt_ == blockFrames_) {
        if (drained_) return false;
        blockFrames_ = source_->read(block_.data(), BlockFrames);
        // A loop goes on in the same block, so its end joins its start without a gap.
        if (blockFrames_ < BlockFrames && loop_ && source_->rewind()) {
            const std::size_t more = source_->read(block_.data() + blockFrames_ * width, BlockFrames - blockFrames_);
            if (blockFrames_ == 0 && more == 0) drained_ = true;  // an empty source never loops
            blockFrames_ += more;
        } else if (blockFrames_ < BlockFrames) {
            drained_ = true;
        }
        blockAt_ = 0;
        if (blockFrames_ == 0) return false;
    }
    const float* from = block_.data() + blockAt_ * width;
    frame[0] = from[0];
    frame[1] = width == 2 ? from[1] : from[0];
    ++blockAt_;
    return true;
}

void MixChannel::mixInto(float* mix, std::size_t frames, int outputRate) {
    if (state_ != ChannelState::Playing) return;
    const int rate = rate_ > 0 ? rate_ : source_->rate();
    // Source frames per output frame: 22050 into 44100 gives 0.5, so every second output frame
    // falls midway between two source frames.
    const double step = static_cast<double>(rate) / static_cast<double>(outputRate);
    const bool mono = source_->channels() == 1;
    // A mono source is one voice placed by the pan; a stereo one keeps its sides, the pan weakening one.
    const float left = gain_ * (pan_ > 0.0f ? 1.0f - pan_ : 1.0f);
    const float right = gain_ * (pan_ < 0.0f ? 1.0f + pan_ : 1.0f);
    if (!primed_) {
        if (!pullFrame(previous_)) {
            state_ = ChannelState::Ended;
            return;
        }
        nextValid_ = pullFrame(next_);
        // Past the end the partner is silence, so the last frame slopes to zero instead of
        // stopping dead.
        if (!nextValid_) next_[0] = next_[1] = 0.0f;
        primed_ = true;
    }
    for (std::size_t f = 0; f < frames; ++f) {
        const float t = static_cast<float>(fraction_);
        const float l = previous_[0] + (next_[0] - previous_[0]) * t;
        const float r = mono ? l : previous_[1] + (next_[1] - previous_[1]) * t;
        mix[2 * f] += l * left;
        mix[2 * f + 1] += r * right;
        fraction_ += step;
        // A step above 1 can cross several source frames for one output frame, and each must be
        // pulled in turn.
        while (fraction_ >= 1.0) {
            fraction_ -= 1.0;
            if (!nextValid_) {  // the last frame has been played out
                state_ = ChannelState::Ended;
                return;
            }
            previous_[0] = next_[0];
            previous_[1] = next_[1];
            nextValid_ = pullFrame(next_);
            if (!nextValid_) next_[0] = next_[1] = 0.0f;
        }
    }
}

std::size_t MixChannel::readRaw(float* out, std::size_t frames) {
    std::size_t done = source_->read(out, frames);
    const std::size_t width = static_cast<std::size_t>(source_->channels());
    if (done < frames && loop_ && source_->rewind()) done += source_->read(out + done * width, frames - done);
    return done;
}

}  // namespace yeb::audio
