#include "game/tileset_file.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <new>

#include "support/data_file_writer.h"
#include "type_file_testing.h"

namespace yeb {
namespace {

using namespace test;

TilesetSpec sampleTileset(std::int32_t version) {
    TilesetSpec plan;
    plan.version = version;
    plan.image = pictureBytes(1, 40);
    plan.flags = 0x81;
    for (int t = 0; t < 64; ++t) {
        TileSpec& tile = plan.tiles[static_cast<std::size_t>(t)];
        tile.name = toText(t);
        tile.name.insert(tile.name.begin(), u'T');
        tile.shape = static_cast<std::uint8_t>(t % 3);
        tile.collision = static_cast<std::uint8_t>(t % 5);
        tile.wallHeight = static_cast<std::uint8_t>(t % 7);
        tile.sinkDivisor = t == 9 ? 3.0f : 0.0f;
    }
    plan.tiles[5].image = pictureBytes(5);
    plan.animations = {{250, {1, 2, 3}}, {100, {7}}};
    return plan;
}

// A tile's own picture; empty when it has none.
ImageBytes ownPicture(const Tileset& tileset, std::size_t tile) {
    const TilePicture* own = tileset.pictureOf(tile);
    return own != nullptr ? own->image : ImageBytes{};
}

// A table's fresh tile set is not zero-filled before its members set themselves: none may be left to the
// memory's old bytes.
TEST(TilesetFile, AFreshTilesetHoldsNothingOfTheMemoryItWasMadeIn) {
    alignas(Tileset) std::array<std::uint8_t, sizeof(Tileset)> memory;
    // Written through volatile: the compiler would drop plain stores to storage an object is made in next.
    volatile std::uint8_t* const bytes = memory.data();
    for (std::size_t i = 0; i < memory.size(); ++i) bytes[i] = 0xA5;
    Tileset* fresh = new (memory.data()) Tileset;
    EXPECT_TRUE(fresh->id.isZero());
    EXPECT_TRUE(fresh->name.empty());
    EXPECT_EQ(fresh->texture, nullptr);
    EXPECT_TRUE(fresh->image.empty());
    EXPECT_TRUE(fresh->animations.empty());
    EXPECT_EQ(fresh->flags, 0);
    EXPECT_TRUE(fresh->ownPictures().empty());
    for (std::size_t t = 0; t < 64; ++t) {
        const TileEntry& tile = fresh->tiles[t];
        EXPECT_TRUE(tile.name.empty() && tile.shape == 0 && tile.collision == 0 && tile.wallHeight == 0 &&
                    tile.sinkDivisor == 0.0f)
            << t;
        EXPECT_EQ(fresh->pictureOf(t), nullptr) << t;
    }
    fresh->~Tileset();
}

TEST(TilesetFile, ReadsEveryFieldOfTheCurrentVersion) {
    const Tileset tileset = readTilesetFile(writeTilesetFile(sampleTileset(100445)), u"0.yt1");
    EXPECT_EQ(tileset.id, recordId(makeIdentifier(1)));
    EXPECT_EQ(tileset.name, u"Tiles");
    EXPECT_EQ(tileset.image, pictureBytes(1, 40));
    EXPECT_EQ(tileset.flags, 0x81);
    EXPECT_EQ(tileset.tiles[63].name, u"T63");
    EXPECT_EQ(tileset.tiles[13].shape, 1);
    EXPECT_EQ(tileset.tiles[13].collision, 3);
    EXPECT_EQ(tileset.tiles[13].wallHeight, 6);
    EXPECT_EQ(tileset.tiles[9].sinkDivisor, 3.0f);
    EXPECT_EQ(ownPicture(tileset, 5), pictureBytes(5));
    EXPECT_EQ(tileset.pictureOf(6), nullptr);
    ASSERT_EQ(tileset.animations.size(), 2u);
    EXPECT_EQ(tileset.animations[0].frameMs, 250);
    EXPECT_EQ(tileset.animations[0].frames, (std::vector<std::uint8_t>{1, 2, 3}));
    // An upper bound of 0 holds one tile number.
    EXPECT_EQ(tileset.animations[1].frames, (std::vector<std::uint8_t>{7}));
}

TEST(TilesetFile, WithoutAnimationsTheListStaysEmpty) {
    TilesetSpec plan = sampleTileset(100445);
    plan.animations.clear();
    EXPECT_TRUE(readTilesetFile(writeTilesetFile(plan), u"0.yt0").animations.empty());
}

TEST(TilesetFile, OldFilesListTheTilePicturesAtTheEnd) {
    TilesetSpec plan = sampleTileset(100355);
    // A later entry for the same tile replaces an earlier one; an empty picture changes nothing.
    plan.legacyPictures = {{pictureBytes(20), 4}, {pictureBytes(21), 63}, {pictureBytes(22), 4}, {{}, 63}};
    const Tileset tileset = readTilesetFile(writeTilesetFile(plan), u"0.yt0");
    EXPECT_EQ(ownPicture(tileset, 4), pictureBytes(22));
    EXPECT_EQ(ownPicture(tileset, 63), pictureBytes(21));
    EXPECT_EQ(tileset.pictureOf(5), nullptr);  // 100355 entries carry no picture of their own
    EXPECT_EQ(tileset.animations.size(), 2u);
}

TEST(TilesetFile, AnEmptyLegacyListHoldsNoPictures) {
    const Tileset tileset = readTilesetFile(writeTilesetFile(sampleTileset(100355)), u"0.yt0");
    for (std::size_t tile = 0; tile < 64; ++tile) EXPECT_EQ(tileset.pictureOf(tile), nullptr) << tile;
}

TEST(TilesetFile, From100356EachTileCarriesItsPictureAndNoListFollows) {
    Bytes file = writeTilesetFile(sampleTileset(100356));
    // Stale bytes after the last field are ignored, whatever they would mean to an older reader.
    for (int i = 0; i < 8; ++i) file.push_back(0xFF);
    const Tileset tileset = readTilesetFile(file, u"0.yt0");
    EXPECT_EQ(ownPicture(tileset, 5), pictureBytes(5));
}

// The few own pictures are kept apart from the tiles, in order of tile number, whatever order they come in.
TEST(TilesetFile, EachTileFindsItsOwnPictureAndOnlyIt) {
    TilesetSpec plan = sampleTileset(100445);
    const std::size_t pictured[] = {0, 1, 5, 32, 62, 63};
    for (const std::size_t tile : pictured) plan.tiles[tile].image = pictureBytes(static_cast<std::uint8_t>(tile));
    const Tileset read = readTilesetFile(writeTilesetFile(plan), u"0.yt0");
    TilesetSpec legacy = sampleTileset(100355);
    for (const std::size_t tile : {63, 32, 0, 62, 5, 1}) {
        legacy.legacyPictures.push_back(
            {pictureBytes(static_cast<std::uint8_t>(tile)), static_cast<std::uint8_t>(tile)});
    }
    Tileset fromLegacy = readTilesetFile(writeTilesetFile(legacy), u"0.yt0");
    for (const Tileset* tileset : {&read, static_cast<const Tileset*>(&fromLegacy)}) {
        for (std::size_t tile = 0; tile < 64; ++tile) {
            const bool has = std::find(std::begin(pictured), std::end(pictured), tile) != std::end(pictured);
            EXPECT_EQ(ownPicture(*tileset, tile), has ? pictureBytes(static_cast<std::uint8_t>(tile)) : ImageBytes{})
                << tile;
        }
    }
    ASSERT_EQ(fromLegacy.ownPictures().size(), std::size(pictured));
    for (std::size_t i = 0; i < std::size(pictured); ++i) {
        EXPECT_EQ(fromLegacy.ownPictures()[i].image, pictureBytes(static_cast<std::uint8_t>(pictured[i]))) << i;
    }
}

// The fixed fields of a tile are read together; a file that ends among them still names the field it lacks.
TEST(TilesetFile, AFileEndingInATilesFixedFieldsNamesTheFieldItLacks) {
    TilesetSpec plan = sampleTileset(100445);
    const Bytes whole = writeTilesetFile(plan);
    plan.tiles[63].shape = 0x5A;
    const std::size_t shape = firstDifference(whole, writeTilesetFile(plan));
    struct Case {
        std::size_t kept;  // bytes of the fixed fields the file still holds
        std::size_t wanted;
        std::size_t left;
        std::size_t at;  // from the shape byte
    };
    for (const Case& c :
         {Case{0, 1, 0, 0}, Case{1, 1, 0, 1}, Case{2, 1, 0, 2}, Case{3, 4, 0, 3}, Case{4, 4, 1, 3}, Case{6, 4, 3, 3}}) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(shape + c.kept));
        const std::u16string error = errorText([&] { readTilesetFile(cut, u"0.yt0"); });
        EXPECT_NE(error.find(pastEnd(c.wanted, c.left, shape + c.at)), std::u16string::npos)
            << c.kept << ": " << toUtf8(error);
    }
}

// Most tiles are taken in one walk over the bytes; a file that ends in a tile's picture, empty (tile 6) or
// not (tile 5), is still refused naming the field it lacks and where.
TEST(TilesetFile, AFileEndingInATilesPictureNamesWhatItLacks) {
    const TilesetSpec plan = sampleTileset(100445);
    const Bytes whole = writeTilesetFile(plan);
    // The offset of a tile's picture length: its wall height changed, then past the wall height and the sink.
    auto pictureAt = [&](std::size_t tile) {
        TilesetSpec changed = plan;
        changed.tiles[tile].wallHeight = 0x5A;
        return firstDifference(whole, writeTilesetFile(changed)) + 1 + 4;
    };
    const std::size_t pictureBytes5 = pictureBytes(5).size();
    const std::u16string lengthTooLong =
        u"Length " + toText(static_cast<long long>(pictureBytes5)) + u" does not fit the ";
    struct Case {
        std::size_t tile;
        std::size_t kept;  // bytes from the picture length on
        std::u16string expected;
    };
    const std::size_t at5 = pictureAt(5);
    const std::size_t at6 = pictureAt(6);
    for (const Case& c :
         {Case{6, 0, pastEnd(4, 0, at6)}, Case{6, 3, pastEnd(4, 3, at6)}, Case{5, 0, pastEnd(4, 0, at5)},
          Case{5, 2, pastEnd(4, 2, at5)}, Case{5, 4, lengthTooLong + u"0 bytes left"},
          Case{5, 4 + pictureBytes5 - 1,
               lengthTooLong + toText(static_cast<long long>(pictureBytes5 - 1)) + u" bytes left"}}) {
        const std::size_t from = c.tile == 5 ? at5 : at6;
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(from + c.kept));
        const std::u16string error = errorText([&] { readTilesetFile(cut, u"0.yt0"); });
        EXPECT_NE(error.find(c.expected), std::u16string::npos) << c.tile << "/" << c.kept << ": " << toUtf8(error);
    }
}

TEST(TilesetFile, ALegacyTileNumberPastTheSheetIsAnError) {
    TilesetSpec plan = sampleTileset(100300);
    plan.legacyPictures = {{pictureBytes(1), 64}};
    expectError([&] { readTilesetFile(writeTilesetFile(plan), u"2.yt2"); }, err::Subscript, u"2.yt2");
}

}  // namespace
}  // namespace yeb
