#pragma once
// Turning image files into pictures the device can take: decoding, the colour key, the requested size and
// format.
#include <cstdint>
#include <span>

#include "platform/image.h"

namespace yeb {

// Decodes BMP, PNG, JPEG, TGA, GIF and the other formats stb_image reads, and DDS files holding DXT1 blocks.
// Raises err::InvalidImageData for damaged, truncated or oversized images: a side above 8192 texels or more
// than 4096 x 2048 texels in all is refused, with the size, before the texels are decoded.
Image decodeImage(std::span<const std::uint8_t> bytes);

// Every texel whose colour (red, green, blue) equals the key's becomes transparent black. Only the colour is
// compared: images without an alpha channel read as opaque, and the keys the game uses carry alpha 0. A key
// of 0 keys nothing.
void applyColourKey(Image& image, std::uint32_t colourKey);

// The picture at another size, each texel taken from the nearest source texel. A size of no texels or past the
// decoder's bounds raises err::InvalidImageData.
Image resizeByPointSampling(const Image& image, int width, int height);

// Reduces the picture to what a texture of the given format can hold: DXT1 keeps one bit of alpha. Other
// formats keep the picture as it is.
void reduceToFormat(Image& image, std::uint32_t format);

}  // namespace yeb
