#include "woods_tune.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas.h"
#include "support/sound_writer.h"

namespace yeb::demo {
namespace {

using test::ModulePattern;
using test::ModuleSample;

constexpr int Rows = 64;
constexpr int CycleSamples = 32;  // one wave cycle: played at the period of C in the middle octave, about 259 Hz
constexpr float Pi = 3.14159265f;

enum Instrument : int { Flute = 1, Lute = 2, Drum = 3 };

std::int8_t level(float value) {
    const float clamped = std::fmax(-1.0f, std::fmin(1.0f, value));
    return static_cast<std::int8_t>(std::lrint(clamped * 120.0f));
}

// A breathy flute: a looped cycle of a sine with a little octave.
ModuleSample flute() {
    ModuleSample s{"flute", {}, 40, true};
    for (int i = 0; i < CycleSamples * 8; ++i) {
        const float t = 2.0f * Pi * static_cast<float>(i) / CycleSamples;
        s.data.push_back(level(0.8f * std::sin(t) + 0.15f * std::sin(2.0f * t)));
    }
    return s;
}

// A plucked string: bright harmonics that fade, the upper ones first.
ModuleSample lute() {
    ModuleSample s{"lute", {}, 48, false};
    for (int i = 0; i < 6000; ++i) {
        const float t = 2.0f * Pi * static_cast<float>(i) / CycleSamples;
        const float time = static_cast<float>(i) / 8287.0f;
        const float value =
            std::exp(-3.0f * time) * (0.6f * std::sin(t) + 0.3f * std::exp(-6.0f * time) * std::sin(2.0f * t) +
                                      0.15f * std::exp(-10.0f * time) * std::sin(3.0f * t));
        s.data.push_back(level(value));
    }
    return s;
}

// A soft hand drum: a falling thump with a breath of noise.
ModuleSample drum() {
    ModuleSample s{"drum", {}, 36, false};
    float phase = 0.0f;
    for (int i = 0; i < 2400; ++i) {
        const float time = static_cast<float>(i) / 8287.0f;
        phase += 2.0f * Pi * (140.0f - 200.0f * time) / 8287.0f;
        const float value = std::exp(-14.0f * time) * (0.8f * std::sin(phase) + 0.3f * (noise(i, 0, 57) * 2.0f - 1.0f));
        s.data.push_back(level(value));
    }
    return s;
}

// The period of a note counted in semitones from C of the middle octave (428), within the three octaves the
// layout plays.
std::uint16_t period(int semitone) {
    if (semitone < -12 || semitone > 23) throw std::logic_error("a note outside the module's three octaves");
    return static_cast<std::uint16_t>(std::lrint(428.0 * std::pow(2.0, -semitone / 12.0)));
}

struct Note {
    int row;
    int semitone;
};

// A melody, a lute walking the chords' root, fifth and octave on each beat, and the drum on the half bar.
ModulePattern pattern(const std::vector<Note>& melody, const std::array<int, 4>& chordRoots) {
    ModulePattern p{};
    for (const Note& n : melody) p[static_cast<std::size_t>(n.row)][0] = {Flute, period(n.semitone), 0, 0};
    constexpr std::array<int, 4> Walk{0, 7, 12, 7};
    for (int row = 0; row < Rows; row += 4)
        p[static_cast<std::size_t>(row)][1] = {
            Lute, period(chordRoots[static_cast<std::size_t>(row / 16)] + Walk[static_cast<std::size_t>(row / 4 % 4)]),
            0, 0};
    for (int row = 0; row < Rows; row += 8) p[static_cast<std::size_t>(row)][2] = {Drum, period(0), 0, 0};
    p[0][3] = {0, 0, 0xF, 7};  // seven ticks a row: an unhurried walk
    return p;
}

}  // namespace

void writeWoodsTune(const std::filesystem::path& path) {
    // A minor, over A, F, C and G; the second half climbs and comes home.
    const ModulePattern first = pattern(
        {{0, 9}, {8, 12}, {12, 16}, {16, 14}, {24, 12}, {28, 11}, {32, 9}, {40, 7}, {44, 4}, {48, 9}}, {-3, -7, 0, -5});
    const ModulePattern second =
        pattern({{0, 16}, {8, 14}, {12, 12}, {16, 11}, {24, 12}, {28, 14}, {32, 16}, {40, 19}, {44, 16}, {48, 9}},
                {-3, -7, -5, -3});
    const std::vector<std::uint8_t> bytes =
        test::writeModule({"the woods", {flute(), lute(), drum()}, {first, second}, {0, 1, 0, 1}});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace yeb::demo
