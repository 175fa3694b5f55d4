/*
 * Checks how readMapHeader fills a Map from the stored header: grid size, tile layers, colours,
 * music, weather and fog, including the conversions and defaults for older versions.
 * HeaderFixture::read writes a MapHeaderSpec in a given format, reads it into the first map and
 * requires that every byte is consumed; the tests then look at f.map(). Tile migration is tested
 * both through a whole header and by calling migrateLegacyTiles on a layer built by hand. Tests
 * for refused input check the error's number and its text, which names the field or size at fault.
 */
#include "game/map_header.h"

#include <limits>

#include "base/error.h"
#include "base/text.h"
#include "data/numeric.h"
#include "map_testing.h"

namespace yeb {
namespace {

using namespace test;

const Identifier TilesA = {0x7a, 0x30, 0xaf, 0xbf, 0x9d, 0xc8, 0x29, 0xce,
                           0x33, 0xf4, 0x10, 0x0f, 0xcb, 0x61, 0x76, 0x1e};
const Identifier TilesB = {0x58, 0xa5, 0x25, 0xe0, 0xb3, 0x1b, 0x6b, 0x51,
                           0xcb, 0xcc, 0xad, 0xcc, 0xde, 0x4d, 0x3d, 0x25};
const Identifier Grass = makeIdentifier(170);

// Every kind of tile set gets the same three records, so in any layer index 0 is Grass, 1 is
// TilesA and 2 is TilesB.
struct HeaderFixture : MapFixture {
    HeaderFixture() {
        for (auto& kind : data.tilesets) {
            kind.resize(3);
            kind[0].id = recordId(Grass);
            kind[1].id = recordId(TilesA);
            kind[2].id = recordId(TilesB);
        }
    }
    // Unlike a character read, this does not reset the map first. Whatever the map held stays
    // unless the reader overwrites it, which the interface test relies on.
    void read(const MapHeaderSpec& plan, const MapFormat& format) {
        BufferWriter out;
        writeMapHeader(out, plan, format);
        ByteBuffer buffer(out.data(), u"test.ymp");
        readMapHeader(buffer, StoredForm{format.version, format.fromSave}, maps[0], context);
        EXPECT_EQ(buffer.remaining(), 0u) << "the reader left bytes of the header unread";
    }
};

TEST(MapHeader, CurrentHeader) {
    HeaderFixture f;
    MapHeaderSpec plan;
    // Width and height are the highest cell indices, not counts: 2 and 1 make 3 columns by 2 rows,
    // hence the six values in each grid.
    plan.width = 2;
    plan.height = 1;
    plan.layers[0].slots = {refTo(TilesB), refTo(Identifier{}), refTo(Unknown)};
    plan.layers[0].slotGrid = {1, 0, 3, 0, 0, 2};
    // The top bit is a flag beside the tile number, so 0x85 is tile 5 with the flag set; the
    // reader must keep the byte whole.
    plan.layers[0].tileGrid = {0x85, 0, 0, 0, 0, 63};
    plan.layers[2].slots = {refTo(Grass)};
    plan.shown = 1;
    plan.isInterface = -1;
    plan.ambient = {0x10, 0x20, 0x30};
    plan.musicId = SoundA;
    plan.cloudDirection = 0.5f;
    plan.cloudDensity = 0.25f;
    plan.cloudLooks = {refTo(LookB), refTo(Unknown), refTo(Identifier{})};
    plan.cloudSpeedMin = 0.01f;
    plan.cloudVariation = 0.3f;
    // The cloud bytes store the larger alpha first, while rainAlpha stores the smaller one first.
    // The checks on cloudAlphaMin, cloudAlphaMax and rainAlphaMax guard against mixing up the two
    // orders.
    plan.cloudBytes = {200, 100, 1, 0};
    plan.rainDensity = 2.0f;
    plan.rainLook = LookA;
    plan.rainSpeedMax = 0.7f;
    plan.rainAlpha = {10, 20};
    plan.fogOn = 1;
    plan.fogColour = 0x123456;
    plan.fogEnd = 900.0f;
    plan.mapScript.source = u"Beep";
    plan.alarm = 1;
    f.read(plan, {100445, true});
    const Map& m = f.map();
    EXPECT_EQ(m.gridWidth, 2);
    EXPECT_EQ(m.gridHeight, 1);
    EXPECT_EQ(m.pathGrid.columns, 3);
    EXPECT_EQ(m.collisionGrid.rows, 2);
    const TileLayer& ground = m.layers[0];
    EXPECT_EQ(ground.slotCount, 3);
    // An identifier that no tile set carries gives -2 instead of failing, and the identifier
    // itself is kept beside it.
    EXPECT_EQ(ground.tilesetIndices, (std::vector<std::int32_t>{2, -1, -2}));
    EXPECT_EQ(ground.tilesetIds[2], recordId(Unknown));
    // Cells are stored row by row and at() takes the column first: (2, 0) is the third stored
    // value and (2, 1) the sixth.
    EXPECT_EQ(ground.slotGrid.at(2, 0), 3);
    EXPECT_EQ(ground.slotGrid.at(2, 1), 2);
    EXPECT_EQ(ground.tileGrid.at(0, 0), 0x85);
    EXPECT_EQ(m.layers[1].slotCount, 0);
    // A layer without slots still gets full-size grids, 3 x 2 = 6 cells.
    EXPECT_EQ(m.layers[1].tileGrid.cells.size(), 6u);
    EXPECT_EQ(m.layers[2].tilesetIndices, std::vector<std::int32_t>{0});
    EXPECT_EQ(m.shown, 1);
    EXPECT_EQ(m.isInterface, -1);
    // The three bytes are packed with the first one highest, below a top byte of FF. The cast is
    // needed because the field is signed and 0xFF102030 exceeds the signed range.
    EXPECT_EQ(m.ambientColour, static_cast<std::int32_t>(0xFF102030u));
    EXPECT_EQ(m.musicIndex, 0);
    EXPECT_EQ(m.cloudDensity, 0.25f);
    EXPECT_EQ(m.cloudLooks, (std::array<std::int32_t, 3>{1, -2, -1}));
    EXPECT_EQ(m.cloudAlphaMin, 100);
    EXPECT_EQ(m.cloudAlphaMax, 200);
    EXPECT_EQ(m.cloudRandomFlipV, 1);
    EXPECT_EQ(m.rainLook, 0);
    EXPECT_EQ(m.rainSpeedMax, 0.7f);
    EXPECT_EQ(m.rainAlphaMax, 20);
    EXPECT_EQ(m.fogColour, 0x123456);
    EXPECT_EQ(m.fogEnd, 900.0f);
    EXPECT_EQ(m.alarm, 1);
}

TEST(MapHeader, AnInterfaceMapHasNoLayersAndKeepsItsGrids) {
    HeaderFixture f;
    // resize also takes highest indices, so this makes 5 columns. They are still there after the
    // read, which means the size of pathGrid says nothing about an interface map; gridWidth of -1
    // does.
    f.map().pathGrid.resize(4, 4);
    MapHeaderSpec plan;
    plan.width = -1;
    plan.height = -1;
    plan.ambient = {1, 2, 3};
    f.read(plan, {});
    EXPECT_EQ(f.map().gridWidth, -1);
    EXPECT_EQ(f.map().pathGrid.columns, 5);
    EXPECT_EQ(f.map().layers[0].tileGrid.cells.size(), 0u);
    EXPECT_EQ(f.map().ambientColour, static_cast<std::int32_t>(0xFF010203u));
}

TEST(MapHeader, StoredCountsBecomeDensities) {
    struct Case {
        std::int32_t size;
        std::int32_t count;
        float density;
    };
    // An interface, which has no cells, gets no weather rather than a division by zero.
    for (const Case& c : {Case{9, 99, 1.0f}, Case{9, 49, 0.5f}, Case{-1, 5, 0.0f}}) {
        HeaderFixture f;
        MapHeaderSpec plan;
        plan.width = plan.height = c.size;
        plan.rainCount = c.count;
        plan.cloudCount = c.count;
        f.read(plan, {100428});
        EXPECT_EQ(f.map().rainDensity, c.density) << c.size << " " << c.count;
        EXPECT_EQ(f.map().cloudDensity, c.density) << c.size << " " << c.count;
    }
}

TEST(MapHeader, CloudLooksAsIndicesOrIdentifiers) {
    struct Case {
        std::int32_t version;
        std::array<std::int32_t, 3> looks;
    };
    for (const Case& c : {Case{100352, {1, 0, -1}}, Case{100355, {1, -2, -1}}, Case{100349, {1, -1, -1}}}) {
        HeaderFixture f;
        MapHeaderSpec plan;
        // Index and identifier disagree in the second entry, which reveals the one that was read:
        // 100352 goes by index and gives 0, 100355 goes by identifier and gives -2. Version 100349
        // yields just the first look and leaves the others at -1.
        plan.cloudLooks = {RefSpec{1, LookB}, RefSpec{0, Unknown}, RefSpec{-1, {}}};
        f.read(plan, {c.version});
        EXPECT_EQ(f.map().cloudLooks, c.looks) << c.version;
    }
}

TEST(MapHeader, OldFilesGetTheWeatherAndFogDefaults) {
    HeaderFixture f;
    MapHeaderSpec plan;
    f.read(plan, {100348});
    const Map& m = f.map();
    EXPECT_EQ(m.cloudLooks, (std::array<std::int32_t, 3>{-1, -1, -1}));
    EXPECT_EQ(m.cloudAlphaMin, 255);
    EXPECT_EQ(m.cloudAlphaMax, 255);
    EXPECT_EQ(m.rainLook, -1);
    EXPECT_EQ(m.rainSpeedMin, 0.002f);
    // Minimum and maximum share one default, so old maps get rain of a single speed.
    EXPECT_EQ(m.rainSpeedMax, 0.002f);
    EXPECT_EQ(m.rainAlphaMin, 255);
    EXPECT_EQ(m.fogOn, 0);
    EXPECT_EQ(m.fogColour, -1);
    EXPECT_EQ(m.fogStart, 400.0f);
    EXPECT_EQ(m.fogEnd, 800.0f);
    EXPECT_EQ(m.musicIndex, -1);
    EXPECT_TRUE(m.mapScript.source.empty());
}

TEST(MapHeader, MusicNamesOfOldFilesMatchWithoutCaseAndTheLastWins) {
    struct Case {
        std::u16string name;
        std::int32_t index;
    };
    for (const Case& c : {Case{u"THEME", 2}, Case{u"Silence", -1}}) {
        HeaderFixture f;
        // Growing the list keeps the record at position 0 that the base fixture supplied, so the
        // match has to be found behind other entries.
        f.data.soundResources.resize(3);
        f.data.soundResources[1].name = u"Other";
        f.data.soundResources[2].name = u"theme";
        f.data.soundResources[2].id = recordId(makeIdentifier(180));
        MapHeaderSpec plan;
        plan.musicName = c.name;
        f.read(plan, {100404});
        EXPECT_EQ(f.map().musicIndex, c.index) << toUtf8(c.name);
        // Files of this version name their music by text, so the identifier is filled in from the
        // matched record; without a match it stays empty along with the index of -1.
        EXPECT_EQ(f.map().musicId, c.index < 0 ? RecordId{} : recordId(makeIdentifier(180)));
    }
}

TEST(MapHeader, TilesOfMapsBefore100340MoveToTheirNewTileSets) {
    HeaderFixture f;
    MapHeaderSpec plan;
    plan.width = 2;
    plan.height = 0;
    // Slot 1 is A (index 1); B is in no slot.
    plan.layers[2].slots = {RefSpec{1, {}}};
    plan.layers[2].slotGrid = {1, 1, 1};
    // Tile 25 moves to tile 0 of TilesB and keeps its flag bit, so 25 | 0x80 becomes 0x80. Tile 34
    // becomes 40 within the same set, and tile 7 is not affected.
    plan.layers[2].tileGrid = {25 | 0x80, 34, 7};
    f.read(plan, {100339});
    const TileLayer& top = f.map().layers[2];
    // TilesB had no slot in this layer, so the migration appends one. Slot numbers in the grid
    // start at 1, which is why the moved cell now holds 2 while tilesetIndices has B at position
    // 1.
    EXPECT_EQ(top.slotCount, 2);
    EXPECT_EQ(top.tilesetIndices, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(top.slotGrid.cells, (std::vector<std::uint8_t>{2, 1, 1}));
    EXPECT_EQ(top.tileGrid.cells, (std::vector<std::uint8_t>{0x80, 40, 7}));

    // Version 100340 is left alone.
    HeaderFixture current;
    current.read(plan, {100340});
    EXPECT_EQ(current.map().layers[2].tileGrid.cells, (std::vector<std::uint8_t>{25 | 0x80, 34, 7}));
}

TEST(MapHeader, MigrationNeedsBothTileSetsAndRoomForASlot) {
    HeaderFixture f;
    Map& m = f.map();
    TileLayer& layer = m.layers[2];
    layer.slotGrid.resize(0, 0);
    layer.tileGrid.resize(0, 0);
    // Grid cells hold slot numbers in one byte, so 255 is the last usable slot and a new one for
    // TilesB could not be addressed.
    layer.slotCount = 255;
    layer.tilesetIndices.assign(255, 0);
    layer.tilesetIndices[0] = 1;  // A in slot 1, B nowhere and no room for it
    layer.tilesetIds.assign(255, RecordId{});
    layer.slotGrid.at(0, 0) = 1;
    layer.tileGrid.at(0, 0) = 25;
    const RecordId pair[2] = {recordId(TilesA), recordId(TilesB)};
    // Asks for tile 25 of the first set to become tile 0 of the second on layer 2. The tile must
    // stay 25 when no slot can be added; changing it alone would show tile 0 of the wrong set.
    migrateLegacyTiles(m, 2, 25, 0, pair, f.data);
    EXPECT_EQ(layer.slotCount, 255);
    EXPECT_EQ(layer.tileGrid.at(0, 0), 25);

    const RecordId missing[2] = {recordId(TilesA), recordId(Unknown)};
    // Makes room for a slot again, so the absent tile set is the only thing left that can stop the
    // move.
    layer.slotCount = 1;
    layer.tilesetIndices.resize(1);
    migrateLegacyTiles(m, 2, 25, 0, missing, f.data);
    EXPECT_EQ(layer.tileGrid.at(0, 0), 25);
}

TEST(MapHeader, ASizeTheFileCannotHoldFailsBeforeAllocating) {
    HeaderFixture f;
    BufferWriter out;
    // Nine bytes in all: two sizes of four bytes and one byte of data. Grids of 40001 x 40001
    // would need about 1.6 billion cells each, so the size has to be compared with the remaining
    // input before any grid is resized.
    out.int32(40000).int32(40000).byte(0);
    ByteBuffer buffer(out.data(), u"huge.ymp");
    expectError([&] { readMapHeader(buffer, {100445}, f.maps[0], f.context); }, err::InputPastEnd,
                u"huge.ymp: Map size 40000 x 40000 does not fit the 1 bytes left at offset 0.");
    EXPECT_TRUE(f.map().pathGrid.cells.empty());
}

// Each number of the weather and the fog is read as what it is: what no frame could draw by is refused, naming
// the field; a speed against the wind, a heading wound round and a fog before the eye are kept.
TEST(MapHeader, TheWeatherAndFogNumbersAreReadAsWhatTheyAre) {
    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    // Ties each stored number to the map field it must reach. The field text is also the name
    // expected in the error message, so it has to match what the reader reports.
    const struct {
        const char* field;
        float MapHeaderSpec::*stored;
        float Map::*kept;
    } numbers[] = {
        {"cloudDirection", &MapHeaderSpec::cloudDirection, &Map::cloudDirection},
        {"cloudDensity", &MapHeaderSpec::cloudDensity, &Map::cloudDensity},
        {"cloudSpeedMin", &MapHeaderSpec::cloudSpeedMin, &Map::cloudSpeedMin},
        {"cloudSpeedMax", &MapHeaderSpec::cloudSpeedMax, &Map::cloudSpeedMax},
        {"cloudVariation", &MapHeaderSpec::cloudVariation, &Map::cloudVariation},
        {"rainDensity", &MapHeaderSpec::rainDensity, &Map::rainDensity},
        {"rainSpeedMin", &MapHeaderSpec::rainSpeedMin, &Map::rainSpeedMin},
        {"rainSpeedMax", &MapHeaderSpec::rainSpeedMax, &Map::rainSpeedMax},
        {"rainVariation", &MapHeaderSpec::rainVariation, &Map::rainVariation},
        {"fogStart", &MapHeaderSpec::fogStart, &Map::fogStart},
        {"fogEnd", &MapHeaderSpec::fogEnd, &Map::fogEnd},
    };
    for (const auto& number : numbers) {
        SCOPED_TRACE(number.field);
        for (const float spoilt : {NaN, Infinity, -Infinity}) {
            // A new fixture for each value, since a read that throws may leave the map partly
            // filled.
            HeaderFixture f;
            MapHeaderSpec plan;
            // Member access binds tighter than .*, so this picks the member pointer from the table
            // first and then applies it to plan.
            plan.*number.stored = spoilt;
            try {
                f.read(plan, MapFormat{});
                // Reached only when the read did not throw, so a reader that accepts the value
                // fails the test here.
                ADD_FAILURE() << spoilt << " taken";
            } catch (const Error& e) {
                EXPECT_EQ(e.number(), err::Overflow);
                EXPECT_TRUE(
                    e.description().starts_with(u"test.ymp: " + fromUtf8(number.field) + u" is out of range at offset"))
                    << toUtf8(e.description());
            }
        }
        HeaderFixture f;
        MapHeaderSpec plan;
        // A negative value passes for all eleven fields, so the check is for finite numbers and
        // not for sign. -0.5 is exact in binary, which allows comparing with EXPECT_EQ.
        plan.*number.stored = -0.5f;
        f.read(plan, MapFormat{});
        EXPECT_EQ(f.map().*number.kept, -0.5f);
    }
    HeaderFixture f;
    MapHeaderSpec plan;
    plan.cloudDirection = 1e7f;
    f.read(plan, MapFormat{});
    // A finite but large heading is accepted and reduced. The expected value comes from
    // reduceHeading as well, so this shows that the reader applies the function, not that its
    // result is right.
    EXPECT_EQ(f.map().cloudDirection, reduceHeading(1e7f));
}

}  // namespace
}  // namespace yeb
