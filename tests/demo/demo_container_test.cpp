// The demo's container as its players would notice a fault in it: it loads through the runtime's readers into
// a playable new game and its two maps, the build packs the sources as they are, and a change to any kind of
// source file reaches the container.
#include <tuple>

#include "base/geometry.h"
#include "base/paths.h"
#include "base/text.h"
#include "data/ini_file.h"
#include "demo_testing.h"
#include "pack/demo_sources.h"
#include "pack/packer.h"

namespace yeb::test {
namespace {

std::int32_t indexNamed(const auto& table, std::u16string_view name) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name) return static_cast<std::int32_t>(i);
    return -1;
}

TEST(DemoContainer, StartsANewGameWithEveryDataFileResolved) {
    DemoGame game;
    game.pack();
    game.startNewGame();
    const GameData& data = game.data;
    EXPECT_TRUE(game.messages.empty()) << toUtf8(game.messages.front());

    EXPECT_EQ(data.soundResources.size(), 5u);
    for (const auto& kind : data.tilesets) EXPECT_EQ(kind.size(), 1u);
    EXPECT_EQ(data.characterPieces[0].size(), 1u);  // the body
    EXPECT_EQ(data.characterPieces[2].size(), 3u);  // three hair styles
    EXPECT_EQ(data.characterPieces[2][0].allowedBodies, std::vector<std::uint8_t>{1});
    EXPECT_EQ(data.doorTypes.size(), 1u);
    ASSERT_EQ(data.fonts.size(), 1u);
    EXPECT_EQ(data.fonts[0].lineHeight, 14);
    ASSERT_EQ(data.statDefinitions.size(), 3u);
    EXPECT_EQ(data.statDefinitions[0].name, u"HP");

    ASSERT_EQ(data.itemTypes.size(), 5u);
    const ItemType& sling = data.itemTypes[static_cast<std::size_t>(indexNamed(data.itemTypes, u"Sling"))];
    EXPECT_EQ(sling.ammunition, indexNamed(data.itemTypes, u"Stone"));
    EXPECT_EQ(sling.soundIndex, indexNamed(data.soundResources, u"Throw"));
    const ItemType& draught = data.itemTypes[static_cast<std::size_t>(indexNamed(data.itemTypes, u"Healing draught"))];
    EXPECT_FALSE(draught.scripts[1].lines.empty());  // its use script was compiled

    ASSERT_EQ(game.state.players.size(), 1u);
    const Player& player = game.state.players[0];
    EXPECT_EQ(player.money.scaled, 25 * 10000);
    EXPECT_EQ(player.controlledMember, 0);
    ASSERT_EQ(player.inventory.size(), 2u);
    EXPECT_EQ(player.inventory[0].itemType, indexNamed(data.itemTypes, u"Healing draught"));
    ASSERT_EQ(player.party.size(), 2u);
    EXPECT_EQ(player.party[1].name, u"Bram");
    EXPECT_EQ(player.party[1].statTable.at(10, 0), 40 + 9 * 8);  // HP at the highest level
    const auto& members = game.state.maps[-1].characters;
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[1].name, u"P1");
    EXPECT_EQ(members[1].stats[0], (StatValue{40, 40}));
    EXPECT_EQ(members[0].pieces[2], indexNamed(data.characterPieces[2], u"Long fair hair"));
    ASSERT_EQ(members[0].equipment.size(), 2u);
    EXPECT_EQ(game.state.variables.size(), 2u);
    ASSERT_EQ(game.state.teams.size(), 3u);
    EXPECT_EQ(game.state.teams[0].relations, (std::vector<std::int32_t>{1, 1, -1}));
    EXPECT_FALSE(data.globalScripts[0].lines.empty());  // the new-game script
}

TEST(DemoContainer, GivesTheStartMenuItsCaptions) {
    DemoGame game;
    game.pack();
    ASSERT_TRUE(extractToTemp(game.resources, u"DATA.INI", game.folder.path()));
    const auto ini = tempFilePath(game.folder.path());
    EXPECT_EQ(iniReadString(ini, u"Main Menu", u"Caption Title", u"Title"), u"The Brass Key");
    EXPECT_EQ(iniReadString(ini, u"Main Menu", u"Start New Game", u"Start New Game"), u"Start a New Journey");
    EXPECT_EQ(iniReadInt(ini, u"Main Menu", u"Video Width", 0), 800);
    EXPECT_EQ(iniReadInt(ini, u"Main Menu", u"Fullscreen", -1), 0);
}

TEST(DemoContainer, LoadsBothMapsAndTheScreenOverlay) {
    DemoGame game;
    game.pack();
    game.startNewGame();

    const Map& village = game.state.maps[game.loadMap(u"village")];
    EXPECT_EQ(village.gridWidth, 23);
    EXPECT_EQ(village.gridHeight, 17);
    EXPECT_EQ(village.musicIndex, indexNamed(game.data.soundResources, u"Village tune"));
    EXPECT_EQ(village.fogOn, 1);
    for (const TileLayer& layer : village.layers) EXPECT_EQ(layer.tilesetIndices, std::vector<std::int32_t>{0});
    ASSERT_EQ(village.doors.size(), 2u);
    EXPECT_EQ(village.doors[0].keyItem, indexNamed(game.data.itemTypes, u"Brass key"));
    EXPECT_EQ(village.doors[1].accessCode, u"1207");
    // A shut door's leaf lies in the cell its source names, the gap in the wall it closes: a leaf below the gap
    // would leave a way around it.
    for (const auto& [door, column, row] : {std::tuple{0, 8, 12}, std::tuple{1, 4, 5}}) {
        const Rect& leaf = village.doors[static_cast<std::size_t>(door)].rect;
        EXPECT_EQ(leaf.left, column * CellSize) << door;
        EXPECT_EQ(leaf.right, (column + 1) * CellSize) << door;
        EXPECT_GE(leaf.top, row * CellSize) << door;
        EXPECT_EQ(leaf.bottom, (row + 1) * CellSize) << door;
    }
    ASSERT_EQ(village.characters.size(), 1u);
    EXPECT_EQ(village.characters[0].name, u"Elder");
    EXPECT_EQ(village.characters[0].team, 1);
    // Untinted pieces: a colour of 0 draws a character fully transparent.
    EXPECT_EQ(village.characters[0].pieceColors[BodyPiece], -1);
    // Only the water moves: the runtime plays animation n on tile n.
    const std::vector<TileAnimation>& animations = game.data.tilesets[0][0].animations;
    ASSERT_EQ(animations.size(), 5u);
    EXPECT_TRUE(animations[0].frames.empty());
    EXPECT_EQ(animations[4].frames, (std::vector<std::uint8_t>{4, 5, 6, 7}));
    EXPECT_FALSE(village.characters[0].scripts[0].lines.empty());
    EXPECT_EQ(village.zones.size(), 2u);
    EXPECT_EQ(village.mapItems.size(), 3u);
    EXPECT_EQ(village.lights.size(), 2u);
    // A wall of the middle layer stops the party; an open cell of the same row does not.
    EXPECT_GT(village.collisionGrid.at(0, 12), 0);
    EXPECT_EQ(village.collisionGrid.at(8, 12), 0);

    const Map& woods = game.state.maps[game.loadMap(u"woods")];
    EXPECT_EQ(woods.gridWidth, 15);
    EXPECT_EQ(woods.zones.size(), 1u);

    const Map& hud = game.state.maps[game.loadMap(u"hud", true)];
    EXPECT_TRUE(hud.isInterface);
    ASSERT_EQ(hud.fields.size(), 2u);
    EXPECT_EQ(hud.fields[0].font, 0);
    EXPECT_EQ(hud.fields[0].value.stringValue(), u"The Brass Key");
    EXPECT_TRUE(game.messages.empty());
}

TEST(DemoContainer, TheBuildPacksTheSourcesAsTheyAre) {
    DemoGame game;
    const std::vector<std::uint8_t> built = readFileBytes(programFolder() / "DATA.YRC");
    EXPECT_EQ(built, demo::packDemo(DemoSources, game.assets)) << "rebuild: DATA.YRC is older than the sources";
}

TEST(DemoContainer, EveryKindOfSourceChangeReachesTheContainer) {
    DemoGame game;
    const DemoSourcesCopy copy;
    const std::vector<std::uint8_t> original = demo::packDemo(copy.path, game.assets);
    EXPECT_EQ(demo::packDemo(copy.path, game.assets), original);  // the same sources pack the same bytes

    struct Change {
        const char* file;
        const char* from;
        const char* to;
    };
    for (const Change& change :
         {Change{"game.json", "\"money\": 25", "\"money\": 26"},
          Change{"maps/village.json", "\"radius\": 150", "\"radius\": 151"},
          Change{"scripts/pond.txt", "glints", "shines"}, Change{"DATA.INI", "Start a New Journey", "Begin"}}) {
        SCOPED_TRACE(change.file);
        ASSERT_TRUE(copy.replace(change.file, change.from, change.to));
        EXPECT_NE(demo::packDemo(copy.path, game.assets), original);
        ASSERT_TRUE(copy.replace(change.file, change.to, change.from));
    }
}

TEST(DemoContainer, AChangedSourceReadsBackThroughTheRuntime) {
    DemoGame game;
    const DemoSourcesCopy copy;
    ASSERT_TRUE(copy.replace("game.json", "\"money\": 25", "\"money\": 40"));
    game.pack(copy.path);
    game.startNewGame();
    EXPECT_EQ(game.state.players.at(0).money.scaled, 40 * 10000);
}

TEST(DemoPacker, StopsAtAFaultySourceNamingItsFile) {
    DemoGame game;
    struct Fault {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    };
    for (const Fault& fault : {
             Fault{"maps/woods.json", "[\"Meadow\", 0]", "[\"Moor\", 0]",
                   "maps/woods.json: no ground tile set named \"Moor\""},
             Fault{"maps/village.json", "\"key\": \"Brass key\"", "\"key\": \"Iron key\"",
                   "maps/village.json: no item named \"Iron key\""},
             Fault{"maps/woods.json", "\"......=.........\"", "\"......=........\"",
                   "maps/woods.json: row 0 of the ground layer is not 16 cells wide"},
             Fault{"maps/woods.json", "[\"Meadow\", 1]", "[\"Meadow\", 64]",
                   "maps/woods.json: \",\" is tile 64 mirrored 0; tiles are 0 to 63, mirrors 0 to 3"},
             Fault{"game.json", "#E0182436", "#E018243", "game.json: colour \"#E018243\" is not #RRGGBB or #AARRGGBB"},
             Fault{"data/items.json", "\"ammunition\": \"Stone\"", "\"ammunition\": \"Pebble\"",
                   "data/items.json: no item named \"Pebble\""},
             Fault{"data/sounds.json", "\"maxPlaybacks\": 2", "\"maxPlaybacks\": \"two\"",
                   "data/sounds.json: field \"maxPlaybacks\": [json.exception.type_error.302] type must be number, "
                   "but is string"},
         }) {
        SCOPED_TRACE(fault.message);
        const DemoSourcesCopy copy;
        ASSERT_TRUE(copy.replace(fault.file, fault.from, fault.to));
        try {
            demo::packDemo(copy.path, game.assets);
            ADD_FAILURE() << "packed the faulty source";
        } catch (const demo::SourceError& error) {
            EXPECT_STREQ(error.what(), fault.message);
        }
    }
}

}  // namespace
}  // namespace yeb::test
