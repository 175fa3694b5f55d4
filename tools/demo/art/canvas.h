#pragma once
// A picture being drawn for the demo game: 32-bit ARGB texels, rows from the top, and the few drawing
// operations the demo's pictures are made of. Magenta is the game's transparent colour.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace yeb::demo {

inline constexpr std::uint32_t Transparent = 0xFFFF00FFu;

// Opaque colour from its red, green and blue.
constexpr std::uint32_t rgb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r & 255) << 16 | static_cast<std::uint32_t>(g & 255) << 8 |
           static_cast<std::uint32_t>(b & 255);
}

// The colour with each channel scaled by factor (clamped), alpha kept.
std::uint32_t shade(std::uint32_t colour, float factor);

// A number in [0, 1) from the position and a seed; the same arguments always give the same number, so every
// picture comes out byte for byte the same on every build.
float noise(int x, int y, int seed);

class Canvas {
  public:
    Canvas(int width, int height, std::uint32_t fill = Transparent);

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t at(int x, int y) const;
    void set(int x, int y, std::uint32_t colour);  // outside the picture: nothing

    void fillRect(int x0, int y0, int x1, int y1, std::uint32_t colour);  // x0 <= x < x1, y0 <= y < y1
    void fillEllipse(float cx, float cy, float rx, float ry, std::uint32_t colour);
    void line(int x0, int y0, int x1, int y1, std::uint32_t colour);
    // Every texel of the rectangle darkened or lightened by a noise of the given strength.
    void speckle(int x0, int y0, int x1, int y1, float strength, int seed);
    // Copies source with its top-left corner at (x, y); transparent texels of source are skipped.
    void blit(const Canvas& source, int x, int y);

    void savePng(const std::filesystem::path& path) const;
    // 24 bits without alpha: transparency is the magenta colour key.
    void saveBmp(const std::filesystem::path& path) const;

  private:
    int width_, height_;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace yeb::demo
