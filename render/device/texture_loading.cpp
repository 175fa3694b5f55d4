/*
 * Turns image data into device textures. The three loaders go through createTexture, which checks
 * the size, decodes, resizes, applies the colour key, reduces the format and hands the result to
 * the device, raising on failure. They differ in what becomes of that error: the file and byte
 * loaders answer null, while the entry loader puts the entry's name in front and throws it on.
 */
#include "render/device/texture_loading.h"

#include <exception>
#include <vector>

#include "base/error.h"
#include "base/regular_file.h"
#include "render/device/image_decoding.h"

namespace yeb {

namespace {

TextureRef createTexture(GraphicsDevice& device, std::span<const std::uint8_t> bytes, std::int32_t width,
                         std::int32_t height, std::uint32_t colourKey, std::uint32_t format) {
    if (width < 0 || height < 0) raise(err::InvalidCall);
    Image image;
    try {
        image = decodeImage(bytes);
    } catch (const std::bad_alloc&) {
        // The loaders catch Error, so running out of memory while decoding has to become one here.
        raise(err::OutOfMemory);
    }
    if (width > device.maxTextureSize() || height > device.maxTextureSize()) raise(err::OutOfVideoMemory);
    // A size of 0 keeps that side: a 64 by 32 image asked for at 128 by 0 becomes 128 by 32.
    if ((width != 0 && width != image.width) || (height != 0 && height != image.height))
        image = resizeByPointSampling(image, width != 0 ? width : image.width, height != 0 ? height : image.height);
    // Keying comes after the resize, which copies pixels without mixing colours, and before the
    // reduction, so the key meets colours not yet reduced.
    applyColourKey(image, colourKey);
    reduceToFormat(image, format);
    return device.createTexture(image);
}

}  // namespace

TextureRef loadTextureFromFile(GraphicsDevice& device, const std::filesystem::path& path, std::int32_t width,
                               std::int32_t height, std::uint32_t colourKey, std::uint32_t format) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = readRegularFile(path);
    } catch (const std::exception&) {  // absent, no regular file, unreadable, or too large to hold
        return nullptr;
    }
    return loadTextureFromBytes(device, bytes, width, height, colourKey, format);
}

TextureRef loadTextureFromBytes(GraphicsDevice& device, std::span<const std::uint8_t> image, std::int32_t width,
                                std::int32_t height, std::uint32_t colourKey, std::uint32_t format) {
    try {
        return createTexture(device, image, width, height, colourKey, format);
    } catch (const Error&) {
        return nullptr;
    }
}

TextureRef loadTextureFromResource(GraphicsDevice& device, const Resources& resources, std::u16string_view name,
                                   std::int32_t width, std::int32_t height, std::uint32_t colourKey,
                                   std::uint32_t format) {
    const int index = resources.findResource(name);
    if (index < 0) return nullptr;
    try {
        return createTexture(device, resources[index].data, width, height, colourKey, format);
    } catch (const Error& error) {
        // The fault is in the player's game file: say which of its entries.
        throw Error(error.number(), std::u16string(name) + u": " + error.description());
    }
}

}  // namespace yeb
