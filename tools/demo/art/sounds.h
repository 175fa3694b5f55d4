#pragma once
// The demo's sounds, synthesised: short effects as 16-bit mono WAV files and the village tune as a MIDI file.
#include <filesystem>

namespace yeb::demo {

void writeSounds(const std::filesystem::path& folder);

}  // namespace yeb::demo
