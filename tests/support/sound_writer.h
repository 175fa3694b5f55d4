#pragma once
// Sound files written from their layouts for fixtures: RIFF WAV (8- and 16-bit PCM), a four-channel MOD and
// a format-0 standard MIDI file; and encoded ones made by the codec libraries (OGG Vorbis, WMA in ASF).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace yeb::test {

using SoundBytes = std::vector<std::uint8_t>;

// A sine of amplitude (0..1) and frequency, frames long, the same on every channel, or the tone on the left
// and its negation on the right when antiphase is set.
std::vector<std::int16_t> sineFrames(int rate, int channels, double frequency, double amplitude, std::size_t frames,
                                     bool antiphase = false);

// Interleaved 16-bit frames as a WAV file at 8 or 16 bits.
SoundBytes writeWav(int rate, int channels, int bits, const std::vector<std::int16_t>& frames);

// A four-channel module from its parts: up to 31 samples of signed bytes (an even count of them is stored), the
// patterns of 64 rows by 4 channels, and the order the song plays them in.
struct ModuleSample {
    std::string name;
    std::vector<std::int8_t> data;
    int volume = 64;
    bool loops = false;  // the whole sample, over and over
};
struct ModuleCell {
    int instrument = 0;  // 1 to 31; 0 none
    std::uint16_t period = 0;
    int effect = 0;
    int parameter = 0;
};
using ModulePattern = std::array<std::array<ModuleCell, 4>, 64>;
struct ModuleLayout {
    std::string title;
    std::vector<ModuleSample> samples;
    std::vector<ModulePattern> patterns;
    std::vector<int> order;
};
SoundBytes writeModule(const ModuleLayout& module);

// One pattern of rows notes played on channel 1 with a looped 8-bit square-wave instrument; the song plays
// the pattern once.
SoundBytes writeMod(int rows = 64);

// Format 0, 96 ticks a beat at the default tempo: a program change, then notes beats long one after another.
SoundBytes writeMidi(int notes = 2, int program = 0);

// Encoded with libsndfile and FFmpeg's wmav2 encoder.
SoundBytes encodeOgg(int rate, int channels, const std::vector<std::int16_t>& frames);
SoundBytes encodeWma(int rate, int channels, const std::vector<std::int16_t>& frames);

}  // namespace yeb::test
