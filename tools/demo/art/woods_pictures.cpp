#include "woods_pictures.h"

#include <algorithm>
#include <cmath>

#include "canvas.h"
#include "pictures.h"

namespace yeb::demo {
namespace {

constexpr std::uint32_t Wood = rgb(128, 86, 46);
constexpr std::uint32_t DarkWood = rgb(84, 54, 28);
constexpr std::uint32_t Iron = rgb(70, 72, 80);
constexpr std::uint32_t Shadow = rgb(20, 24, 20);

// A deep green hood with a dark face opening; from behind it covers the whole head.
void hood(Canvas& c, int direction, int) {
    const std::uint32_t cloth = rgb(46, 84, 50);
    c.fillEllipse(16.0f, 9.0f, 9.0f, 8.0f, cloth);
    c.fillRect(8, 12, 24, 20, cloth);
    if (direction == 2) return;
    const float faceX = direction == 1 ? 12.0f : direction == 3 ? 20.0f : 16.0f;
    c.fillEllipse(faceX, 12.0f, 5.0f, 5.0f, rgb(200, 160, 124));
    c.fillRect(static_cast<int>(faceX) - 5, 14, static_cast<int>(faceX) + 5, 17, rgb(30, 40, 32));  // the mask
    const std::uint32_t eye = rgb(240, 230, 200);
    if (direction == 0) c.set(14, 11, eye), c.set(18, 11, eye);
    if (direction == 1) c.set(10, 11, eye);
    if (direction == 3) c.set(22, 11, eye);
}

// A grey wolf on all fours, drawn in the figure's lower part where a person's legs are, so that it stands on the
// same feet. From the side it shows its length; from the front and back its chest or its tail.
void wolf(Canvas& c, int direction, int frame) {
    const std::uint32_t fur = rgb(124, 120, 114), back = rgb(88, 84, 80), belly = rgb(176, 170, 160);
    const int stride = frame == 0 ? 0 : (frame == 1 ? 2 : -2);
    if (direction == 1 || direction == 3) {
        // Drawn facing east; facing west is its mirror.
        const bool west = direction == 1;
        const auto at = [west](int x) { return west ? 31 - x : x; };
        const auto span = [&](int x0, int y0, int x1, int y1, std::uint32_t colour) {
            c.fillRect(std::min(at(x0), at(x1 - 1)), y0, std::max(at(x0), at(x1 - 1)) + 1, y1, colour);
        };
        for (const int leg : {8, 11, 20, 23}) span(leg + (leg % 2 == 0 ? stride : -stride), 38, leg + 2, 47, back);
        c.fillEllipse(static_cast<float>(at(15)), 35.0f, 10.0f, 5.0f, fur);
        span(6, 30, 24, 33, back);
        span(0, 30, 6, 33, back);  // the tail
        c.fillEllipse(static_cast<float>(at(26)), 30.0f, 5.0f, 4.0f, fur);
        span(28, 30, 32, 33, belly);  // the muzzle
        span(24, 24, 26, 28, back);   // an ear
        c.set(at(27), 29, rgb(240, 200, 80));
        return;
    }
    for (const int leg : {10, 20}) c.fillRect(leg, 38 + (leg == 10 ? stride : -stride), leg + 3, 47, back);
    c.fillEllipse(16.0f, 35.0f, 7.0f, 7.0f, fur);
    if (direction == 2) {
        c.fillRect(15, 36, 18, 46, back);  // the tail hangs down its back
        c.fillEllipse(16.0f, 27.0f, 5.0f, 5.0f, back);
    } else {
        c.fillEllipse(16.0f, 37.0f, 4.0f, 5.0f, belly);
        c.fillEllipse(16.0f, 27.0f, 5.0f, 5.0f, fur);
        c.fillRect(15, 29, 18, 32, belly);
        c.set(14, 26, rgb(240, 200, 80));
        c.set(18, 26, rgb(240, 200, 80));
    }
    c.fillRect(11, 21, 13, 25, back);
    c.fillRect(19, 21, 21, 25, back);
}

void writeIcons(const std::filesystem::path& folder) {
    Canvas bow(32, 32);
    for (int i = 0; i < 26; ++i) {
        const float t = static_cast<float>(i) / 25.0f;
        const int x = 8 + static_cast<int>(std::lrint(10.0f * std::sin(t * 3.1415927f)));
        bow.fillRect(x, 3 + i, x + 3, 4 + i, Wood);
    }
    bow.line(9, 3, 9, 28, rgb(230, 226, 210));
    bow.fillRect(14, 13, 19, 18, DarkWood);
    saveItemPicture(bow, folder / "item_bow.png");
    Canvas arrows(32, 32);
    for (int k = 0; k < 3; ++k) {
        const int x = 9 + 6 * k;
        arrows.fillRect(x, 8, x + 2, 28, Wood);
        arrows.fillRect(x - 1, 4, x + 3, 8, Iron);
        arrows.fillRect(x - 2, 24, x + 4, 29, rgb(220, 60, 50));
    }
    saveItemPicture(arrows, folder / "item_arrows.png");
    Canvas fangs(32, 32);
    for (const int x : {9, 19}) {
        for (int i = 0; i < 12; ++i) fangs.fillRect(x + i / 3, 8 + i, x + 5 - i / 3, 9 + i, rgb(236, 230, 212));
    }
    saveItemPicture(fangs, folder / "item_fangs.png");
}

// Looks are drawn about their centre; a shot's look points east, the way an angle of 0 flies.
void writeLooks(const std::filesystem::path& folder) {
    Canvas arrow(24, 6);
    arrow.fillRect(2, 2, 20, 4, rgb(150, 104, 60));
    arrow.fillRect(18, 1, 24, 5, rgb(200, 204, 214));
    arrow.fillRect(0, 0, 5, 2, rgb(230, 70, 60));
    arrow.fillRect(0, 4, 5, 6, rgb(230, 70, 60));
    arrow.savePng(folder / "look_arrow.png");
    Canvas stone(8, 8);
    stone.fillEllipse(4.0f, 4.0f, 3.5f, 3.0f, rgb(150, 148, 140));
    stone.set(3, 3, rgb(210, 208, 200));
    stone.savePng(folder / "look_stone.png");
    Canvas drop(3, 14);
    drop.fillRect(1, 0, 2, 14, rgb(200, 220, 255));
    drop.fillRect(0, 8, 3, 14, rgb(170, 196, 240));
    drop.savePng(folder / "look_raindrop.png");
    // A soft cloud shadow: overlapping puffs, darker towards the middle.
    Canvas cloud(160, 96);
    for (int i = 0; i < 9; ++i) {
        const float cx = 30.0f + noise(i, 0, 31) * 100.0f;
        const float cy = 30.0f + noise(i, 1, 31) * 36.0f;
        cloud.fillEllipse(cx, cy, 26.0f + 10.0f * noise(i, 2, 31), 20.0f + 6.0f * noise(i, 3, 31), rgb(40, 46, 56));
    }
    cloud.fillEllipse(80.0f, 48.0f, 44.0f, 24.0f, rgb(30, 34, 44));
    cloud.savePng(folder / "look_cloud.png");
}

// The hand cart from above, 64 x 32, its handles to the east (the way it drives at angle 0).
void writeCart(const std::filesystem::path& folder) {
    Canvas shadow(64, 32);
    shadow.fillRect(4, 4, 62, 30, Shadow);
    shadow.savePng(folder / "cart_shadow.png");
    Canvas body(64, 32);
    for (int wheel : {6, 26}) {
        body.fillRect(18, wheel - 6, 32, wheel, rgb(40, 30, 22));
        body.fillRect(18, wheel - 4, 32, wheel - 2, Iron);
    }
    body.fillRect(4, 4, 46, 28, Wood);
    body.fillRect(6, 6, 44, 26, rgb(160, 112, 64));
    for (int x = 6; x < 44; x += 7) body.fillRect(x, 6, x + 1, 26, DarkWood);
    body.speckle(6, 6, 44, 26, 0.08f, 41);
    body.fillRect(46, 7, 62, 9, DarkWood);
    body.fillRect(46, 23, 62, 25, DarkWood);
    body.fillRect(58, 7, 62, 25, DarkWood);
    // A sack and a crate riding in the bed.
    body.fillEllipse(16.0f, 16.0f, 7.0f, 6.0f, rgb(196, 176, 130));
    body.fillRect(27, 10, 39, 22, rgb(120, 80, 40));
    body.line(27, 10, 38, 21, DarkWood);
    body.line(38, 10, 27, 21, DarkWood);
    body.savePng(folder / "cart_body.png");
}

// The crossbow post: a stout post seen from above and the crossbow turning on it, pointing east.
void writeCrossbowPost(const std::filesystem::path& folder) {
    Canvas base(32, 32);
    base.fillEllipse(16.0f, 16.0f, 12.0f, 12.0f, DarkWood);
    base.fillEllipse(16.0f, 16.0f, 9.0f, 9.0f, Wood);
    base.fillEllipse(16.0f, 16.0f, 4.0f, 4.0f, DarkWood);
    base.savePng(folder / "crossbow_post.png");
    Canvas bow(32, 32);
    bow.fillRect(4, 14, 30, 18, rgb(110, 70, 36));
    bow.fillRect(20, 3, 23, 29, Iron);
    bow.line(12, 3, 12, 28, rgb(230, 226, 210));
    bow.line(12, 3, 21, 3, rgb(230, 226, 210));
    bow.line(12, 28, 21, 28, rgb(230, 226, 210));
    bow.fillRect(26, 15, 32, 17, rgb(200, 204, 214));
    bow.savePng(folder / "crossbow_top.png");
}

}  // namespace

void writeWoodsPictures(const std::filesystem::path& folder) {
    writePiece(folder, "hood", hood);
    writePiece(folder, "wolf", wolf);
    writeIcons(folder);
    writeLooks(folder);
    writeCart(folder);
    writeCrossbowPost(folder);
}

}  // namespace yeb::demo
