#pragma once
// Standard MIDI files played by a FluidSynth synth of their own with the sound font chosen for MIDI.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/audio/audio_source.h"

namespace yeb::audio {

// Whether the bytes have the chunk layout of a MIDI file: a header chunk of at least six bytes naming
// format 0, 1 or 2 with a non-zero division, and that many track chunks, each within the bytes.
bool isMidiFile(std::span<const std::uint8_t> bytes);

// Null when the bytes are no MIDI file. Without a font the file still plays, as silence of its own length.
// A looping file starts again at its last tick.
std::unique_ptr<AudioSource> openMidi(std::span<const std::uint8_t> bytes,
                                      const std::optional<std::filesystem::path>& font, int rate, bool mono, bool loop);

// Whether FluidSynth takes the file as a sound font.
bool isSoundFont(const std::filesystem::path& path);

}  // namespace yeb::audio
