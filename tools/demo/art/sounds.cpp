/*
 * Synthesises the demo's effects and its tune from formulas and a note table, then writes them as
 * WAV and MIDI files. Each effect is a function of time that writeWave samples, clamps and packs
 * behind a RIFF header. The tune is turned into timed events first, since its chunk header needs
 * their length. Both kinds are built whole in memory and reach the disk through save, which throws
 * on failure. WAV numbers go out low byte first and MIDI numbers high byte first, so the two
 * number writers are not interchangeable.
 */
#include "sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas.h"

namespace yeb::demo {
namespace {

constexpr int SampleRate = 22050;
constexpr float Pi = 3.14159265f;

void put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void put(std::vector<std::uint8_t>& out, const char* text) {
    for (; *text; ++text) out.push_back(static_cast<std::uint8_t>(*text));
}
void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A stream that failed to open ignores the write and stays failed, so the one test at the end
// reports that too.
void save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

// seconds of sound; sample(t) gives the amplitude in [-1, 1] at time t.
void writeWave(const std::filesystem::path& path, float seconds, const std::function<float(float)>& sample) {
    const auto count = static_cast<std::uint32_t>(seconds * SampleRate);
    std::vector<std::uint8_t> out;
    put(out, "RIFF");
    // The 36 counts the header bytes after this field. For 0.25 s, 5512.5 is cut to 5512 samples,
    // giving 11024 data bytes and 11060 here.
    put(out, 36 + count * 2, 4);
    put(out, "WAVEfmt ");
    put(out, 16, 4);
    put(out, 1, 2);  // integer samples
    put(out, 1, 2);  // mono
    put(out, SampleRate, 4);
    put(out, SampleRate * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    put(out, "data");
    put(out, count * 2, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const float value = std::clamp(sample(static_cast<float>(i) / SampleRate), -1.0f, 1.0f);
        // The clamp above keeps the scaled value within 16 bits. Negatives go out as two's
        // complement: -1 becomes -30000, stored as D0 8A.
        put(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(std::lrint(value * 30000.0f))) & 0xFFFFu, 2);
    }
    save(path, out);
}

float tone(float t, float frequency) {
    return std::sin(2.0f * Pi * frequency * t);
}

// Note numbers of the village tune, each an eighth note long; 0 is a rest.
constexpr int Tune[] = {67, 72, 74, 76, 0,  74, 72, 74, 76, 79, 76, 74, 72, 0,  67, 72,
                        74, 76, 74, 72, 71, 72, 0,  0,  64, 67, 72, 71, 69, 67, 0,  0};

void writeTune(const std::filesystem::path& path) {
    constexpr std::uint32_t Eighth = 240;  // ticks; a quarter note is 480
    std::vector<std::uint8_t> track;
    const auto delta = [&](std::uint32_t ticks) {  // variable-length quantity
        std::uint8_t bytes[4];
        int n = 0;
        // Seven bits a byte, lowest group first; the loop below emits them in reverse, with the
        // top bit set on all but the last. 240 becomes 81 70, and 0 still yields one byte.
        do bytes[n++] = ticks & 0x7F, ticks >>= 7;
        while (ticks);
        while (n--) track.push_back(static_cast<std::uint8_t>(bytes[n] | (n ? 0x80 : 0)));
    };
    delta(0), track.insert(track.end(), {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20});  // 500,000 us a quarter: 120 bpm
    delta(0), track.insert(track.end(), {0xC0, 73});                            // a flute
    // Ticks since the last event, carried into the next delta.
    std::uint32_t rest = 0;
    for (int note : Tune) {
        if (note == 0) {
            rest += Eighth;
            continue;
        }
        delta(rest), track.insert(track.end(), {0x90, static_cast<std::uint8_t>(note), 96});
        delta(Eighth - 20), track.insert(track.end(), {0x80, static_cast<std::uint8_t>(note), 0});
        // A note sounds for 220 ticks and leaves 20 silent, so starts stay 240 apart; one rest
        // between notes makes the delta 260.
        rest = 20;
    }
    delta(rest), track.insert(track.end(), {0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> out;
    put(out, "MThd");
    putBigEndian(out, 6, 4);
    putBigEndian(out, 0, 2);  // one track
    putBigEndian(out, 1, 2);
    putBigEndian(out, 480, 2);
    put(out, "MTrk");
    putBigEndian(out, static_cast<std::uint32_t>(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
    save(path, out);
}

}  // namespace

void writeSounds(const std::filesystem::path& folder) {
    writeWave(folder / "chime.wav", 0.8f,
              [](float t) { return (0.6f * tone(t, 880.0f) + 0.3f * tone(t, 1320.0f)) * std::exp(-5.0f * t); });
    // Frequency grows inside the product with t, so the heard pitch climbs at 4800 Hz a second,
    // from 500 to 1700 Hz. The fade reaches zero exactly at 0.25 s; change both together.
    writeWave(folder / "pickup.wav", 0.25f,
              [](float t) { return 0.7f * tone(t, 500.0f + 2400.0f * t) * (1.0f - 4.0f * t); });
    writeWave(folder / "door.wav", 0.4f, [](float t) {
        const int i = static_cast<int>(t * SampleRate);
        return (0.5f * tone(t, 70.0f) + 0.4f * (noise(i, 0, 21) * 2.0f - 1.0f)) * std::exp(-9.0f * t);
    });
    // The half sine swells from silence, peaks at 0.15 s and returns, so its 0.3 must match the
    // duration.
    writeWave(folder / "throw.wav", 0.3f, [](float t) {
        const int i = static_cast<int>(t * SampleRate);
        return 0.6f * (noise(i, 1, 22) * 2.0f - 1.0f) * std::sin(Pi * t / 0.3f);
    });
    writeTune(folder / "village.mid");
}

}  // namespace yeb::demo
