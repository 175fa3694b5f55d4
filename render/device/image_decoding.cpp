#include "render/device/image_decoding.h"

#include <stb_image.h>

#include <cstring>
#include <limits>

#include "base/error.h"
#include "base/text.h"
#include "platform/graphics_types.h"

namespace yeb {

namespace {

// No picture of a game is near these; a larger size in a header is damage, refused before anything is allocated.
constexpr int MaxImageSide = 8192;
// The decoder's worst case takes 16 bytes a texel at once (floating-point pictures), so this keeps every single
// allocation of one decode near 128 MB.
constexpr std::int64_t MaxImageTexels = std::int64_t{4096} * 2048;

// Raises the clear error for a picture of width x height texels beyond the bounds.
void checkImageSize(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) raise(err::InvalidImageData);
    if (width > MaxImageSide || height > MaxImageSide || width * height > MaxImageTexels) {
        raise(err::InvalidImageData, u"Picture too large: " + toText(static_cast<long long>(width)) + u" x " +
                                         toText(static_cast<long long>(height)) + u" texels (at most " +
                                         toText(static_cast<long long>(MaxImageTexels)) + u" in all, " +
                                         toText(MaxImageSide) + u" a side)");
    }
}

std::uint32_t readU32(std::span<const std::uint8_t> bytes, size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint32_t expand565(std::uint32_t c) {
    const std::uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return 0xFF000000u | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t wa, std::uint32_t wb) {
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        out |= ((ca * wa + cb * wb) / (wa + wb)) << shift;
    }
    return out;
}

std::uint32_t readU32BigEndian(std::span<const std::uint8_t> bytes, size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) << 24 | static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 8 | static_cast<std::uint32_t>(bytes[at + 3]);
}

// The decoder sizes its buffer for a PNG chunk from the chunk's own length before it reads the chunk, so a
// 100-byte file claiming a 256 MB chunk would take 256 MB: every chunk must lie within the file first.
void checkPngChunks(std::span<const std::uint8_t> bytes) {
    static constexpr std::uint8_t Signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < sizeof Signature || std::memcmp(bytes.data(), Signature, sizeof Signature) != 0) return;
    size_t at = sizeof Signature;
    while (bytes.size() - at >= 12) {
        const std::uint64_t length = readU32BigEndian(bytes, at);
        if (length > bytes.size() - at - 12) raise(err::InvalidImageData);
        const bool end = std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0;
        at += 12 + static_cast<size_t>(length);
        if (end) return;
    }
}

bool isDds(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "DDS ", 4) == 0;
}

// A DDS file: "DDS ", a 124-byte header (height at 12, width at 16, pixel-format four-character code at 84),
// then the top level's 4 x 4 blocks; only the top level is read, the device builds its own chain.
Image decodeDxt1Dds(std::span<const std::uint8_t> bytes) {
    constexpr size_t HeaderEnd = 128;
    if (bytes.size() < HeaderEnd || readU32(bytes, 4) != 124 || readU32(bytes, 84) != fmt::Dxt1)
        raise(err::InvalidImageData);
    const std::uint32_t height = readU32(bytes, 12), width = readU32(bytes, 16);
    checkImageSize(width, height);
    const size_t blocksX = (width + 3) / 4, blocksY = (height + 3) / 4;
    if ((bytes.size() - HeaderEnd) / 8 < blocksX * blocksY) raise(err::InvalidImageData);
    Image image(static_cast<int>(width), static_cast<int>(height));
    for (size_t by = 0; by < blocksY; ++by) {
        for (size_t bx = 0; bx < blocksX; ++bx) {
            const size_t at = HeaderEnd + (by * blocksX + bx) * 8;
            const std::uint32_t c0 = bytes[at] | bytes[at + 1] << 8, c1 = bytes[at + 2] | bytes[at + 3] << 8;
            const std::uint32_t indices = readU32(bytes, at + 4);
            std::uint32_t palette[4] = {expand565(c0), expand565(c1), 0, 0};
            if (c0 > c1) {
                palette[2] = mix(palette[0], palette[1], 2, 1);
                palette[3] = mix(palette[0], palette[1], 1, 2);
            } else {
                palette[2] = mix(palette[0], palette[1], 1, 1);
                palette[3] = 0;  // transparent black
            }
            for (size_t i = 0; i < 16; ++i) {
                const size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x < width && y < height)
                    image.at(static_cast<int>(x), static_cast<int>(y)) = palette[(indices >> (2 * i)) & 3];
            }
        }
    }
    return image;
}

}  // namespace

Image decodeImage(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        raise(err::InvalidImageData);
    if (isDds(bytes)) return decodeDxt1Dds(bytes);
    checkPngChunks(bytes);
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) raise(err::InvalidImageData);
    checkImageSize(width, height);
    const int checkedWidth = width, checkedHeight = height;
    unsigned char* rgba = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (rgba == nullptr) raise(err::InvalidImageData);
    if (width != checkedWidth || height != checkedHeight) {
        // The header read twice must agree, or the texels would not be the ones the size was checked for.
        stbi_image_free(rgba);
        raise(err::InvalidImageData);
    }
    Image image(width, height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const unsigned char* p = rgba + 4 * i;
        image.pixels[i] = static_cast<std::uint32_t>(p[3]) << 24 | static_cast<std::uint32_t>(p[0]) << 16 |
                          static_cast<std::uint32_t>(p[1]) << 8 | p[2];
    }
    stbi_image_free(rgba);
    return image;
}

void applyColourKey(Image& image, std::uint32_t colourKey) {
    if (colourKey == 0) return;
    const std::uint32_t colour = colourKey & 0x00FFFFFFu;
    for (std::uint32_t& texel : image.pixels)
        if ((texel & 0x00FFFFFFu) == colour) texel = 0;
}

Image resizeByPointSampling(const Image& image, int width, int height) {
    checkImageSize(width, height);
    Image out(width, height);
    for (int y = 0; y < height; ++y) {
        const int sy = static_cast<int>(static_cast<std::int64_t>(y) * image.height / height);
        for (int x = 0; x < width; ++x)
            out.at(x, y) = image.at(static_cast<int>(static_cast<std::int64_t>(x) * image.width / width), sy);
    }
    return out;
}

void reduceToFormat(Image& image, std::uint32_t format) {
    if (format != fmt::Dxt1) return;
    for (std::uint32_t& texel : image.pixels) texel = (texel >> 24) >= 128 ? (texel | 0xFF000000u) : 0;
}

}  // namespace yeb
