// Hostile font and sound files.
#include <cstdint>
#include <span>
#include <vector>

#include "base/error.h"
#include "game/font_sound_files.h"

// Gives the same bytes first to the font reader, then to the sound reader, and returns 0 whether
// they are accepted or refused with a yeb::Error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    try {
        yeb::ByteBuffer::readBorrowed(std::span<const std::uint8_t>(data, size), u"0.yfo", [&](yeb::ByteBuffer& file) {
            yeb::FontFile font;
            yeb::HeldNumbers held;
            yeb::readFontFile(file, font.font, font.glyphs, &held);
        });
    } catch (const yeb::Error&) {
    }
    // A try of its own, so bytes refused as a font still reach the sound reader.
    try {
        yeb::ByteBuffer::readBorrowed(std::span<const std::uint8_t>(data, size), u"0.yso", [&](yeb::ByteBuffer& file) {
            yeb::HeldNumbers held;
            yeb::readSoundFile(file, &held);
        });
    } catch (const yeb::Error&) {
    }
    return 0;
}
