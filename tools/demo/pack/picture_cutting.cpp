/*
 * Decodes a sheet to RGBA, copies one tile's rows into a buffer of their own and encodes that
 * buffer as a PNG, all in memory.
 */
#include "picture_cutting.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <memory>

#include "demo_sources.h"

namespace yeb::demo {

std::vector<std::uint8_t> cutTile(const std::vector<std::uint8_t>& sheet, int tile, const std::string& sheetName) {
    constexpr int Size = 32;
    int width = 0, height = 0, channels = 0;
    // Asking for 4 channels makes each pixel four bytes whatever the sheet holds, which the row
    // offset below relies on. The unique_ptr frees the pixels on a throw too.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(sheet.data(), static_cast<int>(sheet.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) throw SourceError(sheetName + ": not a picture");
    // Tile 10 has its left edge at 64 and its top at 32.
    const int left = tile % 8 * Size, top = tile / 8 * Size;
    if (tile < 0 || tile > 63 || left + Size > width || top + Size > height)
        throw SourceError(sheetName + ": no tile " + std::to_string(tile));
    std::vector<std::uint8_t> rgba;
    for (int y = top; y < top + Size; ++y) {
        const stbi_uc* row =
            pixels.get() +
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(left)) * 4;
        rgba.insert(rgba.end(), row, row + Size * 4);
    }
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            // The writer may hand over the PNG in several pieces, so each is appended.
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &png, Size, Size, 4, rgba.data(), Size * 4);
    return png;
}

}  // namespace yeb::demo
