/*
 * Checks the reading of character piece files over many format versions. Each test fills a plan,
 * has the support writer turn it into bytes of the plan's version and kind, and compares what the
 * reader makes of them. Most cases come in pairs on either side of the version at which a field
 * appeared or changed. Pictures with differing contents, placed late in the file, show that the
 * reader has not lost its place on the way.
 */
#include "game/character_piece_file.h"

#include "support/data_file_writer.h"
#include "type_file_testing.h"

namespace yeb {
namespace {

using namespace test;

// Only the identifier is set, as the bodies serve just to be matched by a wearable list. Repeating
// a seed gives two bodies with the same identifier.
std::vector<CharacterPiece> bodiesWithIds(std::initializer_list<std::uint8_t> seeds) {
    std::vector<CharacterPiece> bodies;
    for (std::uint8_t seed : seeds) {
        bodies.emplace_back();
        bodies.back().id = recordId(makeIdentifier(seed));
    }
    return bodies;
}

// The kind goes into both the file name's ending and the argument, so the two agree. Without
// bodies the reader has nothing to match wearables against.
CharacterPieceFile readPiece(const CharacterPieceSpec& plan, std::span<const CharacterPiece> bodies = {}) {
    return readCharacterPieceFile(writeCharacterPieceFile(plan), u"0.yc" + toText(plan.kind), plan.kind, bodies);
}

// The list names only the second body, so the first stays 0 throughout. A stored 0 allows the body
// in 100356 and forbids it from 100357 on; any nonzero flag is brought to 1, as the 7 shows.
TEST(CharacterPieceFile, WearableFlagsWereStoredInvertedBefore100357) {
    const auto bodies = bodiesWithIds({30, 31});
    struct Case {
        std::int32_t version;
        std::uint8_t flag;
        std::vector<std::uint8_t> allowed;
    };
    for (const Case& c : {Case{100356, 0, {0, 1}}, Case{100356, 1, {0, 0}}, Case{100357, 0, {0, 0}},
                          Case{100357, 1, {0, 1}}, Case{100445, 7, {0, 1}}}) {
        CharacterPieceSpec face;
        face.version = c.version;
        face.kind = FacePiece;
        face.wearables = {{makeIdentifier(31), c.flag}};
        EXPECT_EQ(readPiece(face, bodies).piece.allowedBodies, c.allowed) << c.version << " flag " << int(c.flag);
    }
}

// The result has one entry for each body, in the order of the bodies and not of the list.
// Identifier 99 matches none and leaves no entry, and of the two bodies with 31 only the first is
// allowed.
TEST(CharacterPieceFile, WearablesMatchTheFirstBodyWithTheIdentifierAndSkipUnknownOnes) {
    const auto bodies = bodiesWithIds({30, 31, 31});
    CharacterPieceSpec hat;
    hat.kind = HatPiece;
    hat.wearables = {{makeIdentifier(99), 1}, {makeIdentifier(31), 1}};
    EXPECT_EQ(readPiece(hat, bodies).piece.allowedBodies, (std::vector<std::uint8_t>{0, 1, 0}));
}

// The portrait must still arrive whole, which shows that the unused list does not spill into the
// pictures.
TEST(CharacterPieceFile, WithoutBodiesTheWearableListIsReadAndIgnored) {
    CharacterPieceSpec hat;
    hat.kind = HatPiece;
    hat.wearables = {{makeIdentifier(31), 1}, {makeIdentifier(32), 1}};
    hat.pictures.portrait = pictureBytes(3);
    const CharacterPiece piece = readPiece(hat).piece;
    EXPECT_TRUE(piece.allowedBodies.empty());
    EXPECT_EQ(piece.portrait.image, pictureBytes(3));
}

TEST(CharacterPieceFile, BodyHeaderFollowsTheVersion) {
    struct Case {
        std::int32_t version;
        std::uint8_t bodyFlags;
        std::int32_t shadowOffset;
    };
    // 100371 carries four bytes of padding, 100372 on the flags; the shadow offset is 32 until it is stored.
    for (const Case& c : {Case{100370, 0, 32}, Case{100371, 0, 32}, Case{100374, 5, 32}, Case{100375, 5, 200},
                          Case{100438, 5, 200}, Case{100439, 5, -40}}) {
        // The plan holds flags of 5 in each version, so a 0 read back means the file did not carry
        // them. The offset is negative only for 100439, the one case where a sign has to survive.
        CharacterPieceSpec body;
        body.version = c.version;
        body.bodyFlags = 5;
        body.shadowOffset = c.version < 100439 ? 200 : -40;
        body.pictures.directions[3][2].points[7] = {11, 12, 0.5f};
        const CharacterPiece piece = readPiece(body).piece;
        EXPECT_EQ(piece.bodyFlags, c.bodyFlags) << c.version;
        EXPECT_EQ(piece.shadowOffset, c.shadowOffset) << c.version;
        // A point deep in the third frame of the fourth facing comes out right only if the header
        // before it was read at its proper length: four bytes too many or too few would shift it.
        const FramePoint& last = piece.directions[3].frames[2].points[7];
        EXPECT_EQ(last.x, 11) << c.version;
        EXPECT_EQ(last.y, 12) << c.version;
        EXPECT_EQ(last.angle, 0.5f) << c.version;
    }
}

TEST(CharacterPieceFile, PortraitPicturesArriveWithTheirVersions) {
    struct Case {
        std::int32_t version;
        bool portrait;
        bool overlay;
    };
    for (const Case& c :
         {Case{100345, false, false}, Case{100346, true, false}, Case{100347, true, false}, Case{100348, true, true}}) {
        CharacterPieceSpec shoes;
        shoes.version = c.version;
        shoes.kind = ShoesPiece;
        shoes.pictures.portrait = pictureBytes(1);
        shoes.pictures.portraitOverlay = pictureBytes(2);
        // A frame's picture is checked in every version, so a portrait or overlay looked for where
        // the version has none would show here as well.
        shoes.pictures.directions[2][1].image = pictureBytes(3);
        const CharacterPiece piece = readPiece(shoes).piece;
        EXPECT_EQ(!piece.portrait.image.empty(), c.portrait) << c.version;
        EXPECT_EQ(!piece.portraitOverlay.image.empty(), c.overlay) << c.version;
        EXPECT_EQ(piece.directions[2].frames[1].image, pictureBytes(3)) << c.version;
    }
}

// The first facing has five frames and the piece keeps three. The picture of the second facing is
// right only if the two surplus frames were read through and not left standing in the file.
TEST(CharacterPieceFile, FramesPastTheThirdAreReadAndDropped) {
    CharacterPieceSpec belt;
    belt.kind = BeltPiece;
    belt.pictures.directions[0].resize(5);
    for (std::uint8_t f = 0; f < 5; ++f) belt.pictures.directions[0][f].image = pictureBytes(f);
    belt.pictures.directions[1][0].image = pictureBytes(9);
    const CharacterPiece piece = readPiece(belt).piece;
    EXPECT_EQ(piece.directions[0].frames[2].image, pictureBytes(2));
    EXPECT_EQ(piece.directions[1].frames[0].image, pictureBytes(9));
}

// A frame's points are read together; a file that ends among them still names the field it lacks. The
// facing's first picture is large enough that the count of its frames still fits the cut file.
TEST(CharacterPieceFile, AFileEndingInAFramesPointsNamesTheFieldItLacks) {
    CharacterPieceSpec plan;
    plan.kind = 4;
    plan.pictures.directions[3][0].image = pictureBytes(3, 100);
    const Bytes whole = writeCharacterPieceFile(plan);
    plan.pictures.directions[3][2].points[0].x = 0x5A;
    // Finds where the points begin by writing the plan twice with one coordinate changed: the
    // first byte that differs is the first of that x. 0x5A fits in one byte, so it shows in the
    // low byte.
    const std::size_t points = firstDifference(whole, writeCharacterPieceFile(plan));
    // Eight points of three fields of four bytes make 96 bytes, so 95 stops one byte short of the
    // end. The error names the start of the field that was cut: with 50 bytes kept, that is the
    // field at 48, of which 2 bytes are left.
    for (const std::size_t kept : {0u, 3u, 4u, 9u, 50u, 95u}) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(points + kept));
        const std::u16string error = errorText([&] { readCharacterPieceFile(cut, u"0.yc4", 4, {}); });
        EXPECT_NE(error.find(pastEnd(4, kept % 4, points + kept - kept % 4)), std::u16string::npos)
            << kept << ": " << toUtf8(error);
    }
}

TEST(CharacterPieceFile, Until100302EveryFacingHoldsTwoUncountedFrames) {
    for (std::int32_t version : {100302, 100303}) {
        CharacterPieceSpec mask;
        mask.version = version;
        mask.kind = MaskPiece;
        for (auto& frames : mask.pictures.directions) frames[1].image = pictureBytes(7);
        // The third frame is set for both versions. 100302 has no place for it, so it reads back
        // empty there and is present from 100303.
        mask.pictures.directions[3][2].image = pictureBytes(8);
        const CharacterPiece piece = readPiece(mask).piece;
        EXPECT_EQ(piece.directions[3].frames[1].image, pictureBytes(7)) << version;
        EXPECT_EQ(piece.directions[3].frames[2].image.empty(), version == 100302) << version;
    }
}

TEST(CharacterPieceFile, BodiesCarryArmsAndShirtsCarrySleevesFrom100357) {
    struct Case {
        int kind;
        std::int32_t version;
        bool trailing;
    };
    for (const Case& c : {Case{BodyPiece, 100356, false}, Case{BodyPiece, 100357, true}, Case{ShirtPiece, 100357, true},
                          Case{ShirtPiece, 100356, false}, Case{PantsPiece, 100445, false}}) {
        CharacterPieceSpec plan;
        plan.version = c.version;
        plan.kind = c.kind;
        plan.trailing.portrait = pictureBytes(4);
        plan.trailing.directions[1][1].image = pictureBytes(5);
        const CharacterPieceFile file = readPiece(plan);
        ASSERT_EQ(file.trailing.has_value(), c.trailing) << c.kind << " " << c.version;
        // Where no second piece is expected there is nothing to look into, and reading through the
        // empty optional would be undefined.
        if (!c.trailing) continue;
        // The second piece has no identifier or name of its own, only pictures, so both stay at
        // their empty defaults.
        EXPECT_EQ(file.trailing->id, RecordId{});
        EXPECT_TRUE(file.trailing->name.empty());
        EXPECT_EQ(file.trailing->portrait.image, pictureBytes(4));
        EXPECT_EQ(file.trailing->directions[1].frames[1].image, pictureBytes(5));
    }
}

// The writer makes such a file without complaint; it is the reader that refuses the kind.
TEST(CharacterPieceFile, ArmsAndSleevesHaveNoFilesOfTheirOwn) {
    CharacterPieceSpec arms;
    arms.kind = ArmsPiece;
    EXPECT_THROW(readPiece(arms), Error);
}

}  // namespace
}  // namespace yeb
