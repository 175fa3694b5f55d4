// Hostile pictures through the texture path's own steps: the decoder (every format it accepts and the DDS
// reader of DXT1 blocks), the colour key, the resize and the reduction to a texture format. The input is
// eight bytes of settings (the colour key, then the width and height asked for, 0 for the picture's own, as
// little-endian numbers) and the picture file. Any bytes end in a picture or a clean error, and no decode
// takes more memory at once than the fuzzers allow.
#include <cstdint>
#include <span>

#include "base/error.h"
#include "platform/graphics_types.h"
#include "render/device/image_decoding.h"

namespace {

std::uint32_t readNumber(const std::uint8_t* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | at[i];
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    constexpr size_t SettingsBytes = 8;
    if (size < SettingsBytes) return 0;
    const std::uint32_t colourKey = readNumber(data, 4);
    const int width = static_cast<int>(readNumber(data + 4, 2));
    const int height = static_cast<int>(readNumber(data + 6, 2));
    try {
        yeb::Image image = yeb::decodeImage(std::span(data + SettingsBytes, size - SettingsBytes));
        if ((width != 0 && width != image.width) || (height != 0 && height != image.height)) {
            image = yeb::resizeByPointSampling(image, width != 0 ? width : image.width,
                                               height != 0 ? height : image.height);
        }
        yeb::applyColourKey(image, colourKey);
        yeb::reduceToFormat(image, colourKey & 1 ? yeb::fmt::Dxt1 : yeb::fmt::Unknown);
    } catch (const yeb::Error&) {
    }
    return 0;
}
