#include "world/map_loader.h"

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "support/loading_screen_stand_ins.h"
#include "support/map_load_stand_ins.h"
#include "support/stand_in_readers.h"
#include "support/temp_folder.h"
#include "world/character_steps.h"
#include "world_testing.h"

namespace yeb::test {
namespace {

// Members are built in declaration order, and several are made from earlier ones: screens,
// pictures and loads from loading, and loader from resources, world, readers and loads. Keep that
// order when adding or moving a member.
struct MapLoaderTest : WorldFixture {
    TempFolder folder;
    Resources resources;
    test::RecordingLoadingScreen loading;
    std::vector<std::u16string>& screens = loading.screens;
    std::vector<std::u16string> messages;
    std::vector<std::int32_t>& pictures = loading.pictures;
    int viewsRecalculated = 0;
    int tilesPrepared = 0;
    StandInReaders readers = [] {
        StandInReaders stoodIn = worldReaders();
        stoodIn.onLayout = [](std::int32_t, std::u16string_view, std::int32_t) { return LaidOutText{}; };
        return stoodIn;
    }();
    StandInMapLoad loads{loading};
    // The 4 scales the fixed draw set below: 0.625 * 4 = 2.5, a tie that goes to the even 2, which
    // is the picture the first test expects.
    MapLoader loader{resources, world, readers, loads, 4};

    MapLoaderTest() {
        loads.onPrepareTiles = [this](Maps&, std::int32_t) { ++tilesPrepared; };
        loads.onDraw = [] { return 0.625f; };  // 2.5 pictures: rounds to 2
        loads.onMessage = [this](std::u16string_view text) { messages.emplace_back(text); };
        // The flags are checked here at each call, so a test has to look at nothing but the count.
        loads.onRecalcView = [this](bool fill, bool music) {
            EXPECT_FALSE(fill);
            EXPECT_TRUE(music);
            ++viewsRecalculated;
        };
    }

    // Resources takes its entries as one complete list, so adding a file means copying the present
    // list, appending to it and assigning it back. Files stored earlier in the test stay
    // available.
    void store(const std::u16string& entry, Bytes bytes) {
        std::vector<ResourceEntry> entries = resources.entries();
        entries.push_back(ResourceEntry{entry, std::move(bytes)});
        resources.assign(std::move(entries));
    }

    // The error text of loading name, empty when it loads.
    std::u16string loadError(std::u16string_view name, bool isInterface = false) {
        // A version refusal raises nothing and so gives the empty string too; a test that expects
        // one has to look at messages and the map table as well.
        try {
            loadMapByName(loader, name, isInterface);
        } catch (const Error& error) {
            return error.description();
        }
        return {};
    }
};

CharacterSpec characterAt(float x, float y, float z) {
    CharacterSpec plan;
    plan.x = x;
    plan.y = y;
    plan.z = z;
    return plan;
}

SpawnSpec spawnAt(float x, float y) {
    SpawnSpec plan;
    plan.x = x;
    plan.y = y;
    return plan;
}

// Both heights are set alike, so a drawn height that differs after loading was not taken from
// here.
WallBlockSpec wallAt(std::int32_t x, std::int32_t y, std::int32_t height) {
    WallBlockSpec plan;
    plan.x = x;
    plan.y = y;
    plan.height = height;
    plan.drawnHeight = height;
    return plan;
}

// Width and height are the highest cell indices, not counts: 3 and 2 make 4 columns and 3 rows, a
// field of 128 by 96 pixels. The default version is the newest one the loader accepts.
MapFileSpec smallMap(std::int32_t version = 100445) {
    MapFileSpec plan;
    plan.version = version;
    plan.header.width = 3;
    plan.header.height = 2;
    return plan;
}

// The file is stored as Town.ymp and asked for as town: the lookup ignores case, and the map takes
// the name as it was asked for.
TEST_F(MapLoaderTest, AMapLoadsIntoANewSlotWithItsBorderWallsGridsAndLighting) {
    MapFileSpec plan = smallMap();
    plan.header.ambient = {0, 0, 255};
    plan.blockingRects = {{0, 0, 32, 32}, {64, 0, 96, 32}};
    plan.wallBlocks = {wallAt(32, 32, 2)};
    plan.characters.resize(1);
    store(u"Town.ymp", writeMapFile(plan));

    EXPECT_EQ(loadError(u"town"), u"");

    ASSERT_EQ(state.maps.upper(), 0);
    const Map& m = state.maps[0];
    EXPECT_EQ(m.name, u"town");
    EXPECT_EQ(m.isInterface, 0);
    // The four border walls come first and the file's own rectangles after them, so rectangle n of
    // the file is at index n + 4.
    ASSERT_EQ(m.blockingRects.size(), 6u);
    // Border walls are strips 32 pixels thick just outside the field that also cover its corners.
    // The left one therefore runs down from -32 to 96 + 32 = 128.
    EXPECT_EQ(m.blockingRects[0].rect, (Rect{-32, -32, 0, 128}));
    EXPECT_EQ(m.blockingRects[1].rect, (Rect{-32, -32, 160, 0}));
    EXPECT_EQ(m.blockingRects[2].rect, (Rect{128, -32, 160, 128}));
    EXPECT_EQ(m.blockingRects[3].rect, (Rect{-32, 96, 160, 128}));
    EXPECT_EQ(m.blockingRects[3].height, 2147483136.0f);
    EXPECT_EQ(m.blockingRects[5].rect, (Rect{64, 0, 96, 32}));
    EXPECT_EQ(m.blockingRects[5].height, 32.0f);
    // The wall stands at pixel 32, 32, which is cell 32 / 32 = 1 both ways.
    EXPECT_EQ(m.collisionGrid.at(1, 1), 16);
    // Light is kept for the corners of cells, so 4 columns need 5 and 3 rows need 4. Corner (4, 3)
    // is the last one and, with no lights in the file, shows the plain ambient blue.
    EXPECT_EQ(m.lightGrid.columns, 5);
    EXPECT_EQ(m.lightGrid.rows, 4);
    EXPECT_EQ(m.lightGrid.at(4, 3), static_cast<std::int32_t>(0xFF0000FFu));
    EXPECT_TRUE(m.projectiles.empty());
    EXPECT_EQ(screens,
              (std::vector<std::u16string>{u"Loading map...", u"Generating lighting, please wait...", u"Done!"}));
    EXPECT_EQ(pictures, std::vector<std::int32_t>{2});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(viewsRecalculated, 0);

    // A second load of the same name appends again.
    EXPECT_EQ(loadError(u"town"), u"");
    EXPECT_EQ(state.maps.upper(), 1);
}

// The plan gives the door a place, a style and an amount of opening but no rectangle, so the one
// checked at the end is worked out during the load.
TEST_F(MapLoaderTest, CharactersStandOnFlatGroundAndDoorsGetTheirLeafFromTheWorld) {
    MapFileSpec plan = smallMap();
    plan.characters = {characterAt(40.7f, 20.0f, 0.0f), characterAt(900.0f, 20.0f, 0.0f)};
    DoorSpec door;
    door.x = 32.0f;
    door.y = 0.0f;
    door.openStyle = 15;
    door.openAmount = 0.25f;
    plan.doors = {door};
    store(u"Yard.ymp", writeMapFile(plan));

    EXPECT_EQ(loadError(u"Yard"), u"");
    const Map& m = state.maps[0];
    EXPECT_EQ(m.cornerHeights.columns, m.gridWidth + 2);
    EXPECT_EQ(m.cornerHeights.rows, m.gridHeight + 2);
    // The box is in whole pixels: the fraction of 40.7 is dropped, and 28 to 52 lies evenly about
    // 40.
    EXPECT_EQ(m.characters[0].collisionBox, (Rect{28, 12, 52, 36}));
    EXPECT_EQ(m.characters[0].reservedBox, m.characters[0].collisionBox);
    EXPECT_EQ(m.characters[0].floorHeight, 0.0f);
    // At x = 900 the second character is far outside the 128 pixel field, where there is no ground
    // to stand on. That is not an error; the floor is marked as missing.
    EXPECT_EQ(m.characters[1].floorHeight, NoFloor);
    EXPECT_EQ(m.doors[0].rect, (Rect{32, 58, 56, 64}));
}

// A width and height of -1 mean no cells: the field is (-1 + 1) * 32 = 0 pixels wide, so the right
// border wall starts at 0, and the light grid shrinks to a single corner.
TEST_F(MapLoaderTest, AnInterfaceHasNoGridAndBorderWallsAroundNothing) {
    MapFileSpec plan = smallMap();
    plan.header.width = -1;
    plan.header.height = -1;
    store(u"hud.yui", writeMapFile(plan));
    store(u"Hud.yui", writeMapFile(plan));

    EXPECT_EQ(loadError(u"hud", true), u"");
    const Map& hud = state.maps[0];
    EXPECT_EQ(hud.isInterface, -1);
    EXPECT_TRUE(hud.collisionGrid.cells.empty());
    EXPECT_EQ(hud.blockingRects.size(), 4u);
    EXPECT_EQ(hud.blockingRects[2].rect, (Rect{0, -32, 32, 32}));
    EXPECT_EQ(hud.lightGrid.cells.size(), 1u);
    EXPECT_TRUE(screens.empty());  // "hud" loads without the loading screen

    // The exemption from the loading screen goes by the exact spelling, unlike the file lookup:
    // Hud brings the three screens that hud went without.
    EXPECT_EQ(loadError(u"Hud", true), u"");
    EXPECT_EQ(screens.size(), 3u);
}

// A wrong version is not raised as an error: the load returns normally and the message is the sole
// sign of it. 100446 is one above the accepted version, and 100299 lies below 100306, the oldest
// that these tests load.
TEST_F(MapLoaderTest, FilesOfOtherVersionsAreRefusedOnTheMessageLog) {
    store(u"new.ymp", writeMapFile(smallMap(100446)));
    store(u"old.ymp", writeMapFile(smallMap(100299)));
    store(u"hud.yui", writeMapFile(smallMap()));
    ASSERT_EQ(loadError(u"hud", true), u"");

    EXPECT_EQ(loadError(u"new"), u"");
    EXPECT_EQ(loadError(u"old"), u"");

    // The last index is still 0 and that entry is the interface loaded first, so the refused files
    // neither added a map nor replaced one.
    EXPECT_EQ(state.maps.upper(), 0);
    EXPECT_EQ(state.maps[0].isInterface, -1);
    EXPECT_EQ(messages, (std::vector<std::u16string>{
                            u"Newer version of EngineYeb required to play this map.\u00B6  Current: 100445\u00B6  "
                            u"Required: 100446",
                            u"Older version of EngineYeb required to play this map.\u00B6  Current: 100445\u00B6  "
                            u"Required: 100299"}));
}

TEST_F(MapLoaderTest, MissingEmptyAndTruncatedFilesRaiseErrors) {
    EXPECT_EQ(loadError(u"nowhere"), u"Map file \"nowhere.ymp\" cannot be found.");
    EXPECT_EQ(loadError(u"nowhere", true), u"Interface file \"nowhere.yui\" cannot be found.");
    // The first four bytes are the version. A version of 0 gets its own error and is not reported
    // as an older version on the message log.
    store(u"zero.ymp", Bytes{0, 0, 0, 0, 1, 2});
    EXPECT_EQ(loadError(u"zero"), u"Currupt/empty map.");
    EXPECT_EQ(state.maps.upper(), -1);

    Bytes cut = writeMapFile(smallMap());
    // Losing three bytes at the end leaves the version and header whole, so the load is well under
    // way when the data runs out.
    cut.resize(cut.size() - 3);
    store(u"cut.ymp", cut);
    const std::u16string error = loadError(u"cut");
    EXPECT_NE(error.find(u"cut.ymp"), std::u16string::npos) << toUtf8(error);
    EXPECT_NE(error.find(u" in fields."), std::u16string::npos) << toUtf8(error);
    // The table is as it was before the load: no map without its grids stays behind to be found by name.
    EXPECT_EQ(state.maps.upper(), -1);

    EXPECT_THROW(loadMap(loader, folder / "absent.ymp", u"absent"), Error);
}

// The hold is on a turret list, not on the map table, yet it stops the table from growing. Once
// the inner block ends and the hold is gone, the same load goes through.
TEST_F(MapLoaderTest, NoMapLoadsWhileAStageHoldsAList) {
    store(u"Town.ymp", writeMapFile(smallMap()));
    {
        const ListHoldScope hold(state, 0, HeldList::Turrets);
        EXPECT_EQ(loadError(u"town"), u"The list is in use and cannot grow now.");
        EXPECT_EQ(state.maps.upper(), -1);
    }
    EXPECT_EQ(loadError(u"town"), u"");
}

TEST_F(MapLoaderTest, OldVersionsStoreAFillerAndNoSpawnsAndGetTheirWallHeightsDerived) {
    for (std::int32_t version : {100306, 100307, 100351}) {
        MapFileSpec plan = smallMap(version);
        plan.turrets.resize(1);
        plan.wallBlocks = {wallAt(0, 0, 3), wallAt(0, 32, 3)};
        const std::u16string name = toText(version);
        store(name + u".ymp", writeMapFile(plan));
        ASSERT_EQ(loadError(name), u"") << version;
        const Map& m = state.maps[state.maps.upper()];
        EXPECT_EQ(m.turrets.size(), 1u);
        EXPECT_TRUE(m.spawns.empty());
        // The upper wall reaches up to row 0 - 3 = -3 and the one below it to row 1 - 3 = -2,
        // which leaves nothing of the upper one to draw. The lower wall has no wall below it and
        // keeps its full 3.
        EXPECT_EQ(m.wallBlocks[0].drawnHeight, 0);  // (1 - 3) - (0 - 3) - 1
        EXPECT_EQ(m.wallBlocks[1].drawnHeight, 3);
    }
}

// Places match although 40.4 and 40 differ by a fraction, and heights must be less than 64 apart:
// 63.9 links, 64 does not. Spawns 0 and 2 share a place and both link character 0, whose
// spawnIndex keeps the later one, 2. Character 2 stands there as well but comes after the first
// match and stays free.
TEST_F(MapLoaderTest, SpawnsLinkTheFirstCharacterStandingOnThem) {
    MapFileSpec plan = smallMap();
    plan.characters = {characterAt(40.4f, 20.0f, 63.9f), characterAt(100.0f, 20.0f, 64.0f),
                       characterAt(39.6f, 20.0f, 0.0f)};
    plan.spawns = {spawnAt(40.0f, 20.0f), spawnAt(100.0f, 20.0f), spawnAt(40.0f, 20.0f)};
    store(u"spawns.ymp", writeMapFile(plan));

    ASSERT_EQ(loadError(u"spawns"), u"");

    const Map& m = state.maps[0];
    EXPECT_EQ(m.spawns[0].linkedCharacter, 0);
    EXPECT_EQ(m.spawns[1].linkedCharacter, -1);  // 64 apart
    EXPECT_EQ(m.spawns[2].linkedCharacter, 0);
    EXPECT_EQ(m.characters[0].spawnIndex, 2);
    EXPECT_EQ(m.characters[0].nonExistent, 1);
    EXPECT_EQ(m.characters[1].nonExistent, 0);
    EXPECT_EQ(m.characters[2].spawnIndex, -1);
}

// The player is on map 1 before that map exists. The first load fills slot 0 and leaves the view
// alone; the second fills slot 1 and recalculates it once.
TEST_F(MapLoaderTest, TheViewFollowsWhenThePlayerIsOnTheNewMap) {
    state.players.resize(1);
    state.players[0].mapIndex = 1;
    store(u"a.ymp", writeMapFile(smallMap()));
    ASSERT_EQ(loadError(u"a"), u"");
    EXPECT_EQ(viewsRecalculated, 0);
    ASSERT_EQ(loadError(u"a"), u"");
    EXPECT_EQ(viewsRecalculated, 1);
}

// With one door type, 0 is the sole valid index. Both 5 and -3 become -1, but the log gets a
// single line that describes the first and counts the other.
TEST_F(MapLoaderTest, OldIndicesOutsideTheirTablesReadAsNoneWithOneLineForTheMap) {
    data.doorTypes.resize(1);
    MapFileSpec plan = smallMap(100354);
    plan.doors.resize(3);
    plan.doors[0].doorType.index = 0;
    plan.doors[1].doorType.index = 5;
    plan.doors[2].doorType.index = -3;
    store(u"old.ymp", writeMapFile(plan));

    ASSERT_EQ(loadError(u"old"), u"");
    const Map& m = state.maps[0];
    EXPECT_EQ(m.doors[0].doorType, 0);
    EXPECT_EQ(m.doors[1].doorType, -1);
    EXPECT_EQ(m.doors[2].doorType, -1);
    EXPECT_EQ(messages, std::vector<std::u16string>{
                            u"old.ymp: doors[1]: Door type 5 is out of range, read as none (and 1 more)."});
}

// A number an author may type to mean "no limit" is finite and beyond its kind: the map plays with it held at the
// kind's bound, and the error log says so once for the map, naming the file, the field and where it lies. NaN and
// the infinities mean nothing a bound can hold and refuse the map, as before.
TEST_F(MapLoaderTest, AFiniteNumberBeyondItsKindIsHeldAtTheBoundAndNaNIsRefused) {
    MapFileSpec plan = smallMap();
    plan.turrets.resize(2);
    plan.turrets[1].range = 2147483647;
    plan.turrets[1].trackTolerance = -3e7f;
    store(u"far.ymp", writeMapFile(plan));
    ASSERT_EQ(loadError(u"far"), u"");
    const Map& m = state.maps[0];
    ASSERT_EQ(m.turrets.size(), 2u);
    // The bounds are powers of two: 2^30 for the range and 2^20 for the angle, with the sign kept.
    // The log line describes trackTolerance, so the range is the 1 more number it counts.
    EXPECT_EQ(m.turrets[1].range, 1073741824);
    EXPECT_EQ(m.turrets[1].trackTolerance, -static_cast<float>(FarthestAngle));
    ASSERT_EQ(recorder.errors.size(), 1u);
    const std::string line = toUtf8(recorder.errors[0]);
    // The text is compared up to the offset, which depends on how the file is laid out.
    EXPECT_EQ(line.substr(0, line.find(" at offset")),
              "far.ymp: trackTolerance -30000000 is out of range, held at -1048576,");
    EXPECT_NE(line.find(" in turrets[1]; 1 more number held likewise."), std::string::npos) << line;

    const struct {
        const char* what;
        float tolerance;
    } refused[] = {{"NaN", std::numeric_limits<float>::quiet_NaN()},
                   {"an infinity", -std::numeric_limits<float>::infinity()}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        plan.turrets[1].trackTolerance = r.tolerance;
        store(u"nan.ymp", writeMapFile(plan));
        const std::string error = toUtf8(loadError(u"nan"));
        EXPECT_EQ(error.substr(0, error.find(" at offset")), "nan.ymp: trackTolerance is out of range");
        // Index 0 is still the map loaded from far.ymp above.
        EXPECT_EQ(state.maps.upper(), 0) << "the refused map is not kept";
    }
}

// The first file promises 2147483647 objects and then ends. In the second, a height of -1 makes
// the cell count (0x7FFFFFF0 + 1) * 0 = 0, so the product alone looks harmless and the width has
// to be caught in its own right. The wording of the errors is left open.
TEST_F(MapLoaderTest, HostileCountsFailCleanly) {
    BufferWriter out;
    out.int32(100445);
    writeMapHeader(out, smallMap().header, MapFormat{});
    out.int32(0x7FFFFFFF);  // dynamic objects
    store(u"huge.ymp", out.data());
    EXPECT_NE(loadError(u"huge"), u"");

    MapFileSpec plan = smallMap();
    plan.header.width = 0x7FFFFFF0;
    plan.header.height = -1;
    store(u"wide.ymp", writeMapFile(plan));
    EXPECT_NE(loadError(u"wide"), u"");
}

}  // namespace
}  // namespace yeb::test
