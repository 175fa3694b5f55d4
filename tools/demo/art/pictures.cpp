/*
 * Draws tiles, character pieces, portraits, doors, items and icons, and holds the sheet, piece and
 * item writers that the market pictures use too. Tile drawings paint at an offset on a shared
 * sheet, while figure drawings get a fresh canvas per direction and frame. Grain and variation
 * come from noise with fixed seeds, so a rerun gives the same pictures. Texels left alone or
 * painted Transparent stay in the colour key. Nothing here creates the folder, and a failed save
 * throws, leaving the remaining pictures unwritten.
 */
#include "pictures.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "canvas.h"

namespace yeb::demo {

constexpr int Tile = TileTexels;

// Unused tiles stay transparent.
void writeSheet(const std::filesystem::path& path, const std::vector<std::pair<int, TileDrawing>>& tiles) {
    Canvas sheet(8 * Tile, 8 * Tile);
    // Eight tiles to a row: number 9 lands in the second column of the second row. Only 0 to 63
    // fit, and a higher number is drawn outside the sheet and lost without an error.
    for (const auto& [number, draw] : tiles) draw(sheet, number % 8 * Tile, number / 8 * Tile);
    sheet.savePng(path);
}

namespace {

TileDrawing plain(std::uint32_t colour, float roughness, int seed) {
    // Captured by value because the drawing runs after this call has returned. The grain follows
    // sheet coordinates, so the same arguments give a different pattern in another tile.
    return [=](Canvas& c, int x, int y) {
        c.fillRect(x, y, x + Tile, y + Tile, colour);
        c.speckle(x, y, x + Tile, y + Tile, roughness, seed);
    };
}

void flowers(Canvas& c, int x, int y) {
    // Same colour, roughness and seed as the plain grass tile; change both together or the flower
    // tiles stand out.
    plain(rgb(72, 140, 60), 0.18f, 1)(c, x, y);
    const std::array<std::uint32_t, 3> petals{rgb(240, 220, 80), rgb(230, 120, 160), rgb(250, 250, 250)};
    for (int i = 0; i < 7; ++i) {
        // Noise below 1 times 26 truncates to 0 to 25, so centres lie 3 to 28 texels in and the
        // radius of 2 stays inside the tile.
        const int fx = x + 3 + static_cast<int>(noise(i, 1, 7) * 26),
                  fy = y + 3 + static_cast<int>(noise(i, 2, 7) * 26);
        c.fillEllipse(static_cast<float>(fx), static_cast<float>(fy), 2.0f, 2.0f,
                      petals[static_cast<std::size_t>(i % 3)]);
    }
}

void cobbles(Canvas& c, int x, int y) {
    c.fillRect(x, y, x + Tile, y + Tile, rgb(90, 86, 80));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col) {
            // Odd rows shift by 5 so the joints do not line up. Their third stone is centred 33
            // texels in and spills over the tile's right edge, so the sheet must draw the tile to
            // its right afterwards; water fills that one completely.
            const float cx = static_cast<float>(x + col * 11 + (row % 2) * 5 + 6),
                        cy = static_cast<float>(y + row * 8 + 4);
            c.fillEllipse(cx, cy, 5.0f, 3.5f, shade(rgb(150, 146, 138), 0.85f + 0.3f * noise(col, row, 3)));
        }
}

// Four frames of water: the ripples move down by two texels a frame so the animation loops.
TileDrawing water(int frame) {
    return [frame](Canvas& c, int x, int y) {
        c.fillRect(x, y, x + Tile, y + Tile, rgb(40, 90, 170));
        for (int band = 0; band < 4; ++band) {
            // Bands start at rows 0, 8, 16 and 24 and in frame 3 at 6, 14, 22 and 30; one more
            // step would bring each to the next one's starting row.
            const int by = y + (band * 8 + frame * 2) % Tile;
            for (int i = 0; i < Tile; ++i) {
                const int wave = static_cast<int>(
                    std::lrint(std::sin(static_cast<float>(i) * 0.4f + static_cast<float>(band)) * 1.5f));
                c.set(x + i, by + wave, rgb(120, 170, 230));
            }
        }
    };
}

void planks(Canvas& c, int x, int y) {
    c.fillRect(x, y, x + Tile, y + Tile, rgb(150, 104, 60));
    c.speckle(x, y, x + Tile, y + Tile, 0.1f, 4);
    for (int i = 0; i < Tile; i += 8) c.fillRect(x, y + i, x + Tile, y + i + 1, rgb(100, 66, 36));
}

void stoneWall(Canvas& c, int x, int y) {
    c.fillRect(x, y, x + Tile, y + Tile, rgb(70, 70, 76));
    for (int row = 0; row < 4; ++row)
        for (int col = -1; col < 3; ++col) {
            const int bx = x + col * 16 + (row % 2) * 8, by = y + row * 8;
            // Odd rows shift by half a stone, so column -1 supplies the left half stone: bx is 8
            // left of the tile, and the clip leaves texels 0 to 6. In even rows columns -1 and 2
            // clip to an empty rectangle. Insetting by 1 on each side leaves two-texel joints.
            c.fillRect(std::max(bx + 1, x), by + 1, std::min(bx + 15, x + Tile), by + 7,
                       shade(rgb(128, 126, 130), 0.8f + 0.35f * noise(col, row, 5)));
        }
}

void fence(Canvas& c, int x, int y) {
    for (int post = 2; post < Tile; post += 10) c.fillRect(x + post, y + 4, x + post + 4, y + Tile, rgb(120, 80, 40));
    c.fillRect(x, y + 10, x + Tile, y + 13, rgb(140, 96, 52));
    c.fillRect(x, y + 22, x + Tile, y + 25, rgb(140, 96, 52));
}

void hedge(Canvas& c, int x, int y) {
    // The nine ellipses are 12 and 11 texels apart with a radius of 7, so neighbours overlap; each
    // has its own brightness between 0.8 and 1.2.
    for (int i = 0; i < 9; ++i)
        c.fillEllipse(static_cast<float>(x + 4 + (i % 3) * 12), static_cast<float>(y + 5 + (i / 3) * 11), 7.0f, 7.0f,
                      shade(rgb(40, 110, 45), 0.8f + 0.4f * noise(i, 0, 6)));
}

void plaster(Canvas& c, int x, int y) {
    plain(rgb(226, 214, 186), 0.06f, 8)(c, x, y);
    c.fillRect(x, y, x + 3, y + Tile, rgb(110, 74, 40));
    c.fillRect(x + Tile - 3, y, x + Tile, y + Tile, rgb(110, 74, 40));
}

void canopy(Canvas& c, int x, int y) {
    // Noise rows 3, 4 and 5 give x, y and brightness, so the three do not follow each other; later
    // blobs cover earlier ones.
    for (int i = 0; i < 12; ++i)
        c.fillEllipse(static_cast<float>(x + 6 + noise(i, 3, 9) * 20), static_cast<float>(y + 6 + noise(i, 4, 9) * 20),
                      7.0f, 7.0f, shade(rgb(34, 96, 40), 0.75f + 0.5f * noise(i, 5, 9)));
}

void roof(Canvas& c, int x, int y) {
    c.fillRect(x, y, x + Tile, y + Tile, rgb(150, 60, 44));
    for (int row = 0; row < Tile; row += 6) {
        c.fillRect(x, y + row, x + Tile, y + row + 1, rgb(100, 36, 28));
        for (int col = (row / 6 % 2) * 4; col < Tile; col += 8)
            c.fillRect(x + col, y + row, x + col + 1, y + row + 6, rgb(110, 40, 30));
    }
}

void writeTileSheets(const std::filesystem::path& folder) {
    writeSheet(folder / "tiles_ground.png", {{0, plain(rgb(72, 140, 60), 0.18f, 1)},
                                             {1, flowers},
                                             {2, plain(rgb(150, 118, 74), 0.15f, 2)},
                                             {3, cobbles},
                                             {4, water(0)},
                                             {5, water(1)},
                                             {6, water(2)},
                                             {7, water(3)},
                                             {8, planks},
                                             {9, plain(rgb(220, 200, 140), 0.1f, 3)}});
    writeSheet(folder / "tiles_walls.png", {{0, stoneWall}, {1, fence}, {2, hedge}, {3, plaster}});
    writeSheet(folder / "tiles_top.png", {{0, canopy}, {1, roof}});
}

void body(Canvas& c, int direction, int frame) {
    const std::uint32_t skin = rgb(232, 190, 150), tunic = rgb(70, 100, 160), legs = rgb(60, 50, 40);
    // Frame 0 stands; frame 1 moves both legs to columns 14 to 17, one over the other, and frame 2
    // spreads them to 8 to 11 and 20 to 23.
    const int stride = frame == 0 ? 0 : (frame == 1 ? 3 : -3);
    c.fillRect(11 + stride, 34, 15 + stride, 46, legs);
    c.fillRect(17 - stride, 34, 21 - stride, 46, legs);
    c.fillRect(9, 18, 23, 36, tunic);
    c.fillRect(6, 19, 9, 32, skin);
    c.fillRect(23, 19, 26, 32, skin);
    c.fillEllipse(16.0f, 11.0f, 7.0f, 8.0f, skin);
    const std::uint32_t eye = rgb(30, 30, 40);
    // The eyes fix what the direction numbers mean: 0 faces the viewer, 1 left, 3 right, and 2
    // shows the back. Hair, cap and apron follow the same numbers.
    if (direction == 0) c.set(13, 11, eye), c.set(19, 11, eye);
    if (direction == 1) c.set(11, 11, eye);
    if (direction == 3) c.set(21, 11, eye);
}

FigureDrawing hair(std::uint32_t colour, bool longHair) {
    return [=](Canvas& c, int direction, int) {
        c.fillEllipse(16.0f, 7.0f, 8.0f, 5.0f, colour);
        if (direction == 2) c.fillEllipse(16.0f, 11.0f, 8.0f, 7.0f, colour);
        // Falls behind the head in a side view: columns 16 to 23 facing left, 8 to 15 facing
        // right. For direction 2 both bounds are 16, which fills nothing.
        if (longHair && direction != 0) c.fillRect(direction == 3 ? 8 : 16, 8, direction == 1 ? 24 : 16, 24, colour);
        // Front and back views get a lock on each side instead.
        if (longHair && direction != 1 && direction != 3)
            c.fillRect(8, 8, 11, 22, colour), c.fillRect(21, 8, 24, 22, colour);
    };
}

void writePortrait(const std::filesystem::path& path, std::uint32_t hairColour) {
    Canvas c(64, 64, rgb(60, 70, 90));
    c.fillRect(14, 48, 50, 64, rgb(70, 100, 160));
    c.fillEllipse(32.0f, 32.0f, 16.0f, 19.0f, rgb(232, 190, 150));
    c.fillEllipse(32.0f, 17.0f, 18.0f, 9.0f, hairColour);
    c.fillEllipse(25.0f, 32.0f, 2.0f, 2.0f, rgb(30, 30, 40));
    c.fillEllipse(39.0f, 32.0f, 2.0f, 2.0f, rgb(30, 30, 40));
    c.line(27, 42, 37, 42, rgb(150, 80, 70));
    c.savePng(path);
}

// A door type's picture holds eight columns and four rows of cells, one for each look a door can pick; the
// demo's doors all look alike, so every cell holds the same drawing.
void saveDoorSheet(const Canvas& cell, const std::filesystem::path& path) {
    Canvas sheet(cell.width() * 8, cell.height() * 4);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 8; ++column) sheet.blit(cell, column * cell.width(), row * cell.height());
    sheet.savePng(path);
}

// The door's leaf seen from the front, its edge from the side and its top from above.
void writeDoor(const std::filesystem::path& folder) {
    const std::uint32_t wood = rgb(120, 78, 40), seam = rgb(84, 52, 26);
    Canvas front(32, 64, wood);
    for (int x = 0; x < 32; x += 8) front.fillRect(x, 0, x + 1, 64, seam);
    front.fillRect(0, 10, 32, 13, seam);
    front.fillRect(0, 50, 32, 53, seam);
    front.fillEllipse(26.0f, 34.0f, 2.0f, 2.0f, rgb(220, 190, 80));
    front.speckle(0, 0, 32, 64, 0.08f, 13);
    saveDoorSheet(front, folder / "door_front.png");
    // Edge darker and top lighter than the front, so one wood colour reads as three differently
    // lit faces.
    Canvas side(8, 64, shade(wood, 0.8f));
    side.fillRect(3, 0, 4, 64, seam);
    saveDoorSheet(side, folder / "door_side.png");
    Canvas top(32, 8, shade(wood, 1.15f));
    for (int x = 0; x < 32; x += 8) top.fillRect(x, 0, x + 1, 8, seam);
    saveDoorSheet(top, folder / "door_top.png");
}

// A garden gate's leaf: as high as the fence it closes (the lower half of the door's picture; the upper half is
// left clear), so that whoever stands behind it is seen over it as over the fence. The same drawing serves as
// its shadow, its body and its overlay.
void writeGate(const std::filesystem::path& folder) {
    const std::uint32_t post = rgb(120, 80, 40), rail = rgb(140, 96, 52);
    Canvas leaf(32, 64);
    for (int x = 3; x < 29; x += 6) leaf.fillRect(x, 38, x + 3, 62, post);
    leaf.fillRect(0, 34, 3, 64, post);
    leaf.fillRect(29, 34, 32, 64, post);
    // Within the lower half these are rows 10 and 22, as on the fence tile, in the same colours;
    // change both together.
    leaf.fillRect(0, 42, 32, 45, rail);
    leaf.fillRect(0, 54, 32, 57, rail);
    leaf.line(3, 54, 28, 45, rail);
    saveDoorSheet(leaf, folder / "gate.png");
}

void writeIcon(const std::filesystem::path& path, int size, const std::function<void(Canvas&)>& draw) {
    Canvas c(size, size);
    draw(c);
    c.savePng(path);
}

// Item pictures are drawn at 32 by 32 and enlarged on saving, while writeIcon saves at the size
// drawn.
void writeItemPicture(const std::filesystem::path& path, const std::function<void(Canvas&)>& draw) {
    Canvas c(32, 32);
    draw(c);
    saveItemPicture(c, path);
}

void writeIcons(const std::filesystem::path& folder) {
    writeItemPicture(folder / "item_key.png", [](Canvas& c) {
        c.fillEllipse(10.0f, 16.0f, 7.0f, 7.0f, rgb(214, 170, 60));
        c.fillEllipse(10.0f, 16.0f, 3.0f, 3.0f, Transparent);
        c.fillRect(16, 15, 30, 18, rgb(214, 170, 60));
        c.fillRect(24, 18, 26, 23, rgb(214, 170, 60));
        c.fillRect(28, 18, 30, 22, rgb(214, 170, 60));
    });
    writeItemPicture(folder / "item_potion.png", [](Canvas& c) {
        c.fillRect(13, 4, 19, 11, rgb(200, 200, 210));
        c.fillEllipse(16.0f, 20.0f, 10.0f, 10.0f, rgb(200, 40, 60));
        c.fillEllipse(12.0f, 16.0f, 2.0f, 3.0f, rgb(255, 170, 180));
    });
    writeItemPicture(folder / "item_sword.png", [](Canvas& c) {
        // The blade is a chain of 3 by 3 squares, each one texel right and up from the last, from
        // (8, 22) to (27, 3).
        for (int i = 0; i < 20; ++i) c.fillRect(8 + i, 22 - i, 11 + i, 25 - i, rgb(200, 204, 214));
        c.fillRect(4, 24, 12, 27, rgb(140, 100, 50));
        c.fillRect(6, 20, 9, 30, rgb(170, 130, 60));
    });
    writeItemPicture(folder / "item_sling.png", [](Canvas& c) {
        c.fillRect(14, 16, 18, 30, rgb(120, 80, 40));
        c.line(16, 16, 6, 4, rgb(120, 80, 40));
        c.line(16, 16, 26, 4, rgb(120, 80, 40));
        c.line(6, 4, 26, 4, rgb(200, 180, 150));
    });
    writeItemPicture(folder / "item_stone.png", [](Canvas& c) {
        c.fillEllipse(16.0f, 18.0f, 7.0f, 6.0f, rgb(130, 128, 124));
        c.speckle(8, 11, 24, 25, 0.2f, 11);
    });
    writeIcon(folder / "stat_hp.png", 16, [](Canvas& c) {
        c.fillEllipse(5.0f, 6.0f, 4.0f, 4.0f, rgb(210, 40, 50));
        c.fillEllipse(11.0f, 6.0f, 4.0f, 4.0f, rgb(210, 40, 50));
        // Each row loses one texel on both sides: from columns 2 to 13 down to 7 and 8, the
        // heart's point.
        for (int i = 0; i < 6; ++i) c.fillRect(2 + i, 8 + i, 14 - i, 9 + i, rgb(210, 40, 50));
    });
    writeIcon(folder / "stat_power.png", 16, [](Canvas& c) { c.fillRect(3, 3, 13, 13, rgb(230, 160, 40)); });
    writeIcon(folder / "stat_guard.png", 16, [](Canvas& c) {
        c.fillRect(3, 2, 13, 9, rgb(90, 120, 190));
        c.fillEllipse(8.0f, 9.0f, 5.0f, 5.0f, rgb(90, 120, 190));
    });
    writeIcon(folder / "area_hand.png", 16,
              [](Canvas& c) { c.fillEllipse(8.0f, 8.0f, 5.0f, 6.0f, rgb(232, 190, 150)); });
    writeIcon(folder / "area_body.png", 16, [](Canvas& c) { c.fillRect(4, 3, 12, 14, rgb(70, 100, 160)); });
}

}  // namespace

// Each frame picture holds eight slices of the figure side by side.
void writePiece(const std::filesystem::path& folder, const std::string& stem, const FigureDrawing& draw) {
    for (int direction = 0; direction < 4; ++direction) {
        for (int frame = 0; frame < 3; ++frame) {
            // A new canvas for each frame, or the strides would pile up on each other; twelve
            // pictures per piece in all.
            Canvas figure(32, 48);
            draw(figure, direction, frame);
            Canvas strip(8 * 32, 48);
            for (int slice = 0; slice < 8; ++slice) strip.blit(figure, slice * 32, 0);
            strip.savePng(folder / pieceFrameName(stem, direction, frame));
        }
    }
}

void saveItemPicture(const Canvas& drawing, const std::filesystem::path& path) {
    constexpr int Cell = 128;
    // The drawing must be square with a side that divides 128, since at does not check its range;
    // 32 gives a scale of 4. Whole blocks without blending keep the colour key exact at the edges.
    const int scale = Cell / drawing.width();
    Canvas large(Cell, Cell);
    for (int y = 0; y < Cell; ++y)
        for (int x = 0; x < Cell; ++x) large.set(x, y, drawing.at(x / scale, y / scale));
    large.savePng(path);
}

// For example body, direction 2, frame 1 gives body_d2_f1.png.
std::string pieceFrameName(const std::string& stem, int direction, int frame) {
    return stem + "_d" + std::to_string(direction) + "_f" + std::to_string(frame) + ".png";
}

void writePictures(const std::filesystem::path& folder) {
    writeTileSheets(folder);
    writePiece(folder, "body", body);
    // The short and long hair colours are repeated in the writePortrait calls below, so change
    // them in pairs.
    writePiece(folder, "hair_short", hair(rgb(90, 56, 30), false));
    writePiece(folder, "hair_long", hair(rgb(220, 200, 120), true));
    writePiece(folder, "hair_grey", hair(rgb(190, 190, 196), false));
    writePortrait(folder / "portrait_short.png", rgb(90, 56, 30));
    writePortrait(folder / "portrait_long.png", rgb(220, 200, 120));
    writeDoor(folder);
    writeGate(folder);
    writeIcons(folder);
}

}  // namespace yeb::demo
