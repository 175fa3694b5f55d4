// Characters: pose strips whose every facing, pose and frame has its own colour, so that a probe tells which
// picture, pose and frame a layer drew and which layer ended on top.
#include <gtest/gtest.h>

#include <vector>

#include "base/geometry.h"
#include "object_shots.h"
#include "render/frame_fixture.h"
#include "render/objects/characters.h"

namespace yeb {
namespace {

using namespace test::colours;
using test::cellColour;
using test::fillRect;

// The colour of frame f of pose p of facing d of a piece in slot.
std::uint32_t frameColour(int slot, int d, int p, int f) {
    return cellColour(slot * 96 + d * 24 + p * 8 + f);
}

enum class Fill { Whole, TopHalf, SplitLeftRight };

class Characters : public test::FrameFixture {
  protected:
    Characters() : FrameFixture(128, 160) {
        Map& map = addWorldMap(4, 5);
        map.ambientColour = -1;
    }
    Map& map() { return state.maps[0]; }

    // A piece for slot whose frames are w x h; pose p of facing d is a strip of eight frames.
    std::int32_t addPiece(int slot, int w = 32, int h = 64, Fill fill = Fill::Whole, std::uint8_t mirroredWest = 0) {
        CharacterPiece piece;
        for (int d = 0; d < 4; ++d) {
            for (int p = 0; p < PiecePoseCount; ++p) {
                Image strip(8 * w, h, Magenta);
                for (int f = 0; f < 8; ++f) {
                    const int bottom = fill == Fill::TopHalf ? h / 2 : h;
                    const int split = fill == Fill::SplitLeftRight ? w / 2 : w;
                    fillRect(strip, f * w, 0, f * w + split, bottom, frameColour(slot, d, p, f));
                    fillRect(strip, f * w + split, 0, (f + 1) * w, bottom, cellColour(1200 + f));
                }
                PieceFrame& frame = piece.directions[static_cast<std::size_t>(d)].frames[static_cast<std::size_t>(p)];
                frame.texture = texture(strip);
                frame.sliceWidth = w;
                frame.sliceHeight = h;
                for (FramePoint& hand : frame.points) hand = {16, 32, QuarterTurn};  // the frame's middle
            }
        }
        piece.directions[0].mirrored = mirroredWest;
        auto& kind = data.characterPieces[static_cast<std::size_t>(slot)];
        kind.push_back(std::move(piece));
        return static_cast<std::int32_t>(kind.size()) - 1;
    }

    // A character standing at (64, 80): its pictures fill columns 48 to 80 and rows 32 to 96, its middle at
    // (64, 64).
    Character& addCharacter(std::int32_t direction) {
        Character& c = map().characters.emplace_back();
        c.x = 64.0f;
        c.y = 80.0f;
        c.direction = direction;
        c.face = 1;
        c.pieceColors.fill(-1);
        c.equipment.resize(data.equipmentAreas.size());
        return c;
    }

    // Item types: 0 a gun, 1 a melee weapon of 400 ms, 2 a helmet, each with a hold picture of four facings.
    void addItems() {
        data.equipmentAreas.resize(3);
        ItemType gun;
        gun.kind = 0;
        gun.weaponKind = 1;
        ItemType blade = gun;
        blade.weaponKind = 0;
        blade.interval = 400;
        ItemType helmet;
        helmet.kind = 3;
        helmet.pieceColours.fill(-1);
        data.itemTypes = {gun, blade, helmet};
        Image rows(64, 64), columns(64, 64);
        for (int d = 0; d < 4; ++d) {
            fillRect(rows, 0, 16 * d, 64, 16 * d + 16, cellColour(1230 + d));
            fillRect(columns, 16 * d, 0, 16 * d + 16, 64, cellColour(1230 + d));
        }
        data.textures.weaponHoldTextures = {texture(rows), texture(columns), {}};
    }

    Image drawn() {
        cameraOn(0);
        drawCharacters(frame, 0);
        return shot();
    }
};

TEST_F(Characters, EachFacingStacksItsLayersInItsOwnOrder) {
    addItems();
    struct Case {
        std::int32_t direction;
        std::vector<int> slots;
        bool helmet, gun;
        int probeRow;
        int topSlot;  // -1: the gun
    };
    // Row 60 is height 36, inside the top half of the arms and the gun's band (heights 24 to 40).
    const Case cases[] = {
        {6, {BodyPiece, HairPiece, AccessoryPiece}, false, false, 60, AccessoryPiece},
        {0, {BodyPiece, HairPiece, AccessoryPiece}, false, false, 60, HairPiece},
        {4, {BodyPiece, HairPiece, AccessoryPiece}, false, false, 60, HairPiece},
        {2, {BodyPiece, HairPiece, AccessoryPiece}, false, false, 60, HairPiece},
        {1, {BodyPiece, HairPiece, AccessoryPiece}, false, false, 60, HairPiece},  // north-west falls to west
        {0, {BodyPiece, HairPiece, HatPiece}, false, false, 60, HatPiece},         // a hat hides the hair
        {0, {BodyPiece, HairPiece}, true, false, 60, HatPiece},                    // so does a worn helmet's
        {6, {BodyPiece, ArmsPiece}, false, true, 60, -1},
        {6, {BodyPiece, ArmsPiece, AccessoryPiece}, false, true, 60, AccessoryPiece},
        {0, {BodyPiece, ArmsPiece}, false, true, 60, ArmsPiece},
        {2, {BodyPiece, ArmsPiece}, false, true, 60, ArmsPiece},
        {2, {BodyPiece}, false, true, 60, BodyPiece},  // no arms: nothing held
    };
    std::array<std::int32_t, PieceKindCount> pieces{};
    for (int slot = 0; slot < PieceKindCount; ++slot)
        pieces[static_cast<std::size_t>(slot)] =
            addPiece(slot, 32, 64, slot == ArmsPiece ? Fill::TopHalf : Fill::Whole);
    data.itemTypes[2].bodyPieces.resize(1);
    data.itemTypes[2].bodyPieces[0].pieceIndex[HatPiece] = pieces[HatPiece];
    for (const Case& c : cases) {
        map().characters.clear();
        Character& ch = addCharacter(c.direction);
        for (int slot : c.slots) ch.pieces[static_cast<std::size_t>(slot)] = pieces[static_cast<std::size_t>(slot)];
        if (c.helmet) ch.equipment[2].itemType = 2;
        if (c.gun) ch.equipment[0].itemType = 0;
        const int d = c.direction / 2, pose = c.gun ? 1 : 0;
        const bool hand = c.topSlot == ArmsPiece || c.topSlot == AccessoryPiece;
        const std::uint32_t expected =
            c.topSlot < 0 ? cellColour(1230 + d) : frameColour(c.topSlot, d, pose, hand && c.gun ? 4 : 0);
        EXPECT_EQ(drawn().at(64, c.probeRow), expected) << "case " << &c - cases;
    }
}

TEST_F(Characters, TheHeldWeaponChoosesThePoseAndTheHandsLeaveTheWalk) {
    addItems();
    data.textures.weaponHoldTextures.clear();  // nothing drawn in the hand, to see the arms
    data.itemTypes.push_back(data.itemTypes[0]);
    data.itemTypes.back().weaponKind = 2;  // automatic
    const std::int32_t body = addPiece(BodyPiece), arms = addPiece(ArmsPiece, 32, 64, Fill::TopHalf);
    struct Case {
        std::int32_t item, cooldown;
        int pose, armsFrame;
    };
    const Case cases[] = {
        {-1, 0, 0, 3}, {0, 0, 1, 4}, {3, 0, 1, 4}, {1, 400, 2, 0}, {1, 200, 2, 4}, {1, 50, 2, 7}, {1, 0, 0, 3},
    };
    for (const Case& c : cases) {
        map().characters.clear();
        Character& ch = addCharacter(6);
        ch.pieces[BodyPiece] = body;
        ch.pieces[ArmsPiece] = arms;
        ch.walkFrame = 3;
        ch.weaponCooldown = c.cooldown;
        ch.equipment[0].itemType = c.item;
        const Image image = drawn();
        EXPECT_EQ(image.at(64, 84), frameColour(BodyPiece, 3, c.pose, 3)) << "case " << &c - cases;
        EXPECT_EQ(image.at(64, 44), frameColour(ArmsPiece, 3, c.pose, c.armsFrame)) << "case " << &c - cases;
    }
}

TEST_F(Characters, AMirroredBlockAndFlipXCancel) {
    const std::int32_t west = addPiece(BodyPiece, 32, 64, Fill::SplitLeftRight, 1);
    const std::int32_t plain = addPiece(BodyPiece, 32, 64, Fill::SplitLeftRight, 0);
    struct Case {
        std::int32_t piece;
        std::uint8_t flipX;
        bool mirrored;
    };
    const Case cases[] = {{plain, 0, false}, {plain, 1, true}, {west, 0, true}, {west, 1, false}};
    for (const Case& c : cases) {
        map().characters.clear();
        Character& ch = addCharacter(0);
        ch.pieces[BodyPiece] = c.piece;
        ch.flipX = c.flipX;
        const std::uint32_t left = frameColour(BodyPiece, 0, 0, 0), right = cellColour(1200);
        const Image image = drawn();
        EXPECT_EQ(image.at(52, 64), c.mirrored ? right : left) << "case " << &c - cases;
        EXPECT_EQ(image.at(76, 64), c.mirrored ? left : right) << "case " << &c - cases;
    }
}

TEST_F(Characters, WhoIsDrawnStandingAndWhoLying) {
    const std::int32_t body = addPiece(BodyPiece);
    struct Case {
        std::int32_t state;
        std::uint8_t noDraw, nonExistent;
        std::int32_t vehicle, turret;
        bool standing, lying;
    };
    const Case cases[] = {
        {0, 0, 0, -1, -1, true, false},  {2, 0, 0, -1, -1, true, false},  {3, 0, 0, -1, -1, false, true},
        {0, 1, 0, -1, -1, false, false}, {3, 1, 0, -1, -1, false, false}, {0, 0, 1, -1, -1, false, false},
        {3, 0, 1, -1, -1, false, false}, {0, 0, 0, 2, -1, false, false},  {0, 0, 0, -1, 1, true, false},
    };
    for (const Case& c : cases) {
        map().characters.clear();
        Character& ch = addCharacter(6);
        ch.pieces[BodyPiece] = body;
        std::tie(ch.state, ch.noDraw, ch.nonExistent, ch.vehicleIndex, ch.turretIndex) =
            std::tie(c.state, c.noDraw, c.nonExistent, c.vehicle, c.turret);
        const std::uint64_t before = device().primitiveCalls();
        cameraOn(0);
        drawCharacters(frame, 0);
        const std::uint64_t standing = device().primitiveCalls() - before;
        drawDeadCharacters(frame, 0);
        const std::uint64_t lying = device().primitiveCalls() - before - standing;
        EXPECT_EQ(standing, c.standing ? 1u : 0u) << "case " << &c - cases;
        EXPECT_EQ(lying, c.lying ? 1u : 0u) << "case " << &c - cases;
    }
}

TEST_F(Characters, TheDeadLieFlatAndShowHalfTransparentBelowTheFloor) {
    const std::int32_t body = addPiece(BodyPiece);
    // Lying a quarter turn about the middle of a 32 x 64 quad whose corner is (x - 32, y - 32): the body spans
    // x - 48 to x + 16 and y - 16 to y + 16, 4 pixels above z; from (64, 80) at z -1 it shows on rows 61 to 93.
    struct Case {
        std::uint8_t face;
        float z;
        bool faint;
    };
    const Case cases[] = {{0, 0.0f, false}, {0, -1.0f, true}, {1, -1.0f, false}};
    for (const Case& c : cases) {
        map().characters.clear();
        Character& ch = addCharacter(6);
        ch.pieces[BodyPiece] = body;
        ch.state = 3;
        ch.face = c.face;
        ch.z = c.z;
        cameraOn(0);
        drawDeadCharacters(frame, 0);
        const Image image = shot();
        const std::uint32_t colour = frameColour(BodyPiece, 3, 0, 0);
        const std::uint32_t seen = image.at(32, 78);
        if (c.faint) {
            EXPECT_NEAR(static_cast<int>((seen >> 16) & 0xFF), static_cast<int>(((colour >> 16) & 0xFF) * 0x7F / 0xFF),
                        2);
        } else {
            EXPECT_EQ(seen, colour) << "case " << &c - cases;
        }
        EXPECT_EQ(image.at(8, 78), Black);   // beyond its head
        EXPECT_EQ(image.at(32, 56), Black);  // north of it
        EXPECT_EQ(image.at(86, 78), Black);  // beyond its feet
        if (c.faint) test::keepShot(image, "characters-dead-below-floor");
    }
}

TEST_F(Characters, TheCanopySwaysByTheDrawingsOwnDraws) {
    const std::int32_t body = addPiece(BodyPiece);
    Image s1(256, 256, Magenta);
    fillRect(s1, 0, 0, 128, 128, Red);
    data.textures.systemTextures[1] = texture(s1);
    int draws = 0;
    float next = 0.5f;
    frameServices.sway = [&] {
        ++draws;
        return next;
    };
    Character& ch = addCharacter(2);  // floating characters face south whatever their direction
    ch.pieces[BodyPiece] = body;
    ch.state = 1;
    ch.y = 140.0f;
    // Upright at draw 0.5: columns 0 to 128 in the plane y, hanging from height 88 (24 above the body's
    // picture): rows 52 to 180.
    Image image = drawn();
    test::keepShot(image, "characters-canopy");
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(image.at(64, 130), frameColour(BodyPiece, 3, 0, 0));
    EXPECT_EQ(image.at(1, 53), Red);
    EXPECT_EQ(image.at(126, 53), Red);
    EXPECT_EQ(image.at(64, 51), Black);
    EXPECT_EQ(image.at(20, 120), Red);
    const auto topRow = [&image](int column) {
        int row = 0;
        while (row < image.height && image.at(column, row) != Red) ++row;
        return row;
    };
    EXPECT_EQ(topRow(10), 52);
    EXPECT_EQ(topRow(118), 52);
    // At draw 0 it leans by pi/64: its top edge falls 108 x tan(pi/64) = 5.3 rows from column 10 to 118.
    next = 0.0f;
    image = drawn();
    test::keepShot(image, "characters-canopy-leaning");
    EXPECT_NEAR(std::abs(topRow(118) - topRow(10)), 5, 1);
    EXPECT_EQ(draws, 2);

    ch.pieces[BodyPiece] = -1;  // no body, no canopy
    drawn();
    EXPECT_EQ(draws, 2);
}

TEST_F(Characters, AnItemHeldFarBelowTheFloorShowsDark) {
    addItems();
    const std::int32_t body = addPiece(BodyPiece), arms = addPiece(ArmsPiece, 32, 64, Fill::TopHalf);
    for (float z : {-38.0f, -38.5f}) {
        map().characters.clear();
        Character& ch = addCharacter(6);
        ch.pieces[BodyPiece] = body;
        ch.pieces[ArmsPiece] = arms;
        ch.equipment[0].itemType = 0;
        ch.z = z;
        ch.y = 80.0f + z;  // the same place on screen
        const std::uint32_t seen = drawn().at(64, 60), gun = cellColour(1233);
        if (z == -38.0f) {
            EXPECT_EQ(seen, gun);
        } else {
            const std::uint32_t behind = frameColour(ArmsPiece, 3, 1, 4);
            EXPECT_NE(seen, gun);
            EXPECT_LT(seen & 0xFF, (behind & 0xFF) + 1);
            EXPECT_LT((seen >> 8) & 0xFF, ((behind >> 8) & 0xFF) + 1);
        }
    }
}

TEST_F(Characters, TheDepthBiasRisesAtEachSizeChangeUpTo16) {
    addItems();
    data.equipmentAreas.resize(6);
    struct Case {
        bool varied, worn;
        std::uint32_t bias;
    };
    // The hat hides the hair. Eleven slots of one size share bias 0, and the held item adds two steps; ten
    // sizes before it add nine more (the accessory after it starts afresh); four worn items of sizes of
    // their own add more than 16 allows.
    const Case cases[] = {{false, false, 2}, {true, false, 11}, {true, true, 16}};
    for (const Case& c : cases) {
        for (auto& kind : data.characterPieces) kind.clear();
        map().characters.clear();
        Character& ch = addCharacter(6);
        for (int slot = 0; slot < PieceKindCount; ++slot)
            ch.pieces[static_cast<std::size_t>(slot)] = addPiece(slot, 32, c.varied ? 64 - 2 * slot : 64);
        ch.equipment[0].itemType = 0;
        data.itemTypes[2].bodyPieces.assign(1, {});
        if (c.worn) {
            for (int slot = 1; slot < PieceKindCount; ++slot)
                data.itemTypes[2].bodyPieces[0].pieceIndex[static_cast<std::size_t>(slot)] =
                    addPiece(slot, 32, 30 - slot);
            for (std::size_t area = 2; area < 6; ++area) ch.equipment[area].itemType = 2;
        }
        drawn();
        EXPECT_EQ(device().renderState(RenderState::ZBias), c.bias) << "case " << &c - cases;
    }
}

}  // namespace
}  // namespace yeb
