// The demo's container as its players would notice a fault in it: it loads through the runtime's readers into
// a playable new game and its two maps, the build packs the sources as they are, and a change to any kind of
// source file reaches the container.
#include <map>
#include <set>
#include <tuple>

#include "base/geometry.h"
#include "base/paths.h"
#include "base/text.h"
#include "data/ini_file.h"
#include "demo_testing.h"
#include "pack/demo_sources.h"
#include "pack/packer.h"
#include "platform/audio/module_source.h"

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

    EXPECT_EQ(data.soundResources.size(), 6u);
    EXPECT_EQ(data.tilesets[0].size(), 1u);
    EXPECT_EQ(data.tilesets[1].size(), 2u);  // the walls and the market's stall and inn
    EXPECT_EQ(data.tilesets[2].size(), 1u);
    EXPECT_EQ(data.characterPieces[0].size(), 2u);  // the villager's body and the wolf's
    EXPECT_EQ(data.characterPieces[2].size(), 4u);  // three hair styles and the bandit's hood
    EXPECT_EQ(data.characterPieces[2][0].allowedBodies, (std::vector<std::uint8_t>{1, 0}));  // not on a wolf
    EXPECT_EQ(data.doorTypes.size(), 2u);  // the wooden door and the garden gate
    ASSERT_EQ(data.fonts.size(), 1u);
    EXPECT_EQ(data.fonts[0].lineHeight, 14);
    ASSERT_EQ(data.statDefinitions.size(), 3u);
    EXPECT_EQ(data.statDefinitions[0].name, u"HP");

    ASSERT_EQ(data.itemTypes.size(), 10u);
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
    const int index = game.resources.findResource(u"DATA.INI");
    ASSERT_GE(index, 0);
    const std::vector<std::uint8_t>& bytes = game.resources[index].data;
    const IniFile ini(std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(ini.readString(u"Main Menu", u"Caption Title", u"Title"), u"The Brass Key");
    EXPECT_EQ(ini.readString(u"Main Menu", u"Start New Game", u"Start New Game"), u"&Start a New Journey");
    EXPECT_EQ(ini.readInt(u"Main Menu", u"Video Width", 0), 800);
    EXPECT_EQ(ini.readInt(u"Main Menu", u"Fullscreen", -1), 0);
}

TEST(DemoContainer, LoadsBothMapsAndTheScreenOverlay) {
    DemoGame game;
    game.pack();
    game.startNewGame();

    const Map& village = game.state.maps[game.loadMap(u"village")];
    // Larger than the largest window the Video Options offer by default (1024 x 768: 32 x 24 cells).
    EXPECT_EQ(village.gridWidth, 47);
    EXPECT_EQ(village.gridHeight, 39);
    EXPECT_EQ(village.musicIndex, indexNamed(game.data.soundResources, u"Village tune"));
    EXPECT_EQ(village.fogOn, 1);
    EXPECT_EQ(village.layers[0].tilesetIndices, std::vector<std::int32_t>{0});
    EXPECT_EQ(village.layers[1].tilesetIndices, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(village.layers[2].tilesetIndices, std::vector<std::int32_t>{0});
    // The gate's two leaves, each locked by the brass key, and the cottage door.
    ASSERT_EQ(village.doors.size(), 3u);
    EXPECT_EQ(village.doors[0].keyItem, indexNamed(game.data.itemTypes, u"Brass key"));
    EXPECT_EQ(village.doors[1].keyItem, indexNamed(game.data.itemTypes, u"Brass key"));
    EXPECT_EQ(village.doors[2].accessCode, u"1207");
    // A shut door's six-pixel leaf lies in the cell its source names, the gap in the wall it closes (a leaf below
    // the gap would leave a way around it): the gate's leaves in the middle of their cells, the cottage door's on
    // its cell's southern edge.
    for (const auto& [door, column, row, top] :
         {std::tuple{0, 20, 34, 13}, std::tuple{1, 21, 34, 13}, std::tuple{2, 16, 27, 26}}) {
        const Rect& leaf = village.doors[static_cast<std::size_t>(door)].rect;
        EXPECT_EQ(leaf.left, column * CellSize) << door;
        EXPECT_EQ(leaf.right, (column + 1) * CellSize) << door;
        EXPECT_EQ(leaf.top, row * CellSize + top) << door;
        EXPECT_EQ(leaf.bottom, row * CellSize + top + 6) << door;
    }
    ASSERT_EQ(village.characters.size(), 3u);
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
    // The mill on the lake shore, its wheel turning through the cells of its look.
    ASSERT_EQ(village.dynamicObjects.size(), 1u);
    const DynamicObject& mill = village.dynamicObjects[0];
    EXPECT_EQ(mill.name, u"Mill");
    ASSERT_EQ(mill.look, indexNamed(game.data.dynamicObjectTypes, u"Water mill"));
    const DynamicObjectFrame& wheel = game.data.dynamicObjectTypes[static_cast<std::size_t>(mill.look)].frames.at(0);
    EXPECT_EQ(std::tuple(wheel.width, wheel.columns, wheel.rows, wheel.cells), std::tuple(96, 4, 1, 4));
    EXPECT_GT(wheel.cellMs, 0);
    // Light clouds drift over the village: every slot names a look of the container, none so opaque that the
    // village cannot be read through it.
    EXPECT_EQ(village.cloudLooks[0], indexNamed(game.data.dynamicObjectTypes, u"Wide cloud"));
    EXPECT_EQ(village.cloudLooks[1], indexNamed(game.data.dynamicObjectTypes, u"Small cloud"));
    EXPECT_GE(village.cloudLooks[2], 0);
    EXPECT_GT(village.cloudDensity, 0.0f);
    EXPECT_LE(village.cloudAlphaMax, 128);
    // The fence across the whole village stops the party; the gate's two cells of the same row do not.
    EXPECT_GT(village.collisionGrid.at(0, 34), 0);
    EXPECT_GT(village.collisionGrid.at(19, 34), 0);
    EXPECT_EQ(village.collisionGrid.at(20, 34), 0);
    EXPECT_EQ(village.collisionGrid.at(21, 34), 0);
    EXPECT_GT(village.collisionGrid.at(22, 34), 0);
    EXPECT_GT(village.collisionGrid.at(47, 34), 0);

    const Map& woods = game.state.maps[game.loadMap(u"woods")];
    EXPECT_EQ(woods.gridWidth, 47);
    EXPECT_EQ(woods.gridHeight, 39);
    EXPECT_EQ(woods.zones.size(), 1u);

    const Map& hud = game.state.maps[game.loadMap(u"hud", true)];
    EXPECT_TRUE(hud.isInterface);
    ASSERT_EQ(hud.fields.size(), 4u);
    EXPECT_EQ(hud.fields[0].font, 0);
    EXPECT_EQ(hud.fields[0].value.stringValue(), u"The Brass Key");
    // Every field ends at its x and keeps its distance to the screen's right and bottom edges, over a shadow.
    for (const Field& field : hud.fields) {
        EXPECT_EQ(field.alignX, 2);
        EXPECT_EQ(field.anchor, 4 | 8);
        EXPECT_NE(field.shadow, 0);
    }
    EXPECT_TRUE(game.messages.empty());
}

// The shop and the inn north-east of the square: keepers who answer Action and stay where they stand, the
// counter that lets Action reach across it, and the goods the equipment screen shows.
// Every tile the sources mark with a collision is solid where each map lays it. The world reads collision from
// the middle layer only: the village's water, marked on the ground, was walked on, so the packer now refuses a
// mark on any other layer, and the lake and the pond are solid through the middle tile laid over them.
TEST(DemoContainer, EveryTileTheSourcesMarkSolidIsSolidWhereverAMapLaysIt) {
    const demo::DemoSources sources(DemoSources, {});
    std::map<std::pair<std::string, int>, int> marked;  // (tile set, tile) to its collision
    for (const demo::Json& tileset : sources.document("data/tilesets.json")) {
        for (const demo::Json& tile : tileset["tiles"]) {
            if (const int collision = tile.value("collision", 0); collision > 0) {
                marked[{tileset["name"].get<std::string>(), tile["tile"].get<int>()}] = collision;
            }
        }
    }
    ASSERT_FALSE(marked.empty());
    DemoGame game;
    game.pack();
    game.startNewGame();
    std::set<std::pair<std::string, int>> laid;
    for (const auto& file : std::filesystem::directory_iterator(DemoSources / "maps")) {
        const std::string name = file.path().stem().string();
        SCOPED_TRACE(name);
        const Map& map = game.state.maps[game.loadMap(demo::utf16(name))];
        const demo::Json source = sources.document("maps/" + file.path().filename().string());
        for (const auto& [layer, tiles] : source["layers"].items()) {
            const demo::Json& rows = tiles["rows"];
            for (std::int32_t row = 0; row < static_cast<std::int32_t>(rows.size()); ++row) {
                const std::string cells = rows[static_cast<std::size_t>(row)].get<std::string>();
                for (std::int32_t column = 0; column < static_cast<std::int32_t>(cells.size()); ++column) {
                    const std::string symbol(1, cells[static_cast<std::size_t>(column)]);
                    if (!tiles["legend"].contains(symbol)) continue;
                    const demo::Json& entry = tiles["legend"][symbol];
                    const std::pair<std::string, int> tile{entry[0].get<std::string>(), entry[1].get<int>()};
                    if (!marked.contains(tile)) continue;
                    laid.insert(tile);
                    ASSERT_GT(map.collisionGrid.at(column, row), 0)
                        << tile.first << " tile " << tile.second << " (" << layer << " layer, collision "
                        << marked[tile] << ") is not solid at cell " << column << ", " << row;
                }
            }
        }
    }
    EXPECT_FALSE(laid.empty());
}

TEST(DemoContainer, TheVillageMarketResolves) {
    DemoGame game;
    game.pack();
    game.startNewGame();
    const GameData& data = game.data;
    const Map& village = game.state.maps[game.loadMap(u"village")];
    EXPECT_TRUE(game.messages.empty());

    struct Keeper {
        const char16_t* name;
        std::size_t pieceKind;
        const char16_t* piece;
    };
    for (const Keeper& keeper : {Keeper{u"Shopkeeper", 4, u"Red cap"}, Keeper{u"Innkeeper", 8, u"Apron"}}) {
        SCOPED_TRACE(toUtf8(keeper.name));
        const std::int32_t index = indexNamed(village.characters, keeper.name);
        ASSERT_GE(index, 0);
        const Character& character = village.characters[static_cast<std::size_t>(index)];
        EXPECT_FALSE(character.scripts[0].lines.empty());  // the Action script was compiled
        EXPECT_EQ(character.aiEnabled, 0);                 // keepers never wander off
        EXPECT_EQ(character.pieces[keeper.pieceKind], indexNamed(data.characterPieces[keeper.pieceKind], keeper.piece));
        EXPECT_GE(character.pieces[keeper.pieceKind], 0);
    }
    // The counter stops a walker below the height Action reaches over; the stall's shelves and the inn's front
    // stop everything a walker reaches.
    EXPECT_EQ(village.collisionGrid.at(23, 25), 2);
    EXPECT_EQ(village.collisionGrid.at(24, 23), 4);
    EXPECT_EQ(village.collisionGrid.at(26, 24), 6);

    const std::int32_t jerkin = indexNamed(data.itemTypes, u"Leather jerkin");
    ASSERT_GE(jerkin, 0);
    const ItemType& worn = data.itemTypes[static_cast<std::size_t>(jerkin)];
    EXPECT_EQ(worn.kind, 1);
    EXPECT_EQ(worn.weaponKind, indexNamed(data.equipmentAreas, u"Body"));
    EXPECT_EQ(worn.statModifiers.at(static_cast<std::size_t>(indexNamed(data.statDefinitions, u"Guard"))), 2);
    EXPECT_EQ(worn.price.scaled, 30 * 10000);
}

TEST(DemoContainer, TheWoodsHoldArmedBanditsBeyondAFenceACartACrossbowPostRainAndTheirTune) {
    DemoGame game;
    game.pack();
    game.startNewGame();
    const GameData& data = game.data;
    const Map& woods = game.state.maps[game.loadMap(u"woods")];
    EXPECT_TRUE(game.messages.empty()) << toUtf8(game.messages.front());

    // The bandit: hostile to the party, its own AI, a bow that shoots arrows it can see fly, and loot.
    ASSERT_EQ(woods.characters.size(), 3u);
    const Character& bandit = woods.characters[0];
    EXPECT_EQ(bandit.team, 2);
    EXPECT_EQ(game.state.teams[2].relations[0], -1);
    EXPECT_EQ(bandit.aiEnabled, 1);
    EXPECT_EQ(bandit.pieces[HairPiece], indexNamed(data.characterPieces[HairPiece], u"Bandit hood"));
    const std::int32_t bow = indexNamed(data.itemTypes, u"Hunting bow");
    ASSERT_GE(bow, 0);
    ASSERT_FALSE(bandit.equipment.empty());
    EXPECT_EQ(bandit.equipment[0].itemType, bow);
    const ItemType& bowType = data.itemTypes[static_cast<std::size_t>(bow)];
    EXPECT_EQ(bowType.weaponKind, SingleShotWeapon);
    EXPECT_EQ(bowType.ammunition, indexNamed(data.itemTypes, u"Arrow"));
    EXPECT_EQ(bowType.bulletLook, indexNamed(data.dynamicObjectTypes, u"Arrow"));
    ASSERT_EQ(bandit.inventory.size(), 2u);
    EXPECT_EQ(bandit.inventory[0].dropChance, 100);
    EXPECT_GT(bandit.moneyValue.scaled, 0);
    // The scout shoots with the same bow from its own arrows, and leaves nothing to pick up.
    const Character& scout = woods.characters[1];
    EXPECT_EQ(scout.team, 2);
    ASSERT_FALSE(scout.equipment.empty());
    EXPECT_EQ(scout.equipment[0].itemType, bow);
    ASSERT_EQ(scout.inventory.size(), 1u);
    EXPECT_EQ(scout.inventory[0].dropChance, 0);
    // The wolf waits out of play on its den, which brings out a copy at a time once the party comes near, three
    // in all: a wild creature that bites.
    ASSERT_EQ(woods.spawns.size(), 1u);
    const Spawn& den = woods.spawns[0];
    EXPECT_EQ(den.linkedCharacter, 2);
    const Character& wolf = woods.characters[2];
    EXPECT_EQ(wolf.spawnIndex, 0);
    EXPECT_EQ(wolf.nonExistent, 1);
    EXPECT_EQ(wolf.team, 2);
    EXPECT_EQ(wolf.aiEnabled, 1);
    EXPECT_EQ(wolf.pieces[BodyPiece], indexNamed(data.characterPieces[BodyPiece], u"Wolf"));
    ASSERT_FALSE(wolf.equipment.empty());
    EXPECT_EQ(data.itemTypes.at(static_cast<std::size_t>(wolf.equipment[0].itemType)).weaponKind, MeleeWeapon);
    EXPECT_GT(den.activationRadius, 0);
    EXPECT_EQ(std::tuple(den.count, den.simultaneous), std::tuple(3, 1));
    // The fence on the stream's near bank, its whole length, keeps walkers on their side.
    for (std::int32_t row = 0; row <= woods.gridHeight; ++row) EXPECT_GT(woods.collisionGrid.at(18, row), 0) << row;
    // Every shot the party fires has a look too, and hits do damage: the game has its damage rule.
    const ItemType& sling = data.itemTypes[static_cast<std::size_t>(indexNamed(data.itemTypes, u"Sling"))];
    EXPECT_EQ(sling.bulletLook, indexNamed(data.dynamicObjectTypes, u"Sling stone"));
    EXPECT_FALSE(data.globalScripts[3].lines.empty());

    // The cart to drive and the crossbow to man, each with its type and an Action script that boards it.
    ASSERT_EQ(woods.vehicles.size(), 1u);
    EXPECT_EQ(woods.vehicles[0].vehicleType, indexNamed(data.vehicleTypes, u"Hand cart"));
    EXPECT_EQ(data.vehicleTypes.at(0).outline.size(), 4u);
    EXPECT_EQ(data.vehicleTypes.at(0).movementFlags, 1);  // rolls on land; without it the cart could only float
    EXPECT_FALSE(woods.vehicles[0].scripts[0].lines.empty());
    ASSERT_EQ(woods.turrets.size(), 1u);
    const Turret& post = woods.turrets[0];
    EXPECT_EQ(post.turretType, indexNamed(data.turretTypes, u"Crossbow post"));
    EXPECT_EQ(post.weapon, indexNamed(data.itemTypes, u"Post crossbow"));
    EXPECT_EQ(post.playerUsable, 1);
    EXPECT_EQ(post.automatic, 0);
    EXPECT_EQ(post.rect, makeRect(96, 96, 128, 128));
    EXPECT_FALSE(post.scripts[0].lines.empty());

    // Rain and clouds with looks that exist.
    EXPECT_EQ(woods.rainLook, indexNamed(data.dynamicObjectTypes, u"Raindrop"));
    EXPECT_GT(woods.rainDensity, 0.0f);
    EXPECT_LE(woods.rainSpeedMin, woods.rainSpeedMax);
    for (std::int32_t look : woods.cloudLooks) EXPECT_EQ(look, indexNamed(data.dynamicObjectTypes, u"Cloud shadow"));
    EXPECT_GT(woods.cloudDensity, 0.0f);

    // The woods' own tune: a tracker module the music player can open.
    ASSERT_EQ(woods.musicIndex, indexNamed(data.soundResources, u"Woods tune"));
    const SoundResource& tune = data.soundResources[static_cast<std::size_t>(woods.musicIndex)];
    EXPECT_EQ(tune.kind, SoundModule);
    EXPECT_NE(audio::openModule(tune.data, 22050, true, false), nullptr);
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
    for (const Change& change : {Change{"game.json", "\"money\": 25", "\"money\": 26"},
                                 Change{"maps/village.json", "\"radius\": 150", "\"radius\": 151"},
                                 Change{"scripts/pond.txt", "glints", "shines"},
                                 Change{"data/looks.json", "\"size\": [24, 6]", "\"size\": [24, 7]"},
                                 Change{"maps/woods.json", "\"density\": 0.6", "\"density\": 0.7"},
                                 Change{"DATA.INI", "Start a New Journey", "Begin"}}) {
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
             Fault{"maps/village.json", "\"style\": \"slide left\"", "\"style\": \"slide left\", \"picture\": [8, 12]",
                   "maps/village.json: a door's picture is a column 0 to 7 and a row 0 to 3"},
             Fault{"maps/village.json", "\"leaf\": \"middle\"", "\"leaf\": \"north\"",
                   "maps/village.json: a door's leaf is \"south\" or \"middle\""},
             Fault{"maps/woods.json", "\"......=............~.......,..,.................\"",
                   "\"......=............~.......,..,................\"",
                   "maps/woods.json: row 0 of the ground layer is not 48 cells wide"},
             Fault{"maps/woods.json", "[\"Meadow\", 1]", "[\"Meadow\", 64]",
                   "maps/woods.json: \",\" is tile 64 mirrored 0; tiles are 0 to 63, mirrors 0 to 3"},
             Fault{
                 "data/tilesets.json", "{\"tile\": 4, \"name\": \"Water\"}",
                 "{\"tile\": 4, \"name\": \"Water\", \"collision\": 15}",
                 "data/tilesets.json: tile 4 of \"Meadow\" has a collision, which only a middle tile's stops anything"},
             Fault{"interfaces/hud.json", "\"align\": \"right\"", "\"align\": \"east\"",
                   "interfaces/hud.json: a field's align is left, centre or right, not \"east\""},
             Fault{"game.json", "#FF182436", "#FF18243", "game.json: colour \"#FF18243\" is not #RRGGBB or #AARRGGBB"},
             Fault{"data/items.json", "\"ammunition\": \"Stone\"", "\"ammunition\": \"Pebble\"",
                   "data/items.json: no item named \"Pebble\""},
             Fault{"data/items.json", "\"area\": \"Body\"", "\"area\": \"Head\"",
                   "data/items.json: no equipment area is called \"Head\""},
             Fault{"maps/village.json", "[\"Wide cloud\"", "[\"Storm cloud\"",
                   "maps/village.json: no look named \"Storm cloud\""},
             Fault{"maps/village.json", "\"alpha\": [50, 85]", "\"alpha\": [85, 50]",
                   "maps/village.json: a weather alpha is [least, most], 0 to 255"},
             Fault{"maps/woods.json", "\"weapon\": \"Post crossbow\"", "\"weapon\": \"Ballista\"",
                   "maps/woods.json: no item named \"Ballista\""},
             Fault{"maps/woods.json", "\"density\": 0.6", "\"density\": 9",
                   "maps/woods.json: a weather density is 0 to 4 per cell"},
             Fault{"data/vehicles.json", "\"cart_body.png\", \"\", \"\"", "\"cart_body.png\"",
                   "data/vehicles.json: \"images\" names 4 pictures (\"\" for none)"},
             // A whole number is read whole: the reader's cast would wrap this count to 0, a spawn without end.
             Fault{"maps/woods.json", "\"count\": 3", "\"count\": 4294967296",
                   "maps/woods.json: field \"count\" is not a whole number from -2147483648 to 2147483647: 4294967296"},
             Fault{"data/looks.json", "\"cells\": 4", "\"cells\": 4.5",
                   "data/looks.json: field \"cells\" is not a whole number from -2147483648 to 2147483647: 4.5"},
             // A spawn copies the first character standing on it (the same whole pixel), so its spot is its own.
             Fault{"maps/woods.json", "\"position\": [720, 336]", "\"position\": [112.4, 1135.6]",
                   "maps/woods.json: character \"Bandit scout\" stands on spawn \"Wolf den\"; a spawn's spot is its "
                   "own"},
             Fault{
                 "maps/woods.json", "\"spawns\": [",
                 "\"spawns\": [{\"name\": \"Wolf lair\", \"position\": [112, 1136], \"character\": {\"name\": "
                 "\"Wolf\"}},",
                 "maps/woods.json: spawn \"Wolf den\" stands on the spot of spawn \"Wolf lair\"; a spawn's spot is its "
                 "own"},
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
