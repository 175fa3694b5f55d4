#pragma once
// The three ways a texture is made: from an image file, from image bytes, from a container entry. Every texture
// gets a full chain of levels and point sampling; width and height 0 keep the image's own size, format 0 its own
// format.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "data/resources.h"
#include "platform/graphics_device.h"
#include "platform/texture.h"

namespace yeb {

inline constexpr std::uint32_t ColourKeyMagenta = 0x00FF00FF;

// Null for a missing or unreadable file or image, or a texture the device cannot make; never raises.
TextureRef loadTextureFromFile(GraphicsDevice& device, const std::filesystem::path& path, std::int32_t width,
                               std::int32_t height, std::uint32_t colourKey, std::uint32_t format);
TextureRef loadTextureFromBytes(GraphicsDevice& device, std::span<const std::uint8_t> image, std::int32_t width,
                                std::int32_t height, std::uint32_t colourKey, std::uint32_t format);
// Null when no entry has the name (any letter case); an entry that holds no readable image raises its error.
TextureRef loadTextureFromResource(GraphicsDevice& device, const Resources& resources, std::u16string_view name,
                                   std::int32_t width, std::int32_t height, std::uint32_t colourKey,
                                   std::uint32_t format);

}  // namespace yeb
