#include "system_pictures.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"

namespace yeb::demo {
namespace {

constexpr int Cell = 32;
constexpr std::uint32_t White = 0xFFFFFFFFu;

// Whether (x, y) of a size x size block lies inside the block's outline with corners rounded by radius.
bool insideRounded(int x, int y, int size, float radius) {
    const auto nearest = [size, radius](int v) {
        const float centre = static_cast<float>(v) + 0.5f;
        if (centre < radius) return radius - centre;
        if (centre > static_cast<float>(size) - radius) return centre - (static_cast<float>(size) - radius);
        return 0.0f;
    };
    const float dx = nearest(x);
    const float dy = nearest(y);
    return dx * dx + dy * dy <= radius * radius;
}

// Distance in texels from (x, y) to the block's outline; corners rounded as above.
float depthInside(int x, int y, int size, float radius) {
    float depth = static_cast<float>(std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y)));
    const float cx = std::clamp(static_cast<float>(x) + 0.5f, radius, static_cast<float>(size) - radius);
    const float cy = std::clamp(static_cast<float>(y) + 0.5f, radius, static_cast<float>(size) - radius);
    const float ex = static_cast<float>(x) + 0.5f - cx;
    const float ey = static_cast<float>(y) + 0.5f - cy;
    if (ex != 0.0f || ey != 0.0f) depth = radius - std::sqrt(ex * ex + ey * ey);
    return depth;
}

// The window background: three by three cells drawn as one rounded block, white so that the window's fill
// colour gives its colour, lighter at the top.
void background(Canvas& c) {
    const int size = 3 * Cell;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (insideRounded(x, y, size, 8.0f)) c.set(x, y, shade(White, 1.0f - 0.15f * static_cast<float>(y) / size));
}

// The window border beside it: a rounded line three texels wide with a darker inner edge, the middle left
// transparent. Drawn at half size it frames the list entries and the list cursor.
void border(Canvas& c) {
    const int size = 3 * Cell;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!insideRounded(x, y, size, 8.0f)) continue;
            const float depth = depthInside(x, y, size, 8.0f);
            if (depth < 3.0f)
                c.set(3 * Cell + x, y, White);
            else if (depth < 4.0f)
                c.set(3 * Cell + x, y, shade(White, 0.55f));
        }
}

// The input line's left end, middle and right end: a dark field with a light rim.
void inputBox(Canvas& c) {
    const int top = 3 * Cell;
    const std::uint32_t field = 0xFF141820u;
    const std::uint32_t rim = 0xFFB0B8C8u;
    c.fillRect(3 * Cell, top + 4, 6 * Cell, top + Cell - 4, field);
    c.fillRect(3 * Cell + 2, top + 4, 6 * Cell - 2, top + 6, rim);
    c.fillRect(3 * Cell + 2, top + Cell - 6, 6 * Cell - 2, top + Cell - 4, rim);
    c.fillRect(3 * Cell + 2, top + 4, 3 * Cell + 4, top + Cell - 4, rim);
    c.fillRect(6 * Cell - 4, top + 4, 6 * Cell - 2, top + Cell - 4, rim);
    c.fillRect(3 * Cell, top + 4, 3 * Cell + 2, top + Cell - 4, Transparent);
    c.fillRect(6 * Cell - 2, top + 4, 6 * Cell, top + Cell - 4, Transparent);
}

// A marker pointing down at what Action would reach, in the cell at (column, row).
void marker(Canvas& c, int column, int row, std::uint32_t colour) {
    const int x = column * Cell;
    const int y = row * Cell;
    for (int r = 0; r < 20; ++r) c.fillRect(x + 6 + r / 2, y + 6 + r, x + Cell - 6 - r / 2, y + 7 + r, colour);
    c.line(x + 6, y + 6, x + Cell / 2, y + 26, shade(colour, 0.5f));
    c.line(x + Cell - 7, y + 6, x + Cell / 2, y + 26, shade(colour, 0.5f));
}

void writeSkin(const std::filesystem::path& path) {
    Canvas c(8 * Cell, 8 * Cell);
    background(c);
    border(c);
    inputBox(c);
    marker(c, 6, 1, 0xFF60D060u);  // a character that lives
    marker(c, 6, 2, 0xFFA0A0A0u);  // a corpse, or a turret to man
    marker(c, 7, 1, 0xFF60A0E0u);  // a vehicle to board
    c.saveBmp(path);
}

void writeLoot(const std::filesystem::path& path) {
    Canvas c(8 * Cell, 8 * Cell);
    // The canopy fills the top-left quarter: a dome of alternating panels with its cords.
    const std::uint32_t panels[2] = {0xFFE04040u, 0xFFF0F0F0u};
    for (int y = 8; y < 72; ++y)
        for (int x = 0; x < 128; ++x) {
            const float dx = (static_cast<float>(x) - 64.0f) / 60.0f;
            const float dy = (static_cast<float>(y) - 72.0f) / 62.0f;
            if (dx * dx + dy * dy <= 1.0f) c.set(x, y, panels[(x / 16) % 2]);
        }
    for (int cord = 0; cord <= 4; ++cord) c.line(8 + 28 * cord, 72, 64, 120, 0xFF605040u);
    // The coin and the experience orb, one 64-texel square each along the top row.
    c.fillEllipse(160.0f, 32.0f, 26.0f, 26.0f, 0xFFC89820u);
    c.fillEllipse(160.0f, 32.0f, 20.0f, 20.0f, 0xFFF0C840u);
    c.fillEllipse(152.0f, 24.0f, 5.0f, 5.0f, 0xFFFFF0B0u);
    c.fillEllipse(224.0f, 32.0f, 26.0f, 26.0f, 0xFF3060C0u);
    c.fillEllipse(224.0f, 32.0f, 18.0f, 18.0f, 0xFF70B0F0u);
    c.fillEllipse(216.0f, 24.0f, 5.0f, 5.0f, 0xFFE0F4FFu);
    c.saveBmp(path);
}

}  // namespace

void writeSystemPictures(const std::filesystem::path& folder) {
    writeSkin(folder / "S0.bmp");
    writeLoot(folder / "S1.bmp");
}

}  // namespace yeb::demo
