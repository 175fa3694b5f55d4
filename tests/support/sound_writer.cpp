/*
 * Builds WAV, MOD and MIDI files in memory by appending their fields in file order. The small put
 * helpers fix the byte order, little-endian for WAV and big-endian for the other two, and the
 * writers above them decide sizes and padding. sineFrames makes interleaved values of the kind
 * writeWav takes, while writeMod fills a ModuleLayout and leaves the bytes to writeModule. Nothing
 * is kept between calls, so the same arguments give the same bytes.
 */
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

// Low byte first: 44100, or 0xAC44, in four bytes is 44 AC 00 00. Bits above the width are
// dropped, and width may not pass 4, the size of the value.
void putLittle(SoundBytes& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putBig(SoundBytes& out, std::uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putBytes(SoundBytes& out, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t value : bytes) out.push_back(value);
}

// Seven bits a byte, highest group first, with the top bit set on all but the last byte: 96 is 60,
// and 200 is 81 48. Five groups hold any 32-bit value, and the do loop makes zero one byte rather
// than none.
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
        // Scaling by 32767 keeps the negated sample in range too. At a rate of 8000, a 2000 Hz
        // tone of amplitude 1 runs 0, 32767, 0, -32767.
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
    // The size counts what follows this field: 4 bytes of WAVE, 24 of the fmt chunk, 8 of the data
    // chunk's header, then the data. For 100 stereo frames at 16 bits that is 36 + 400 = 436.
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
        // For 8 bits the shift keeps the high byte and 128 moves it above zero: 16384 becomes 192,
        // 0 becomes 128 and -32768 becomes 0.
        if (bits == 8)
            out.push_back(static_cast<std::uint8_t>((value >> 8) + 128));  // 8-bit WAV is unsigned
        else
            putLittle(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

SoundBytes writeModule(const ModuleLayout& module) {
    SoundBytes out;
    putText(out, module.title.substr(0, 20));
    out.resize(20, 0);
    // All 31 headers are written, blank ones for missing samples, because the fields after them
    // are found by fixed offsets.
    for (std::size_t slot = 0; slot < 31; ++slot) {
        const ModuleSample* sample = slot < module.samples.size() ? &module.samples[slot] : nullptr;
        const std::size_t name = out.size();
        if (sample != nullptr) putText(out, std::string_view(sample->name).substr(0, 22));
        out.resize(name + 22, 0);
        // An odd last byte is not counted, nor stored by the loop at the end: 7 bytes give 3 words
        // and 6 stored bytes. The two must agree, or the samples after it would be read from the
        // wrong place.
        const auto words = static_cast<std::uint32_t>(sample != nullptr ? sample->data.size() / 2 : 0);
        putBig(out, words, 2);  // length in words
        out.push_back(0);       // finetune
        out.push_back(static_cast<std::uint8_t>(sample != nullptr ? sample->volume : 0));
        putBig(out, 0, 2);                                               // loop start in words
        putBig(out, sample != nullptr && sample->loops ? words : 1, 2);  // loop length (1: no loop)
    }
    out.push_back(static_cast<std::uint8_t>(module.order.size()));  // song length
    out.push_back(127);                                             // restart byte
    for (std::size_t i = 0; i < 128; ++i)
        out.push_back(static_cast<std::uint8_t>(i < module.order.size() ? module.order[i] : 0));
    putText(out, "M.K.");
    for (const ModulePattern& pattern : module.patterns)
        for (const auto& row : pattern)
            for (const ModuleCell& cell : row) {
                // The instrument number is split over two bytes, its high half above the period's
                // top bits and its low half above the effect. Instrument 18 with period 428,
                // effect 13 and parameter 0 gives 11 AC 2D 00.
                out.push_back(static_cast<std::uint8_t>((cell.instrument & 0xF0) | (cell.period >> 8)));
                out.push_back(static_cast<std::uint8_t>(cell.period & 0xFF));
                out.push_back(static_cast<std::uint8_t>((cell.instrument & 0x0F) << 4 | (cell.effect & 0x0F)));
                out.push_back(static_cast<std::uint8_t>(cell.parameter));
            }
    for (const ModuleSample& sample : module.samples)
        for (std::size_t i = 0; i < sample.data.size() / 2 * 2; ++i)
            out.push_back(static_cast<std::uint8_t>(sample.data[i]));
    return out;
}

SoundBytes writeMod(int rows) {
    constexpr std::size_t InstrumentBytes = 64;
    ModuleSample square{"", std::vector<std::int8_t>(InstrumentBytes, static_cast<std::int8_t>(0x60)), 64, true};
    for (std::size_t i = InstrumentBytes / 2; i < InstrumentBytes; ++i)
        square.data[i] = static_cast<std::int8_t>(-0x60);
    ModulePattern pattern{};
    constexpr std::uint16_t Period = 428;  // C of the middle octave
    // A note every eighth row: 64 rows give eight notes, 20 rows give notes at 0, 8 and 16.
    for (int row = 0; row < rows && row < 64; row += 8) pattern[static_cast<std::size_t>(row)][0] = {1, Period, 0, 0};
    // The break sits on the last wanted row, since that row is still played, and on the fourth
    // channel, away from the notes. A full pattern of 64 rows ends by itself.
    if (rows > 0 && rows < 64)
        pattern[static_cast<std::size_t>(rows - 1)][3].effect = 0x0D;  // a pattern break ends the song early
    return writeModule({"yeb test song", {square}, {pattern}, {0}});
}

SoundBytes writeMidi(int notes, int program) {
    // Built apart because its length goes before it in the file: two notes make 3 + 2 * 8 + 4 = 23
    // bytes.
    SoundBytes track;
    putVariableLength(track, 0);
    putBytes(track, {0xC0, static_cast<std::uint8_t>(program)});
    for (int n = 0; n < notes; ++n) {
        // Keys rise by four from 60: 60, 64, 68. They stay within MIDI's limit of 127 for up to 17
        // notes.
        const auto key = static_cast<std::uint8_t>(60 + 4 * n);
        putVariableLength(track, 0);
        putBytes(track, {0x90, key, 100});
        // The release comes 96 ticks after the start, one beat by the header's division; the next
        // note follows at delta 0.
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
