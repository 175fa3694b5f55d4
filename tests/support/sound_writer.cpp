#include "support/sound_writer.h"

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string_view>

namespace yeb::test {

namespace {

// Byte by byte: a ranged insert into an empty vector trips GCC 12's overflow check at -O3.
void putText(SoundBytes& out, std::string_view text) {
    for (char c : text) out.push_back(static_cast<std::uint8_t>(c));
}

void putLittle(SoundBytes& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putBig(SoundBytes& out, std::uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putBytes(SoundBytes& out, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t value : bytes) out.push_back(value);
}

void putVariableLength(SoundBytes& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(groups[i] | (i > 0 ? 0x80 : 0)));
}

}  // namespace

std::vector<std::int16_t> sineFrames(int rate, int channels, double frequency, double amplitude, std::size_t frames,
                                     bool antiphase) {
    std::vector<std::int16_t> out;
    out.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f) {
        const double value = amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(f) / rate);
        const auto sample = static_cast<std::int16_t>(std::lrint(value * 32767.0));
        for (int c = 0; c < channels; ++c)
            out.push_back(antiphase && c == 1 ? static_cast<std::int16_t>(-sample) : sample);
    }
    return out;
}

SoundBytes writeWav(int rate, int channels, int bits, const std::vector<std::int16_t>& frames) {
    const std::uint32_t bytesPerValue = static_cast<std::uint32_t>(bits / 8);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames.size()) * bytesPerValue;
    SoundBytes out;
    putText(out, "RIFF");
    putLittle(out, 36 + dataBytes, 4);
    putText(out, "WAVEfmt ");
    putLittle(out, 16, 4);
    putLittle(out, 1, 2);  // PCM
    putLittle(out, static_cast<std::uint32_t>(channels), 2);
    putLittle(out, static_cast<std::uint32_t>(rate), 4);
    putLittle(out, static_cast<std::uint32_t>(rate * channels) * bytesPerValue, 4);
    putLittle(out, static_cast<std::uint32_t>(channels) * bytesPerValue, 2);
    putLittle(out, static_cast<std::uint32_t>(bits), 2);
    putText(out, "data");
    putLittle(out, dataBytes, 4);
    for (std::int16_t value : frames) {
        if (bits == 8)
            out.push_back(static_cast<std::uint8_t>((value >> 8) + 128));  // 8-bit WAV is unsigned
        else
            putLittle(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

SoundBytes writeMod(int rows) {
    SoundBytes out;
    putText(out, "yeb test song");
    out.resize(20, 0);
    constexpr std::uint32_t InstrumentBytes = 64;
    for (int s = 0; s < 31; ++s) {
        const std::size_t name = out.size();
        out.resize(name + 22, 0);
        putBig(out, s == 0 ? InstrumentBytes / 2 : 0, 2);  // length in words
        out.push_back(0);                                  // finetune
        out.push_back(s == 0 ? 64 : 0);                    // volume
        putBig(out, 0, 2);                                 // loop start in words
        putBig(out, s == 0 ? InstrumentBytes / 2 : 1, 2);  // loop length in words (1: no loop)
    }
    out.push_back(1);                 // song length: one pattern
    out.push_back(127);               // restart byte
    out.resize(out.size() + 128, 0);  // order table: pattern 0 only
    putText(out, "M.K.");
    constexpr std::uint32_t Period = 428;  // C of the middle octave
    for (int row = 0; row < 64; ++row) {
        for (int channel = 0; channel < 4; ++channel) {
            const bool note = channel == 0 && row < rows && row % 8 == 0;
            out.push_back(static_cast<std::uint8_t>(note ? (Period >> 8) : 0));  // instrument 1's high bits are 0
            out.push_back(static_cast<std::uint8_t>(note ? (Period & 0xFF) : 0));
            out.push_back(static_cast<std::uint8_t>(note ? 0x10 : 0));  // instrument 1, no effect
            out.push_back(0);
        }
        if (row == rows - 1 && rows < 64) {  // pattern break ends the song early
            out[out.size() - 2] = 0x0D;
        }
    }
    for (std::uint32_t i = 0; i < InstrumentBytes; ++i) out.push_back(i < InstrumentBytes / 2 ? 0x60 : 0xA0);
    return out;
}

SoundBytes writeMidi(int notes, int program) {
    SoundBytes track;
    putVariableLength(track, 0);
    putBytes(track, {0xC0, static_cast<std::uint8_t>(program)});
    for (int n = 0; n < notes; ++n) {
        const auto key = static_cast<std::uint8_t>(60 + 4 * n);
        putVariableLength(track, 0);
        putBytes(track, {0x90, key, 100});
        putVariableLength(track, 96);
        putBytes(track, {0x80, key, 64});
    }
    putVariableLength(track, 0);
    putBytes(track, {0xFF, 0x2F, 0x00});
    SoundBytes out;
    putText(out, "MThd");
    putBig(out, 6, 4);
    putBig(out, 0, 2);   // format 0
    putBig(out, 1, 2);   // one track
    putBig(out, 96, 2);  // ticks a beat
    putText(out, "MTrk");
    putBig(out, static_cast<std::uint32_t>(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

}  // namespace yeb::test
