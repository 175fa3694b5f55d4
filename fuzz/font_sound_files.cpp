// Hostile font and sound files.
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "data/game/font_sound_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    try {
        yeb::readFontFile(std::vector<std::uint8_t>(data, data + size), u"0.yfo");
    } catch (const yeb::Error&) {
    }
    try {
        yeb::readSoundFile(std::vector<std::uint8_t>(data, data + size), u"0.yso");
    } catch (const yeb::Error&) {
    }
    return 0;
}
