#pragma once
// Rendering helpers for the audio tests: the mixer opened without output, pulled by hand.
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/audio_system.h"
#include "support/sound_writer.h"

namespace yeb::test {

// Interleaved stereo frames straight from the mixer.
inline std::vector<std::int16_t> renderFrames(audio::AudioSystem& audio, std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    audio.render(out.data(), frames);
    return out;
}

// The largest magnitude on one side (0 left, 1 right).
inline int peak(const std::vector<std::int16_t>& stereo, int side) {
    int best = 0;
    for (std::size_t i = static_cast<std::size_t>(side); i < stereo.size(); i += 2)
        best = std::max(best, std::abs(int{stereo[i]}));
    return best;
}

inline bool silent(const std::vector<std::int16_t>& stereo) {
    return peak(stereo, 0) == 0 && peak(stereo, 1) == 0;
}

// Upward zero crossings per second on one side: the frequency of a clean tone.
inline double toneFrequency(const std::vector<std::int16_t>& stereo, int side, int rate) {
    int crossings = 0;
    for (std::size_t i = 2 + static_cast<std::size_t>(side); i < stereo.size(); i += 2)
        if (stereo[i - 2] < 0 && stereo[i] >= 0) ++crossings;
    return crossings * static_cast<double>(rate) / static_cast<double>(stereo.size() / 2);
}

// A mixer at 44,100 Hz with no device behind it, 3-D or not.
inline void openOffline(audio::AudioSystem& audio, bool threeD = false) {
    audio.initWithoutOutput(audio::OutputRate, threeD ? audio::DeviceThreeD : 0);
}

}  // namespace yeb::test
