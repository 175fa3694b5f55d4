/*
 * Draws the market corner's tiles, two garments and one item picture, and saves them through the
 * helpers shared with the other demo pictures. Tile drawings get the top-left corner of their
 * place on the sheet and must offset their coordinates by it; garment drawings get a canvas of
 * their own plus a direction, and ignore the frame. Each drawing paints from back to front, so
 * reordering its calls changes what stays visible.
 */
#include "market_pictures.h"

#include "canvas.h"
#include "pictures.h"

namespace yeb::demo {
namespace {

constexpr int Tile = TileTexels;

// The back of the stall: shelves of jars and sacks under a striped awning whose scalloped edge hangs over them.
void stallShelves(Canvas& c, int x, int y) {
    c.fillRect(x, y, x + Tile, y + Tile, rgb(110, 74, 42));
    for (int shelf = 14; shelf < Tile; shelf += 9) c.fillRect(x, y + shelf, x + Tile, y + shelf + 2, rgb(76, 48, 26));
    for (int i = 0; i < 4; ++i) {
        // Jars end at row 14, where the upper shelf begins, and the sacks at about row 23 on the
        // lower one.
        c.fillRect(x + 3 + i * 7, y + 9, x + 7 + i * 7, y + 14, i % 2 == 0 ? rgb(90, 150, 200) : rgb(200, 90, 80));
        c.fillEllipse(static_cast<float>(x + 5 + i * 7), static_cast<float>(y + 20), 3.0f, 2.5f,
                      i % 2 == 0 ? rgb(214, 190, 130) : rgb(170, 200, 110));
    }
    for (int stripe = 0; stripe < 4; ++stripe)
        c.fillRect(x + stripe * 8, y, x + stripe * 8 + 8, y + 7,
                   stripe % 2 == 0 ? rgb(196, 50, 46) : rgb(240, 230, 204));
    // Scallop and stripe share a colour by index, so only the scallop's lower half shows, hanging
    // to row 9 where the jars start.
    for (int scallop = 0; scallop < 4; ++scallop)
        c.fillEllipse(static_cast<float>(x + scallop * 8 + 4), static_cast<float>(y + 7), 4.0f, 2.0f,
                      scallop % 2 == 0 ? rgb(196, 50, 46) : rgb(240, 230, 204));
}

// The counter seen from above: a board with apples, a bottle and a folded cloth on it.
void counter(Canvas& c, int x, int y) {
    // The four rows above and below the board are not painted and stay transparent on the sheet.
    c.fillRect(x, y + 4, x + Tile, y + Tile - 4, rgb(150, 104, 60));
    c.fillRect(x, y + 4, x + Tile, y + 6, rgb(176, 128, 76));
    c.fillRect(x, y + Tile - 6, x + Tile, y + Tile - 4, rgb(96, 62, 34));
    // The grain stops short of the light top edge and the dark bottom edge, which keep their flat
    // colour.
    c.speckle(x, y + 6, x + Tile, y + Tile - 6, 0.08f, 21);
    for (int i = 0; i < 3; ++i)
        c.fillEllipse(static_cast<float>(x + 6 + i * 4), static_cast<float>(y + 12 + (i % 2) * 3), 2.5f, 2.5f,
                      rgb(200, 40, 40));
    c.fillEllipse(static_cast<float>(x + 22), static_cast<float>(y + 14), 3.0f, 4.0f, rgb(60, 130, 90));
    c.fillRect(x + 21, y + 8, x + 23, y + 11, rgb(170, 150, 110));
    c.fillRect(x + 8, y + 19, x + 18, y + 24, rgb(220, 210, 170));
    c.fillRect(x + 8, y + 21, x + 18, y + 22, rgb(190, 60, 60));
}

// Base for the window and the door tile: it fills the whole tile, so it has to be called before
// anything else is drawn there. The beam on top comes after the speckle and keeps one even colour.
void innPlaster(Canvas& c, int x, int y) {
    c.fillRect(x, y, x + Tile, y + Tile, rgb(226, 214, 186));
    c.speckle(x, y, x + Tile, y + Tile, 0.06f, 22);
    c.fillRect(x, y, x + Tile, y + 3, rgb(110, 74, 40));
}

// The inn's front with a lit window between open shutters.
void innWindow(Canvas& c, int x, int y) {
    innPlaster(c, x, y);
    c.fillRect(x + 9, y + 9, x + 23, y + 24, rgb(250, 210, 120));
    c.fillRect(x + 15, y + 9, x + 17, y + 24, rgb(90, 60, 34));
    c.fillRect(x + 9, y + 16, x + 23, y + 17, rgb(90, 60, 34));
    c.fillRect(x + 4, y + 9, x + 9, y + 24, rgb(60, 110, 70));
    c.fillRect(x + 23, y + 9, x + 28, y + 24, rgb(60, 110, 70));
}

void innDoor(Canvas& c, int x, int y) {
    innPlaster(c, x, y);
    c.fillRect(x + 7, y + 6, x + 25, y + Tile, rgb(84, 52, 26));
    c.fillRect(x + 9, y + 8, x + 23, y + Tile, rgb(130, 86, 44));
    // Seams at 13 and 18; the leaf's right edge at 23 ends the loop.
    for (int plank = 13; plank < 23; plank += 5) c.fillRect(x + plank, y + 8, x + plank + 1, y + Tile, rgb(96, 62, 30));
    c.fillEllipse(static_cast<float>(x + 20), static_cast<float>(y + 20), 1.5f, 1.5f, rgb(220, 190, 80));
}

// A post with a board that shows a foaming mug: the inn's sign.
void innSign(Canvas& c, int x, int y) {
    c.fillRect(x + 4, y + 2, x + 8, y + Tile, rgb(100, 66, 36));
    c.fillRect(x + 4, y + 4, x + 28, y + 7, rgb(100, 66, 36));
    c.fillRect(x + 11, y + 8, x + 29, y + 26, rgb(70, 44, 22));
    c.fillRect(x + 12, y + 9, x + 28, y + 25, rgb(160, 112, 60));
    c.fillRect(x + 15, y + 13, x + 23, y + 23, rgb(230, 180, 60));
    c.fillRect(x + 23, y + 15, x + 26, y + 20, rgb(230, 180, 60));
    c.fillEllipse(static_cast<float>(x + 19), static_cast<float>(y + 13), 5.0f, 2.5f, rgb(250, 250, 240));
}

// A cap for the shopkeeper, seen from each side.
void cap(Canvas& c, int direction, int) {
    const std::uint32_t cloth = rgb(170, 40, 40);
    c.fillEllipse(16.0f, 6.0f, 8.0f, 4.5f, cloth);
    // Directions as in the body drawing: 0 faces the viewer, 1 left, 3 right; 2, seen from behind,
    // gets no peak.
    if (direction == 0) c.fillRect(9, 8, 23, 10, shade(cloth, 0.7f));
    if (direction == 1) c.fillRect(5, 8, 14, 10, shade(cloth, 0.7f));
    if (direction == 3) c.fillRect(18, 8, 27, 10, shade(cloth, 0.7f));
}

// An apron over the tunic for the innkeeper; from behind only its strings show.
void apron(Canvas& c, int direction, int) {
    const std::uint32_t linen = rgb(236, 232, 218);
    if (direction == 2) {
        c.fillRect(9, 27, 23, 29, linen);
        return;
    }
    // The bib moves with the turn: columns 11 to 20 from the front, 9 to 16 facing left, 15 to 22
    // facing right, always within the tunic's 9 to 22.
    const int left = direction == 1 ? 9 : (direction == 3 ? 15 : 11);
    c.fillRect(left, 20, left + (direction == 0 ? 10 : 8), 40, linen);
    c.fillRect(9, 27, 23, 29, linen);
}

void writeMarketIcons(const std::filesystem::path& folder) {
    Canvas jerkin(32, 32);
    const std::uint32_t hide = rgb(150, 96, 52);
    jerkin.fillRect(9, 7, 23, 28, hide);
    jerkin.fillRect(4, 8, 9, 18, hide);
    jerkin.fillRect(23, 8, 28, 18, hide);
    // Cuts the neck opening out of the hide; the speckle below skips transparent texels, so the
    // cut keeps the exact colour key.
    jerkin.fillRect(13, 7, 19, 11, Transparent);
    jerkin.fillRect(15, 11, 17, 28, shade(hide, 0.6f));
    for (int lace = 13; lace < 27; lace += 4) jerkin.fillRect(13, lace, 19, lace + 1, rgb(230, 210, 160));
    jerkin.speckle(4, 7, 28, 28, 0.1f, 23);
    saveItemPicture(jerkin, folder / "item_jerkin.png");
}

}  // namespace

void writeMarketPictures(const std::filesystem::path& folder) {
    writeSheet(folder / "tiles_market.png",
               {{0, stallShelves}, {1, counter}, {2, innWindow}, {3, innDoor}, {4, innSign}});
    writePiece(folder, "cap", cap);
    writePiece(folder, "apron", apron);
    writeMarketIcons(folder);
}

}  // namespace yeb::demo
