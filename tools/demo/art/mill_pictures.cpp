#include "mill_pictures.h"

#include <cmath>

#include "canvas.h"

namespace yeb::demo {
namespace {

// The look's picture holds this many cells side by side (demo/data/looks.json says so too), each the wheel
// turned on by a quarter of the angle between its spokes, so that the last cell leads back into the first.
constexpr int MillCells = 4;
constexpr int CellWidth = 96;
constexpr int CellHeight = 80;
constexpr int Spokes = 8;
constexpr float Pi = 3.14159265f;

constexpr std::uint32_t Wood = rgb(128, 86, 46);
constexpr std::uint32_t DarkWood = rgb(84, 54, 28);

// The house on the shore, its right wall over the water where the wheel's axle goes in.
void millHouse(Canvas& c, int x) {
    c.fillRect(x + 6, 34, x + 60, 78, rgb(226, 214, 186));
    c.speckle(x + 6, 34, x + 60, 78, 0.06f, 51);
    c.fillRect(x + 6, 34, x + 9, 78, rgb(110, 74, 40));
    c.fillRect(x + 57, 34, x + 60, 78, rgb(110, 74, 40));
    for (int row = 0; row < 18; ++row) {
        const int half = 3 + row * 28 / 17;
        c.fillRect(x + 33 - half, 16 + row, x + 33 + half, 17 + row,
                   row % 5 == 4 ? rgb(100, 36, 28) : rgb(150, 60, 44));
    }
    c.fillRect(x + 26, 56, x + 40, 78, DarkWood);
    c.fillRect(x + 12, 44, x + 22, 54, rgb(70, 90, 110));
}

// The wheel turned by angle: a rim on spokes, with a paddle at the end of each spoke; clear between them.
Canvas wheel(float angle) {
    constexpr float Middle = 24.0f;
    Canvas c(48, 48);
    c.fillEllipse(Middle, Middle, 20.0f, 20.0f, DarkWood);
    c.fillEllipse(Middle, Middle, 17.0f, 17.0f, Transparent);
    for (int spoke = 0; spoke < Spokes; ++spoke) {
        const float a = angle + static_cast<float>(spoke) * 2.0f * Pi / Spokes;
        const float ex = Middle + 21.0f * std::cos(a), ey = Middle + 21.0f * std::sin(a);
        c.line(24, 24, static_cast<int>(std::lrint(ex)), static_cast<int>(std::lrint(ey)), Wood);
        c.fillEllipse(ex, ey, 3.0f, 3.0f, Wood);
    }
    c.fillEllipse(Middle, Middle, 4.0f, 4.0f, rgb(70, 72, 80));
    return c;
}

}  // namespace

void writeMillPictures(const std::filesystem::path& folder) {
    Canvas sheet(CellWidth * MillCells, CellHeight);
    for (int cell = 0; cell < MillCells; ++cell) {
        const int x = cell * CellWidth;
        millHouse(sheet, x);
        sheet.blit(wheel(static_cast<float>(cell) * 2.0f * Pi / Spokes / MillCells), x + 48, 31);
    }
    sheet.savePng(folder / "look_mill.png");
}

}  // namespace yeb::demo
