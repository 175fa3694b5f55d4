#pragma once
// A decoder as the mixer sees it: interleaved float frames at the source's own rate, one or two channels.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace yeb::audio {

class AudioSource {
  public:
    virtual ~AudioSource() = default;
    virtual int rate() const = 0;
    virtual int channels() const = 0;  // 1 or 2
    // Writes up to frames frames into out (frames x channels floats in [-1, 1]); fewer than asked means the
    // source has ended.
    virtual std::size_t read(float* out, std::size_t frames) = 0;
    // Back to the first frame; false when the source cannot go back.
    virtual bool rewind() = 0;
    // Frames from start to end, -1 when the source cannot tell (modules, MIDI).
    virtual std::int64_t lengthFrames() const { return -1; }
};

// Bytes handed to the audio system: streams keep them as long as their handle lives, whoever else drops
// them.
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
inline SharedBytes shareBytes(std::span<const std::uint8_t> bytes) {
    return std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
}

// The channels a decoder gives: one when asked for mono or when the sound has more than two, else its own.
int keptChannels(int channels, bool mono);
// Copies frames between channel counts: equal counts as they are, one channel to every side, and any count
// to one channel as the mean of its channels.
void foldChannels(const float* in, int inChannels, float* out, int outChannels, std::size_t frames);

}  // namespace yeb::audio
