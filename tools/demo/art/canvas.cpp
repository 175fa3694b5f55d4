/*
 * Holds a picture as one row-major array of ARGB texels, draws on it and writes it out through
 * stb_image_write. All drawing ends in set, which drops texels outside the picture, so callers may
 * draw shapes that overhang an edge; at has no such check. Transparency is a colour, not an alpha
 * value: drawing with Transparent cuts holes, and speckle and blit pass over such texels. A failed
 * save throws std::runtime_error.
 */
#include "canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace yeb::demo {

std::uint32_t shade(std::uint32_t colour, float factor) {
    const auto channel = [&](int shift) {
        // Rounded, then clamped, so a bright channel saturates instead of spilling into its
        // neighbour: 200 * 1.5 = 300 becomes 255.
        const float value = static_cast<float>((colour >> shift) & 255u) * factor;
        return static_cast<std::uint32_t>(std::clamp(std::lrint(value), 0L, 255L)) << shift;
    };
    return (colour & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}

float noise(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits fit a float exactly, so dividing by 2^24 can never round up to 1.
    return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

Canvas::Canvas(int width, int height, std::uint32_t fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

std::uint32_t Canvas::at(int x, int y) const {
    // x and y must lie inside the picture: a wrong x would read from another row or past the
    // array.
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
}

void Canvas::set(int x, int y, std::uint32_t colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] = colour;
}

void Canvas::fillRect(int x0, int y0, int x1, int y1, std::uint32_t colour) {
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) set(x, y, colour);
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, std::uint32_t colour) {
    const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Measured from the texel's centre, hence the half; both radii must be above zero.
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx;
            const float dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f) set(x, y, colour);
        }
    }
}

void Canvas::line(int x0, int y0, int x1, int y1, std::uint32_t colour) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Integer Bresenham with both ends drawn: error tells which axis steps next, and both may in
    // one round. From (0, 0) to (4, 2) it sets (0, 0), (1, 1), (2, 1), (3, 2), (4, 2).
    for (int error = dx + dy;;) {
        set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) return;
        const int twice = 2 * error;
        if (twice >= dy) error += dy, x0 += sx;
        if (twice <= dx) error += dx, y0 += sy;
    }
}

void Canvas::speckle(int x0, int y0, int x1, int y1, float strength, int seed) {
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) {
            // A shaded magenta would no longer equal the colour key and would show up as a visible
            // dot.
            if (at(x, y) == Transparent) continue;
            set(x, y, shade(at(x, y), 1.0f + strength * (noise(x, y, seed) * 2.0f - 1.0f)));
        }
    }
}

void Canvas::blit(const Canvas& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy)
        for (int sx = 0; sx < source.width(); ++sx)
            if (source.at(sx, sy) != Transparent) set(x + sx, y + sy, source.at(sx, sy));
}

void Canvas::saveBmp(const std::filesystem::path& path) const {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels_.size() * 3);
    for (std::uint32_t p : pixels_) {
        rgb.push_back(static_cast<std::uint8_t>(p >> 16));
        rgb.push_back(static_cast<std::uint8_t>(p >> 8));
        rgb.push_back(static_cast<std::uint8_t>(p));
    }
    if (!stbi_write_bmp(path.string().c_str(), width_, height_, 3, rgb.data()))
        throw std::runtime_error("cannot write " + path.string());
}

void Canvas::savePng(const std::filesystem::path& path) const {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(pixels_.size() * 4);
    for (std::uint32_t p : pixels_) {
        rgba.push_back(static_cast<std::uint8_t>(p >> 16));
        rgba.push_back(static_cast<std::uint8_t>(p >> 8));
        rgba.push_back(static_cast<std::uint8_t>(p));
        // Alpha goes last in the file though it is the top byte here. Transparent has alpha 255,
        // so cleared texels are saved as opaque magenta.
        rgba.push_back(static_cast<std::uint8_t>(p >> 24));
    }
    if (!stbi_write_png(path.string().c_str(), width_, height_, 4, rgba.data(), width_ * 4))
        throw std::runtime_error("cannot write " + path.string());
}

}  // namespace yeb::demo
