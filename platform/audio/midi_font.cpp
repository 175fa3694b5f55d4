/*
 * Tries the two font files in order and stops at the first that yields a non-zero handle, making
 * it the default.
 */
#include "platform/audio/midi_font.h"

#include <iostream>

namespace yeb::audio {

std::int32_t loadMidiFont(AudioSystem& audio, const std::filesystem::path& folder,
                          const std::filesystem::path& fallback) {
    // With no current device it gives up before trying a font, so nothing is printed.
    if (audio.currentDevice() == -1) return 0;
    for (const std::filesystem::path& file : {folder / "CT2MGM.SF2", fallback}) {
        const std::int32_t font = audio.midiFontInit(file, 0);
        if (font == 0) continue;
        audio.midiStreamSetFonts(0, font, -1, 0);
        return font;
    }
    std::cerr << "MIDI music plays silent: no sound font at " << (folder / "CT2MGM.SF2").string() << " or "
              << fallback.string() << "\n";
    return 0;
}

}  // namespace yeb::audio
