// Saves made anywhere in play load back as the game they were made from. The demo, and a copy whose scripts wait
// in every way a script can, are played headless by seeded random keys and saved between passes; each save is
// loaded into objects of its own, and the part of the state a saved game keeps must read as it did at the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "app/platforms/headless_platform.h"
#include "base/error.h"
#include "base/text.h"
#include "demo_digest.h"
#include "demo_testing.h"
#include "game/data_files.h"
#include "game/game_state_digest.h"
#include "save/saved_games.h"
#include "support/recording_world.h"
#include "support/saved_game_stand_ins.h"
#include "support/stand_in_readers.h"
#include "world/death.h"

namespace yeb::test {
namespace {

// One save made during play: the stored part of the state at the save, or why the save failed.
struct PassSave {
    std::int64_t pass = 0;
    std::filesystem::path file;
    std::string stored;
    std::string failure;
};

struct SavingRun {
    std::vector<PassSave> saves;
    std::string lastDigest;
};

// What a run starts from besides the demo's defaults: a player's choices, a saved game.
struct SavingStart {
    std::function<void(GameRunSettings&)> choose = [](GameRunSettings&) {};
    std::filesystem::path saveFile;
};

// Plays the packed game of game for frames passes with input, as DemoGame::play does, saving at savePasses.
SavingRun playSaving(DemoGame& game, const std::string& input, std::int64_t frames,
                     std::vector<std::int64_t> savePasses, const SavingStart& start = {}) {
    SessionOptions options;
    options.container = game.folder / "DATA.YRC";
    options.programFolder = game.folder.path();
    options.gameFolder = game.folder.path();
    options.saveFile = start.saveFile;
    start.choose(options.settings);
    // The smallest screen: what is drawn is no part of a save, and drawing is most of a pass's cost.
    options.settings.screenWidth = MinimumScreenWidth;
    options.settings.screenHeight = MinimumScreenHeight;
    ConsoleMessageBoxes console;
    std::istringstream script(input);
    std::vector<PassSave> saves;
    // Saves the game at the head of each of the given passes into the game's folder.
    CallingPlatform platform(console, {.input = readInputScript(script), .frames = frames},
                             [&](std::uint32_t pass, PlayedGame& played) {
                                 if (std::find(savePasses.begin(), savePasses.end(), pass) == savePasses.end()) return;
                                 PassSave& save = saves.emplace_back();
                                 save.pass = pass;
                                 save.file = game.folder / ("pass-" + std::to_string(pass) + ".YSV");
                                 try {
                                     played.save(save.file);
                                     save.stored = played.describeStoredState();
                                 } catch (const Error& e) {
                                     save.failure = toUtf8(e.description());
                                 }
                             });
    audio::AudioSystem audio;
    RandomSource random(2026);
    GameSession session(game.resources, std::move(options), platform, audio, random, nullptr);
    session.run();
    return {std::move(saves), platform.headless().digest()};
}

// Where two state texts part: the first line that differs, with the pairs of it that differ on each side.
std::string firstDifference(const std::string& atSave, const std::string& afterLoad) {
    std::istringstream saved(atSave);
    std::istringstream loaded(afterLoad);
    std::string before;
    std::string after;
    for (;;) {
        const bool more = static_cast<bool>(std::getline(saved, before));
        const bool moreLoaded = static_cast<bool>(std::getline(loaded, after));
        if (!more && !moreLoaded) return {};
        if (more == moreLoaded && before == after) continue;
        std::istringstream left(before);
        std::istringstream right(after);
        std::string path;
        left >> path;
        right >> path;
        std::string text = path + ":";
        std::string a;
        std::string b;
        for (;;) {
            // Both sides read on, so that the longer one's words are all told.
            const bool leftRead = static_cast<bool>(left >> a);
            const bool rightRead = static_cast<bool>(right >> b);
            if (!leftRead && !rightRead) break;
            if (a != b) text += " " + a + " (after the load " + b + ")";
            a.clear();
            b.clear();
        }
        return text;
    }
}

// Every save of the run loads into game (packed from the same sources, its own objects) and reads back as it
// was at the save.
void expectEverySaveLoadsBack(DemoGame& game, const SavingRun& run) {
    const DataFileLoading files{game.resources, entriesFromMemory(game.resources, u"DATA.YRC"), game.folder.path(),
                                colourLerpOf(game.math), game.messages};
    StandInSavedGames services;
    const StandInReaders readers = worldReaders();
    for (const PassSave& save : run.saves) {
        ASSERT_EQ(save.failure, "") << "pass " << save.pass;
        const LoadResult loaded =
            loadGame(SavedGames{game.data, game.state, game.math, files, readers, services}, save.file);
        ASSERT_EQ(loaded.number, 0) << "pass " << save.pass << ": " << toUtf8(loaded.description);
        const std::string stored = describeStoredState(game.data, game.state);
        ASSERT_TRUE(stored == save.stored) << "pass " << save.pass << "\n" << firstDifference(save.stored, stored);
    }
}

// Keys a player might press, held for a random while; the same seed gives the same play everywhere.
std::string randomKeys(std::uint32_t seed, std::int64_t frames) {
    static const char* const Keys[] = {"Up", "Down", "Left", "Right", "Return", "Return", "Left Shift", "Escape"};
    std::mt19937 draw(seed);
    std::string script;
    for (std::int64_t pass = 2; pass < frames;) {
        const char* key = Keys[draw() % std::size(Keys)];
        const std::int64_t held = 1 + static_cast<std::int64_t>(draw() % 30);
        script += std::to_string(pass) + " key " + key + " down\n";
        script += std::to_string(pass + held) + " key " + key + " up\n";
        pass += held + 1 + static_cast<std::int64_t>(draw() % 10);
    }
    return script;
}

std::vector<std::int64_t> everyNth(std::int64_t first, std::int64_t step, std::int64_t last) {
    std::vector<std::int64_t> passes;
    for (std::int64_t pass = first; pass <= last; pass += step) passes.push_back(pass);
    return passes;
}

// A demo copy whose scripts wait in every way a script can. The new game's script takes the party through the
// woods to the village, then waits on a pause, a fade, a camera pan, an interpolation, the elder's walk, a
// pause long enough for the welcome to be answered and a shop; the woods' arrival waits on the scout's walk there, and
// the village's, after the welcome's message, input and choice boxes, on the scout's walk in the woods: a character of
// another map.
struct WaitingSources {
    DemoSourcesCopy copy;

    WaitingSources() {
        const std::string waits = R"(Position("woods", 224, 32, 0, "south")
Char("P0").Position("village", 640, 992, 0, "north")
Pause(200)
Screen.Hide("normal", 0, 200)
Pause(200)
Screen.Show("normal", 200)
Pause(200)
Screen.Pan("village", 640, 800, 300)
Screen.WaitPan
Screen.PanReturn(200)
Screen.WaitPan
LERP 600
SET Char("Elder").X = 700
Char("Elder").Goto("village", 592, 800, 0, "south")
Char("Elder").WaitMove
Pause(3000)
Shop.Show("Wares?", "More?", "Buy", "Sell", "Leave", "Look.", "How many? ", "Fine.", "Sell what?", "How many? ", "Done.", "False", "Stone"))";
        const std::string scoutWalks =
            "Char(\"Bandit scout\").Goto(\"woods\", 800, 464, 0, \"south\")\n"
            "Char(\"Bandit scout\").WaitMove\n";
        EXPECT_TRUE(copy.replace("scripts/new_game.txt", NewGamePlacement, waits));
        EXPECT_TRUE(copy.replace("scripts/woods_arrival.txt", "IF Char(\"P0\").Equipment",
                                 scoutWalks + "IF Char(\"P0\").Equipment"));
        EXPECT_TRUE(
            copy.replace("scripts/village_arrival.txt", "ENDIF\nMsgBox.Hide\n", "ENDIF\nMsgBox.Hide\n" + scoutWalks));
    }
};

// The kinds of wait a save of the run was made in, as the stored part of the state tells them.
std::set<std::string> waitsSaved(const SavingRun& run) {
    std::set<std::string> kinds;
    for (const PassSave& save : run.saves) {
        if (save.stored.find("\nlerp[0]") != std::string::npos) kinds.insert("an interpolation");
        for (int w = 0;; ++w) {
            const std::string path = "wait[" + std::to_string(w) + ']';
            const auto field = [&](const char* name) { return digestValue(save.stored, path, name).value_or(""); };
            if (field("mode").empty()) break;
            if (field("inputBits") == "1") kinds.insert("a box");
            if (field("inputBits") == "0" && field("waitMs") != "0") kinds.insert("a time");
            if (field("conditionBits") == "1") kinds.insert("a screen");
            if (field("conditionBits") == "2") kinds.insert("a pan");
            if (field("waitCharacter") == "-1") continue;
            const std::string map = field("waitCharacterMap");
            const std::string own = digestValue(save.stored, path + ".frame", "map").value_or("");
            kinds.insert(map == own || map == "-2" ? "a walk on its map" : "a walk on another map");
        }
    }
    return kinds;
}

void expectEveryWaitSaved(const SavingRun& run) {
    const std::set<std::string> all{"an interpolation",     "a box", "a time", "a screen", "a pan", "a walk on its map",
                                    "a walk on another map"};
    EXPECT_EQ(waitsSaved(run), all);
}

TEST(DemoSaveAnywhere, EverySaveOfARandomPlayLoadsBackAsItWas) {
    constexpr std::int64_t Frames = 1500;
    // Close together while the scripts wait, sparser in the play after.
    std::vector<std::int64_t> passes = everyNth(3, 9, 700);
    for (const std::int64_t pass : everyNth(750, 50, Frames - 1)) passes.push_back(pass);
    struct Case {
        const char* what;
        bool waiting;
        std::uint32_t seed;
    };
    for (const Case& c : {Case{"the demo", false, 7}, Case{"the waiting copy", true, 11}}) {
        SCOPED_TRACE(c.what);
        WaitingSources waiting;
        DemoGame game;
        game.pack(c.waiting ? waiting.copy.path : DemoSources);
        game.startNewGame();
        const SavingRun run = playSaving(game, randomKeys(c.seed, Frames), Frames, passes);
        ASSERT_EQ(run.saves.size(), passes.size()) << run.lastDigest;
        expectEverySaveLoadsBack(game, run);
        if (c.waiting) expectEveryWaitSaved(run);
    }
}

// The party, the hand cart and a lamp go to the other map and back, a frame between the moves (the elder's welcome
// already given, so no box waits). A save made on either side loads back as it was, and the game loaded from it
// goes on taking the slots the objects left: its lists stay as they were at the save.
TEST(DemoSaveAnywhere, AGameSavedWhileObjectsGoBackAndForthKeepsTakingTheirSlotsOnceLoaded) {
    const std::string woods = R"(("woods", 640, 992, 0)";
    const std::string village = R"(("village", 640, 992, 0)";
    const std::string there = "Char(\"P0\").Position" + woods + ", \"north\")\nVehicle(\"Hand cart\").Position" +
                              village + ")\nLight(\"Gate lamp\").Position" + woods + ")\nPause(1)\n";
    const std::string back = "Char(\"P0\").Position" + village + ", \"north\")\nVehicle(\"Hand cart\").Position" +
                             woods + ")\nLight(\"Gate lamp\").Position" + village + ")\nPause(1)\n";
    DemoSourcesCopy copy;
    ASSERT_TRUE(
        copy.replace("scripts/new_game.txt", NewGamePlacement,
                     NewGamePlacement + "\nSET TalkedToElder = 1\nLoadMap(\"woods\")\n:a\n" + there + back + "GOTO a"));
    DemoGame game;
    game.pack(copy.path);
    game.startNewGame();
    const SavingRun run = playSaving(game, "", 52, {31, 50});
    ASSERT_EQ(run.saves.size(), 2u) << run.lastDigest;
    expectEverySaveLoadsBack(game, run);
    for (const PassSave& save : run.saves) {
        SCOPED_TRACE(save.pass);
        const std::map<std::string, int> atSave = movableListLengths(save.stored);
        ASSERT_TRUE(atSave.contains("map[1].vehicle")) << save.stored;
        // Return closes the screen that tells the game is loaded; the loop goes on from there.
        const DemoRun played = game.play("20 key Return down\n22 key Return up\n", {99, 100}, save.file);
        ASSERT_EQ(played.snapshots.size(), 2u) << played.lastDigest;
        const auto partyMap = [&played](std::size_t at) {
            return digestValue(played.snapshots[at].state, "player[0]", "mapIndex");
        };
        EXPECT_NE(partyMap(0), partyMap(1)) << "the party still goes back and forth";
        EXPECT_EQ(movableListLengths(played.snapshots[1].state), atSave);
    }
}

// A slot a script brings back into the world, names, or moves on and brings back there is a character of its own:
// it no longer holds the index of the copy its leader went to, which a save read as its spawn and refused, and is
// no member of the party.
TEST(DemoSaveAnywhere, ASlotLeftBehindThatAScriptBringsBackOrNamesIsSavedAndLoadsBack) {
    struct Case {
        const char* line;
        const char* slot;
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"SET Char(\"relate\").NonExistent = 0", "map[0].character[3]", "movedToMap", "-2"},
        {"SET Char(\"relate\").Name = \"Ghost\"", "map[0].character[3]", "movedToMap", "-2"},
        // In the woods after the bandits, the wolf its den brings out copies of, and the party.
        {"Char(\"relate\").Position(\"woods\", 608, 992, 0, \"north\")\nSET Char(\"\").NonExistent = 0",
         "map[1].character[5]", "playerIndex", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        DemoSourcesCopy copy;
        ASSERT_TRUE(copy.leaveTheLeadersSlot(c.line));
        DemoGame game;
        game.pack(copy.path);
        game.startNewGame();
        const SavingRun run = playSaving(game, "", 30, {25});
        ASSERT_EQ(run.saves.size(), 1u) << run.lastDigest;
        expectEverySaveLoadsBack(game, run);
        EXPECT_EQ(digestValue(run.saves[0].stored, c.slot, c.field), c.value);
    }
}

// The player's switches are how the game is heard and drawn, never part of it: the same play with any of them
// off saves at every pass what it saves with all on. Music chosen with sound off (the village's at the start, the
// woods' on the way) used to stay out of the game, and so out of its save.
TEST(DemoSaveAnywhere, ThePlayersSwitchesChangeNothingASaveKeeps) {
    constexpr std::int64_t Frames = 900;
    const std::vector<std::int64_t> passes = everyNth(5, 60, Frames - 1);
    struct Case {
        const char* what;
        std::function<void(GameRunSettings&)> choose;
    };
    const Case cases[] = {
        {"sound off", [](GameRunSettings& s) { s.sound.soundEnabled = 0; }},
        {"voice off", [](GameRunSettings& s) { s.sound.voiceEnabled = 0; }},
        {"volume 0", [](GameRunSettings& s) { s.sound.soundVolume = 0; }},
        {"no detail",
         [](GameRunSettings& s) {
             s.detail = {.detailShade = false, .detailTranslucent = false, .detailSpecular = false};
         }},
    };
    const std::string keys = randomKeys(5, Frames);
    DemoGame game;
    game.pack();
    // Each save's file as written, since the next run writes over it: the music is stored beside the records
    // the stored state tells.
    const auto files = [](const SavingRun& run) {
        std::vector<std::vector<unsigned char>> bytes;
        for (const PassSave& save : run.saves) bytes.push_back(readFileBytes(save.file));
        return bytes;
    };
    const SavingRun all = playSaving(game, keys, Frames, passes);
    ASSERT_EQ(all.saves.size(), passes.size()) << all.lastDigest;
    EXPECT_NE(digestValue(all.lastDigest, "game", "currentMusic").value_or("-1"), "-1") << all.lastDigest;
    const std::vector<std::vector<unsigned char>> allFiles = files(all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SavingRun run = playSaving(game, keys, Frames, passes, {.choose = c.choose, .saveFile = {}});
        ASSERT_EQ(run.saves.size(), passes.size()) << run.lastDigest;
        const std::vector<std::vector<unsigned char>> runFiles = files(run);
        for (std::size_t i = 0; i < passes.size(); ++i) {
            ASSERT_TRUE(run.saves[i].stored == all.saves[i].stored)
                << "pass " << passes[i] << "\n"
                << firstDifference(all.saves[i].stored, run.saves[i].stored);
            ASSERT_TRUE(runFiles[i] == allFiles[i]) << "pass " << passes[i] << ": the files differ";
        }
        EXPECT_EQ(digestValue(run.lastDigest, "game", "currentMusic"),
                  digestValue(all.lastDigest, "game", "currentMusic"));
    }
}

// A game saved with sound on, loaded with sound off and saved again keeps its music: loaded once more with sound
// on, the village plays its tune (the second save used to store none).
TEST(DemoSaveAnywhere, AGameResavedWithSoundOffKeepsItsMusic) {
    DemoGame game;
    game.pack();
    const SavingRun first = playSaving(game, "", 12, {10});
    ASSERT_EQ(first.saves.size(), 1u) << first.lastDigest;
    const std::string music = digestValue(first.lastDigest, "game", "currentMusic").value_or("");
    ASSERT_NE(music, "-1");
    ASSERT_NE(music, "");
    const std::filesystem::path firstSave = game.folder / "first.YSV";
    std::filesystem::rename(first.saves[0].file, firstSave);
    const auto soundOff = [](GameRunSettings& s) { s.sound.soundEnabled = 0; };
    // Return closes the screen that tells the game is loaded.
    const SavingRun again =
        playSaving(game, "2 key Return down\n4 key Return up\n", 12, {10}, {.choose = soundOff, .saveFile = firstSave});
    ASSERT_EQ(again.saves.size(), 1u) << again.lastDigest;
    EXPECT_EQ(digestValue(again.lastDigest, "game", "currentMusic"), music);
    const DemoRun reloaded = game.play("2 key Return down\n4 key Return up\n", {10}, again.saves[0].file);
    ASSERT_EQ(reloaded.snapshots.size(), 1u) << reloaded.lastDigest;
    EXPECT_EQ(digestValue(reloaded.snapshots[0].state, "game", "currentMusic"), music);
}

// The message box is no part of a saved game, so a script's save under it is refused as the menu refuses one: the
// save screen does not open, the script goes on, and the box stays for its own script's answer.
TEST(DemoSaveAnywhere, AScriptsSaveUnderTheMessageBoxIsRefused) {
    DemoSourcesCopy copy;
    ASSERT_TRUE(copy.replace("scripts/new_game.txt", NewGamePlacement, NewGamePlacement + "\nMain.Save"));
    DemoGame game;
    game.pack(copy.path);
    const DemoRun run = game.play("", {20});
    ASSERT_EQ(run.snapshots.size(), 1u) << run.lastDigest;
    const std::string& state = run.snapshots[0].state;
    EXPECT_EQ(digestValue(state, "game", "currentScreen"), "0");
    EXPECT_EQ(digestValue(state, "window[0]", "shown"), "-1");
    EXPECT_EQ(digestValue(state, "wait[0].frame", "map"), "0") << "the welcome waits on the box";
    EXPECT_EQ(digestValue(state, "wait[1]", "mode"), std::nullopt) << "the new game's script is over";
}

// However the player stands before a save with the message box shown, no game is saved under it: the menu an
// item's box came over greys Save Game, and the save screen a script kept open under its box refuses the save and
// says why. Once the box is answered and hidden, the menu saves.
TEST(DemoSaveAnywhere, NoGameIsSavedUnderTheMessageBoxHoweverTheSaveWasReached) {
    const std::string Box = "MsgBox.Show(\"A word.\")\nMsgBox.Hide\n";
    struct Case {
        const char* name;
        const char* script;
        std::string lines;
        StoryKeys underTheBox;  // to the refusal the player meets
        const char* screen;     // there
        const char* reason;     // on the message log there, or nullptr for none
        StoryKeys answer;       // from there to the game free, the box answered
    };
    const Case table[] = {
        {"an item's box over the menu", "scripts/draught_used.txt", Box,
         // The menu, Items, the draught, Ayla; then back out to the menu, the box over it.
         partyKeys().press("Escape").wait(10).press("Return", 3).wait(10).press("Escape", 2).wait(10), "8", nullptr,
         partyKeys().press("Escape").wait(10).press("Return").wait(10)},
        {"a kept save screen under a line's box", "scripts/new_game.txt", "LOCAL kept\nSET kept = Main.Save\n" + Box,
         // The first slot and the name it offers.
         partyKeys().wait(10).press("Return").wait(10).press("Return").wait(10), "19",
         "The game cannot be saved while a message is shown.",
         // The outcome, the slots, the box.
         partyKeys().press("Return").wait(10).press("Escape").wait(10).press("Return").wait(10)},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        DemoSourcesCopy copy;
        ASSERT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\").", "SET TalkedToElder = 1\nChar(\"P0\")."));
        ASSERT_TRUE(copy.replace(c.script, "Sound.Play(\"Chime\")", c.lines + "Sound.Play(\"Chime\")"));
        DemoGame game;
        game.pack(copy.path);
        Story story;
        story.add(c.underTheBox);
        story.add(StoryKeys(c.answer).press("Escape").wait(10).saveInFirstSlot().wait(6));
        const DemoRun run = game.play(story.script, story.ends);
        ASSERT_EQ(run.snapshots.size(), 2u) << run.lastDigest;
        const std::string& refused = run.snapshots[0].state;
        EXPECT_EQ(digestValue(refused, "interface", "currentScreen"), c.screen) << refused;
        EXPECT_EQ(digestValue(refused, "window[0]", "shown"), "-1");
        EXPECT_EQ(digestValue(refused, "game", "saveCount"), "0");
        if (c.reason == nullptr) {
            EXPECT_EQ(digestValue(refused, "window[8]", "greyed"), "1,5") << "Save Game is greyed";
        } else {
            EXPECT_EQ(digestValue(refused, "message[0]", "text"), c.reason);
        }
        const std::string& saved = run.snapshots[1].state;
        EXPECT_EQ(digestValue(saved, "game", "saveCount"), "1") << saved;
        EXPECT_EQ(digestValue(saved, "window[0]", "shown"), std::nullopt);
    }
}

// The woods' bandit drops a bow and arrows as it dies: each loot item has the drop's pick-up area (64 by 32) and
// carries no ammunition slot, and a save keeps both as they are (loaded, the bow used to come back with a 48 by 48
// area and an empty slot of arrows).
TEST(DemoSaveAnywhere, LootKeepsItsShapeAcrossASave) {
    DemoGame game;
    game.pack();
    game.startNewGame();
    const std::int32_t woods = game.loadMap(u"woods");
    RecordingWorld services;
    const View view;
    handleCharacterDeath({game.data, game.state, game.math, services, view, noWindows()}, woods, 0, NoAttacker);
    const std::vector<MapItem> dropped = game.state.maps[woods].mapItems;
    ASSERT_FALSE(dropped.empty());
    const std::filesystem::path file = game.folder / "SAVE0.YSV";
    const DataFileLoading files{game.resources, entriesFromMemory(game.resources, u"DATA.YRC"), game.folder.path(),
                                colourLerpOf(game.math), game.messages};
    StandInSavedGames saved;
    const StandInReaders readers = worldReaders();
    const SavedGames games{game.data, game.state, game.math, files, readers, saved};
    saveGame(games, file);
    ASSERT_EQ(loadGame(games, file).number, 0);
    const std::vector<MapItem>& loaded = game.state.maps[woods].mapItems;
    ASSERT_EQ(loaded.size(), dropped.size());
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        const MapItem& item = dropped[i];
        EXPECT_EQ(item.rect.right - item.rect.left, 2 * LootHalfWidth) << i;
        EXPECT_EQ(item.rect.bottom - item.rect.top, 2 * LootHalfHeight) << i;
        EXPECT_EQ(item.items[1].itemType, -1) << i;
        EXPECT_EQ(loaded[i].rect, item.rect) << i;
        EXPECT_EQ(loaded[i].items[1], item.items[1]) << i;
    }
}

}  // namespace
}  // namespace yeb::test
