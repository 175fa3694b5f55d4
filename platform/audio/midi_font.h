#pragma once
// The sound font MIDI music plays with: the game's own CT2MGM.SF2 beside the program, else Debian's
// General MIDI font.
#include <cstdint>
#include <filesystem>

#include "platform/audio/audio_system.h"

namespace yeb::audio {

inline const std::filesystem::path GeneralMidiFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// Loads the first font of folder/CT2MGM.SF2 and fallback that FluidSynth takes and makes it every MIDI
// stream's default; its handle, or 0 with one line on stderr saying MIDI plays silent.
std::int32_t loadMidiFont(AudioSystem& audio, const std::filesystem::path& folder,
                          const std::filesystem::path& fallback = GeneralMidiFont);

}  // namespace yeb::audio
