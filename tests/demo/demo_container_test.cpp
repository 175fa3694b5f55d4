// The demo's container as its players would notice a fault in it: it loads through the runtime's readers into
// a playable new game and its two maps, the build packs the sources as they are, and a change to any kind of
// source file reaches the container.
#include <fstream>

#include "base/paths.h"
#include "base/text.h"
#include "demo_testing.h"
#include "pack/demo_sources.h"
#include "pack/packer.h"
#include "support/container_writer.h"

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
    ASSERT_EQ(village.characters.size(), 1u);
    EXPECT_EQ(village.characters[0].name, u"Elder");
    EXPECT_EQ(village.characters[0].team, 1);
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
    TempFolder copy;
    const auto sources = copy / "demo";
    copyDemoSources(sources);
    const std::vector<std::uint8_t> original = demo::packDemo(sources, game.assets);
    EXPECT_EQ(demo::packDemo(sources, game.assets), original);  // the same sources pack the same bytes

    struct Change {
        const char* file;
        std::string from, to;
    };
    for (const Change& change :
         {Change{"game.json", "\"money\": 25", "\"money\": 26"},
          Change{"maps/village.json", "\"radius\": 150", "\"radius\": 151"},
          Change{"scripts/pond.txt", "glints", "shines"}, Change{"DATA.INI", "Start a New Journey", "Begin"}}) {
        SCOPED_TRACE(change.file);
        const auto path = sources / change.file;
        const auto before = readFileBytes(path);
        std::string text(before.begin(), before.end());
        const auto at = text.find(change.from);
        ASSERT_NE(at, std::string::npos);
        writeFileBytes(path, textBytes(text.replace(at, change.from.size(), change.to)));
        EXPECT_NE(demo::packDemo(sources, game.assets), original);
        writeFileBytes(path, before);
    }
}

TEST(DemoContainer, AChangedSourceReadsBackThroughTheRuntime) {
    DemoGame game;
    TempFolder copy;
    const auto sources = copy / "demo";
    copyDemoSources(sources);
    const auto path = sources / "game.json";
    auto bytes = readFileBytes(path);
    std::string text(bytes.begin(), bytes.end());
    text.replace(text.find("\"money\": 25"), 11, "\"money\": 40");
    writeFileBytes(path, textBytes(text));
    game.pack(sources);
    game.startNewGame();
    EXPECT_EQ(game.state.players.at(0).money.scaled, 40 * 10000);
}

TEST(DemoPacker, NamesTheFileAndTheRecordOfADanglingReference) {
    DemoGame game;
    TempFolder copy;
    const auto sources = copy / "demo";
    copyDemoSources(sources);
    const auto path = sources / "maps/woods.json";
    auto bytes = readFileBytes(path);
    std::string text(bytes.begin(), bytes.end());
    text.replace(text.find("\"Meadow\", 0]"), 12, "\"Moor\", 0]");
    writeFileBytes(path, textBytes(text));
    try {
        demo::packDemo(sources, game.assets);
        FAIL() << "packed a map naming a tile set that does not exist";
    } catch (const demo::SourceError& error) {
        EXPECT_STREQ(error.what(), "maps/woods.json: no ground tile set named \"Moor\"");
    }
}

}  // namespace
}  // namespace yeb::test
