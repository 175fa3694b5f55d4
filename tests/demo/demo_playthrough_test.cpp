// The demo played headless from start to finish as a player would play it: one run on the stepped clock with a
// fixed seed and the player's own keys, checked at each milestone through the state the run keeps there and, at
// the important screens, against a reviewed picture.
//
// The story is a row of steps laid end to end. Each step holds its keys at passes counted from its own start
// (walks last as long as the party's speed needs for the distance) and ends in a milestone, so a change to one
// step shifts only the passes of the steps after it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/geometry.h"
#include "demo_digest.h"
#include "demo_testing.h"
#include "pack/demo_sources.h"
#include "story_keys.h"

namespace yeb::test {
namespace {

// A value of the state's text: the line at path, its name. A path that starts with a party character's name
// ("P0", "P0.runtime") is that character's line on the party's map: a character that changes maps leaves an
// unnamed copy behind and lives on at a new index.
struct Check {
    std::string path;
    std::string name;
    std::string value;
};

// Where a character of the party's map stands: the cell under the middle of its collision box.
struct Standing {
    std::string who;
    int cellX;
    int cellY;
};

struct Step {
    const char* what;
    StoryKeys keys;
    std::vector<Check> checks;
    std::vector<Standing> standing;
    const char* picture = nullptr;  // the reviewed screen at the step's end, or none
};

// From a screen behind the main menu back to the menu, the cursor moved by presses of key, and Return on the
// entry it rests on.
StoryKeys menuEntry(const std::string& key, int presses) {
    return partyKeys()
        .press("Escape")
        .wait(10)
        .press("Escape")
        .wait(10)
        .press(key, presses)
        .wait(20)
        .press("Return")
        .wait(20);
}

float cells(float count) {
    return count * static_cast<float>(CellSize);
}

// The path of the party's character named who on the party's map, or none.
std::optional<std::string> partyCharacter(const std::string& state, const std::string& who) {
    const std::string map = "map[" + digestValue(state, "player[0]", "mapIndex").value_or("?") + "].character[";
    return digestPathNamed(state, map, who);
}

std::optional<std::string> valueOf(const std::string& state, const Check& c) {
    if (c.path.empty() || c.path.front() != 'P') return digestValue(state, c.path, c.name);
    const std::size_t dot = c.path.find('.');
    const std::optional<std::string> character = partyCharacter(state, c.path.substr(0, dot));
    if (!character) return std::nullopt;
    return digestValue(state, *character + (dot == std::string::npos ? "" : c.path.substr(dot)), c.name);
}

// The collision box ("left,top,right,bottom") of the party's character named who, on the party's map.
std::optional<Rect> boxOf(const std::string& state, const std::string& who) {
    const std::optional<std::string> path = partyCharacter(state, who);
    if (!path) return std::nullopt;
    const std::string box = digestValue(state, *path + ".runtime", "collisionBox").value_or("");
    int left = 0, top = 0, right = 0, bottom = 0;
    if (std::sscanf(box.c_str(), "%d,%d,%d,%d", &left, &top, &right, &bottom) != 4) return std::nullopt;
    return makeRect(left, top, right, bottom);
}

// The cell of the middle of a character's collision box, on the party's map.
::testing::AssertionResult standsIn(const std::string& state, const Standing& s) {
    const std::optional<Rect> box = boxOf(state, s.who);
    if (!box) return ::testing::AssertionFailure() << s.who << " is not on the party's map";
    const int cellX = (box->left + box->right) / 2 / CellSize, cellY = (box->top + box->bottom) / 2 / CellSize;
    if (cellX == s.cellX && cellY == s.cellY) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << s.who << " stands in cell (" << cellX << ", " << cellY << "), not ("
                                         << s.cellX << ", " << s.cellY << "); its box is " << box->left << ','
                                         << box->top << ',' << box->right << ',' << box->bottom;
}

std::vector<Step> story() {
    std::vector<Step> steps;
    // The arrival: the elder hails the party on the village road and asks a name. A box reveals about a glyph a
    // pass, and Return pressed before its text is all shown is swallowed, so each answer waits for its box.
    steps.push_back({"a new game: the party on the village road, the elder hails them",
                     partyKeys(),
                     {{"player[0]", "mapIndex", "0"},
                      {"player[0]", "partySize", "2"},
                      {"player[0]", "money", "250000"},  // $25.00
                      {"player[0]", "inventory", "1x2/0;4x12/0;"},
                      {"map[0]", "name", "village"},
                      {"P0", "stat[0].current", "30"},  // hit points: full
                      {"P1", "stat[0].current", "40"},
                      {"variable[0]", "name", "TalkedToElder"},
                      {"variable[0]", "value", "3:0"},
                      {"wait[0]", "mode", "1"}},
                     {{"P0", 20, 31}, {"P1", 20, 31}}});
    steps.push_back({"the elder's question revealed, its answer line waiting",
                     partyKeys().wait(79),
                     {{"wait[0]", "resumeLine", "2"}},
                     {},
                     "elder-asks-a-name"});
    steps.push_back({"Wren typed over the offered name, which goes whole; the two choices offered",
                     partyKeys().wait(8).type("Wren").wait(3).press("Return").wait(84),
                     {{"variable[1]", "name", "TravellerName"}, {"variable[1]", "value", "8:\"Wren\""}},
                     {},
                     "elder-offers-help"});
    steps.push_back({"the second choice answered, the talk over and its box hidden",
                     partyKeys().wait(10).press("Down").wait(2).press("Return").wait(90).press("Return").wait(6),
                     {{"variable[0]", "value", "5:3ff0000000000000"}, {"scripts", "callFrames", "0"}},
                     {{"P0", 20, 31}},
                     "village-after-talk"});
    // The elder again: up to his yard before the cottage, west until he is in the way, Action; he points to the
    // pond.
    steps.push_back({"the elder, spoken to with Action in his yard, points to the pond",
                     partyKeys().walk("Up", cells(3)).walk("Left", 60).press("Return").wait(70),
                     {{"wait[0]", "ownerKind", "3"}, {"wait[0].frame", "thisCharacter", "0"}},
                     {{"P0", 19, 28}, {"Elder", 18, 28}},
                     "elder-points-to-the-pond"});
    steps.push_back({"east to the pond: its zone shows a message",
                     partyKeys().press("Return").wait(5).walk("Down", cells(3)).walk("Right", 290).wait(50),
                     {{"wait[0]", "ownerKind", "2"}, {"wait[0].frame", "thisZone", "0"}},
                     {{"P0", 27, 31}},
                     "the-pond"});
    // Ayla leaves the shore southward and walks east below it; Bram, following her, cuts across the shore after
    // she has left it, and the message does not come back: he is not the one the player walks.
    steps.push_back({"Ayla off the shore, Bram crossing it behind her: no message for him",
                     partyKeys().press("Return").wait(5).walk("Down", 64).walk("Right", 48),
                     {{"P0", "zoneInside", "-1"}, {"P1", "zoneInside", "0"}, {"interface", "shownWindows", "0"}},
                     {}});
    // The key lies below the pond's shore: walking over it picks it up.
    steps.push_back({"the brass key picked up below the pond",
                     partyKeys().walk("Right", 52).wait(40),
                     {{"player[0]", "inventory", "1x2/0;4x12/0;0x1/0;"},
                      {"map[0].mapItem[0]", "item", "0"},
                      {"map[0].mapItem[0]", "itemCount", "1"},
                      {"map[0].mapItem[0]", "respawnCounter", "2147483135"},
                      {"interface", "shownWindows", "0"},
                      {"scripts", "callFrames", "0"}},
                     {{"P0", 30, 33}}});
    steps.push_back({"back west and down the road to the gate, which is shut",
                     partyKeys().walk("Left", 332).walk("Down", 40),
                     {{"switch[0]", "value", "0"}, {"map[0].door[0]", "openAmount", "0x0p+0"}},
                     {{"P0", 20, 34}, {"P1", 21, 33}}});
    // The gate's two leaves open together, whichever the player faces: a gap two cells wide.
    steps.push_back({"Action at the gate: the brass key opens it",
                     partyKeys().press("Return").wait(60),
                     {{"switch[0]", "name", "GateOpen"},
                      {"switch[0]", "value", "-1"},
                      {"map[0].door[0]", "openAmount", "0x1p+0"},
                      {"map[0].door[1]", "openAmount", "0x1p+0"}},
                     {{"P0", 20, 34}},
                     "the-gate-open"});
    // The cottage door asks for its code on a keypad of three columns (1 2 3 / 4 5 6 / 7 8 9 / OK 0 Exit!),
    // walked with the direction keys from 1: 1, 2, 0, 7 and OK.
    steps.push_back({"up the road and west to the cottage door: Action brings up its keypad",
                     partyKeys().walk("Up", 141).walk("Left", cells(4)).walk("Up", 50).press("Return").wait(60),
                     {{"player[0].input", "keypadMap", "0"}, {"player[0].input", "keypadDoor", "2"}},
                     {{"P0", 16, 28}}});
    steps.push_back({"the code 1207 typed on the keypad",
                     partyKeys()
                         .press("Return")
                         .press("Right")
                         .press("Return")
                         .press("Down", 3)
                         .press("Return")
                         .press("Up")
                         .press("Left")
                         .press("Return")
                         .press("Down")
                         .wait(20),
                     {{"map[0].door[2]", "openAmount", "0x0p+0"}},
                     {},
                     "the-cottage-keypad"});
    steps.push_back({"OK on the keypad: access granted, the cottage door slides open",
                     partyKeys().press("Return").wait(10).press("Return").wait(60),
                     {{"map[0].door[2]", "openAmount", "0x1p+0"}, {"player[0].input", "keypadDoor", "2"}},
                     {{"P0", 16, 28}},
                     "the-cottage-door-open"});
    // The party arrives side by side where the road enters the trees; Ayla walks on a few steps.
    steps.push_back({"back to the road and south through the open gate, down the road into the woods",
                     partyKeys().walk("Down", 40).walk("Right", cells(4.5f)).walk("Down", 302).wait(20),
                     {{"player[0]", "mapIndex", "2"}, {"map[2]", "name", "woods"}},
                     {{"P0", 7, 2}, {"P1", 6, 2}}});
    // The woods: two bandits wait beyond the stream east of the road, behind the fence on its near bank, and shoot
    // at whoever comes in range; Bram's sword cannot reach them. Ayla walks down and east to the fence, level
    // with the bandit she aims at (a stone leaves her sling at her middle), and throws stones with Left Ctrl.
    steps.push_back({"down the road and east to the fence: the bandits shoot, and Ayla's stones bring down the first",
                     partyKeys().hold("Down", 76).hold("Right", 135).press("Left Ctrl", 6, 4, 46),
                     {{"map[2].character[0]", "name", "Bandit"},
                      {"map[2].character[0]", "state", "3"},
                      {"map[2].character[1]", "name", "Bandit scout"},
                      {"map[2].character[1]", "state", "0"},
                      {"map[2]", "mapItems", "2"}},
                     {{"P0", 15, 6}},
                     "the-bandit-falls"});
    steps.push_back({"down to the scout's row: two of Ayla's stones bring it down too, Bram still west of the fence",
                     partyKeys().hold("Down", 67).hold("Right", 2).press("Left Ctrl", 2, 4, 46),
                     {{"map[2].character[1]", "state", "3"}, {"player[0]", "money", "330000"}},
                     {{"P0", 15, 10}}});
    // Each bandit is worth 20 experience to Ayla and to Bram, and level 1 is left beyond 35: the scout's defeat
    // brings them both a level. Play waits under a window as wide as the view that tells what each gained, four
    // lines at a time; Action moves its text on a window-full once the lines in sight are shown, and closes it at
    // the end: ten lines take two pages and a close, each Return once the lines before it are read.
    steps.push_back({"the scout's defeat brings Ayla and Bram a level, told in a window across the view",
                     partyKeys().wait(80),
                     {{"game", "currentScreen", "7"},
                      {"player[0].party[0]", "level", "2"},
                      {"player[0].party[1]", "level", "2"},
                      // A new level fills every statistic; the scout's last arrow, loosed before he fell,
                      // strikes Ayla in the same frame.
                      {"P0", "stat[0].current", "35"},
                      {"P1", "stat[0].current", "48"}},
                     {},
                     "the-level-up"});
    steps.push_back({"Action pages through the level-up's lines and closes its window",
                     partyKeys().press("Return", 2, 2, 103).press("Return").wait(10),
                     {{"game", "currentScreen", "0"}},
                     {{"P0", 15, 10}}});
    steps.push_back({"up and over the fence with a jump: the bow and the arrows picked up",
                     partyKeys().hold("Up", 55).leap("Right", 120, 30),
                     {{"player[0]", "inventory", "1x3/0;4x4/0;0x1/0;6x1/0;7x6/0;"}},
                     {{"P0", 22, 7}}});
    steps.push_back({"back over the fence and up to the road",
                     partyKeys().leap("Left", 120, 30).hold("Left", 140).hold("Up", 46).wait(10),
                     {},
                     {{"P0", 7, 4}}});
    // The hand cart stands north-east of the fight; Action at its side takes the handles, the direction keys
    // push it, Action lets go.
    steps.push_back({"Action at the hand cart: Ayla takes its handles",
                     partyKeys().walk("Up", 34).walk("Right", 90).press("Return").wait(10),
                     // Ayla, after the woods' bandits and the wolf its den brings out copies of.
                     {{"P0", "vehicleIndex", "0"}, {"map[2].vehicle[0]", "driver", "3"}},
                     {}});
    steps.push_back(
        {"the cart pushed along",
         partyKeys().hold("Up", 60).wait(10),
         {{"map[2].vehicle[0]", "x", "0x1.58p+8"}, {"map[2].vehicle[0]", "y", "0x1.e9e852p+7"}},  // 4 cells south
         {},
         "the-hand-cart"});
    steps.push_back({"Action again: Ayla lets go of the cart",
                     partyKeys().press("Return").wait(10),
                     {{"P0", "vehicleIndex", "-1"}, {"map[2].vehicle[0]", "driver", "-1"}},
                     {{"P0", 12, 7}}});
    // The crossbow post stands west of the road: Action mans it, Left Ctrl shoots a bolt, Action leaves it.
    steps.push_back({"west to the crossbow post: Action mans it and Left Ctrl shoots a bolt",
                     partyKeys().walk("Up", 123).walk("Left", 290).press("Return").wait(10).press("Left Ctrl").wait(6),
                     {{"P0", "turretIndex", "0"}, {"map[2].projectile[0]", "turret", "0"}},
                     {},
                     "the-crossbow-post"});
    steps.push_back({"Action again: the post left, and north up the road to the village",
                     partyKeys().press("Return").wait(10).walk("Right", 115).walk("Up", cells(4)).wait(20),
                     {{"player[0]", "mapIndex", "0"}},
                     {{"P0", 20, 37}}});
    // The market north-east of the square: Action across the counter opens the shop, Action on the innkeeper
    // offers a bed. Each press waits until the window before it has settled.
    steps.push_back({"up through the gate to the market: Action across the counter opens the shop",
                     partyKeys().walk("Up", cells(10)).walk("Right", cells(4)).walk("Up", 80).press("Return").wait(50),
                     {{"game", "currentScreen", "25"}},
                     {{"P0", 24, 26}, {"Elder", 18, 28}}});
    steps.push_back({"a healing draught bought for $15.00, and the shop left",
                     partyKeys()
                         .press("Return")
                         .wait(46)
                         .press("Return")
                         .wait(46)
                         .press("Return")
                         .wait(46)
                         .press("Escape")
                         .wait(36)
                         .press("Escape")
                         .wait(36),
                     {{"game", "currentScreen", "0"},
                      {"player[0]", "money", "180000"},
                      {"player[0]", "inventory", "1x4/0;4x4/0;0x1/0;6x1/0;7x6/0;"}},
                     {}});
    steps.push_back(
        {"east to the innkeeper: a night's rest for $5.00",
         partyKeys().walk("Right", cells(2)).walk("Up", 16).press("Return").wait(66).press("Return").wait(66),
         {{"player[0]", "money", "130000"}, {"P0", "stat[0].current", "36"}, {"P1", "stat[0].current", "48"}},
         {{"P0", 26, 26}},
         "the-inn"});
    steps.push_back({"the morning's word, and the inn closed",
                     partyKeys().press("Return").wait(40),
                     {{"game", "currentScreen", "0"}, {"player[0]", "money", "130000"}},
                     {}});
    // The main menu and the screens behind it. A list takes Return only once its cursor has glided to rest; the
    // cursor passes over the greyed Magic.
    steps.push_back({"Escape opens the main menu over the party and the purse",
                     partyKeys().press("Escape").wait(20),
                     {{"game", "currentScreen", "8"}},
                     {},
                     "main-menu"});
    steps.push_back({"Items: what the party carries, the draught first",
                     partyKeys().press("Return").wait(20),
                     {{"game", "currentScreen", "10"}},
                     {},
                     "the-items-screen"});
    steps.push_back({"a healing draught given to Ayla",
                     partyKeys().press("Return").wait(20).press("Return").wait(20),
                     {{"player[0]", "inventory", "1x3/0;4x4/0;0x1/0;6x1/0;7x6/0;"}, {"P0", "stat[0].current", "36"}},
                     {}});
    steps.push_back({"Status: Bram's level, statistics and what he wears",
                     menuEntry("Down", 2).wait(4).press("Down").wait(20).press("Return").wait(20),
                     {{"game", "currentScreen", "12"}},
                     {},
                     "the-status-screen"});
    steps.push_back({"Equipment: Bram's slots and the statistics they give",
                     menuEntry("Up", 1).press("Return").wait(20),
                     {{"game", "currentScreen", "14"}},
                     {},
                     "the-equipment-screen"});
    steps.push_back({"the looted hunting bow put in Bram's hand from the slot's choices",
                     partyKeys().press("Return").wait(20).press("Return").wait(20),
                     {{"game", "currentScreen", "14"},
                      {"P1", "equipment[0]", "6"},  // the bow; the sword back with the party
                      {"P1", "equipment[1]", "-1"},
                      {"player[0]", "inventory", "1x3/0;4x4/0;0x1/0;7x6/0;2x1/0;"}},
                     {},
                     "the-bow-equipped"});
    // The name box offers the slot's name selected: the name typed replaces it, ten characters at most.
    steps.push_back(
        {"Save Game: slot 1 named and the game saved into it",
         menuEntry("Down", 3).press("Return").wait(20).type("By the wall").wait(5).press("Return").wait(20),
         {{"game", "currentScreen", "18"}, {"game", "saveCount", "1"}, {"window[17]", "input", "By the wal"}},
         {},
         "the-game-saved"});
    steps.push_back({"back to the game and a few steps south",
                     partyKeys().press("Return").wait(10).press("Escape").wait(10).walk("Down", cells(2)).wait(10),
                     {{"game", "currentScreen", "0"}},
                     {{"P0", 26, 28}}});
    steps.push_back(
        {"Load Game: slot 1 loaded back",
         partyKeys().press("Escape").wait(10).press("Down", 5).wait(34).press("Return").wait(20).press("Return").wait(
             20),
         {{"game", "currentScreen", "21"},
          {"player[0]", "inventory", "1x3/0;4x4/0;0x1/0;7x6/0;2x1/0;"},
          {"P1", "equipment[0]", "6"},
          {"P1", "equipment[1]", "-1"},
          {"switch[0]", "value", "-1"},
          {"map[0].door[0]", "openAmount", "0x1p+0"},
          {"map[0].door[2]", "openAmount", "0x1p+0"},
          {"variable[1]", "value", "8:\"Wren\""}},
         {{"P0", 26, 26}},
         "the-game-loaded"});
    steps.push_back(
        {"back to the game, then Quit Game from the main menu asks first",
         partyKeys().press("Return").wait(10).press("Escape").wait(10).press("Down", 6).wait(44).press("Return").wait(
             45),
         {{"game", "currentScreen", "23"}, {"game", "quitRequested", "0"}},
         {{"P0", 26, 26}},
         "the-quit-question"});
    // The last step quits the game: its end is never reached.
    steps.push_back({"yes (the question offers No first): the game ends",
                     partyKeys().press("Up").wait(20).press("Return").wait(60),
                     {},
                     {}});
    return steps;
}

// The steps laid end to end and played in one run, kept at the end of each.
struct PlayedSteps {
    std::vector<std::int64_t> ends;
    DemoRun run;
};

PlayedSteps playSteps(const std::filesystem::path& sources, const std::vector<Step>& steps) {
    Story laid;
    for (const Step& s : steps) laid.add(s.keys);
    DemoRun run = playDemo(sources, laid.script, laid.ends);
    return {std::move(laid.ends), std::move(run)};
}

PlayedSteps play(const std::vector<Step>& steps) {
    return playSteps(DemoSources, steps);
}

// Each step's checks, places and reviewed picture against the state and screen kept at its end.
void expectMilestones(const std::vector<Step>& steps, const PlayedSteps& played) {
    const std::vector<SessionSnapshot>& shots = played.run.snapshots;
    for (std::size_t i = 0; i < shots.size() && i < steps.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(std::string(s.what) + " (pass " + std::to_string(played.ends[i]) + ")");
        for (const Check& c : s.checks) EXPECT_EQ(valueOf(shots[i].state, c), c.value) << c.path << ' ' << c.name;
        for (const Standing& where : s.standing) EXPECT_TRUE(standsIn(shots[i].state, where));
        if (s.picture != nullptr) {
            EXPECT_TRUE(matchesReviewed(shots[i].screen, s.picture));
        }
    }
}

TEST(DemoPlaythrough, TheStoryPlaysToEachMilestone) {
    const std::vector<Step> steps = story();
    const PlayedSteps played = play(steps);

    // The run ends by the player's quit within the last step, before its passes run out.
    const std::vector<SessionSnapshot>& shots = played.run.snapshots;
    ASSERT_EQ(shots.size(), steps.size() - 1) << "the run ended early or did not quit:\n" << played.run.lastDigest;
    EXPECT_EQ(digestValue(played.run.lastDigest, "game", "quitRequested"), "-1");
    // The village is larger than the screen: the camera follows the party east to the pond and from the elder's
    // yard down to the gate, where it stops at the map's southern border.
    const auto at = [&](const std::string& what) {
        for (std::size_t i = 0; i < shots.size(); ++i)
            if (what == steps[i].what) return i;
        ADD_FAILURE() << "no step " << what;
        return std::size_t{0};
    };
    const auto camera = [&](std::size_t step, const char* name) {
        return digestValue(shots[step].state, "view", name).value_or("?");
    };
    const std::size_t arrival = at("a new game: the party on the village road, the elder hails them");
    const std::size_t yard = at("the elder, spoken to with Action in his yard, points to the pond");
    const std::size_t pond = at("east to the pond: its zone shows a message");
    const std::size_t gate = at("back west and down the road to the gate, which is shut");
    EXPECT_NE(camera(pond, "cameraOffsetX"), camera(arrival, "cameraOffsetX"));
    EXPECT_NE(camera(gate, "cameraOffsetY"), camera(yard, "cameraOffsetY"));
    EXPECT_EQ(camera(gate, "cameraOffsetY"), camera(gate, "cameraLimitY"));
    expectMilestones(steps, played);
}

// The story's keys up to the end of the step named last, without their checks.
std::vector<Step> storyUpTo(const std::string& last) {
    std::vector<Step> steps = story();
    const auto end = std::find_if(steps.begin(), steps.end(), [&](const Step& s) { return s.what == last; });
    if (end != steps.end()) steps.erase(end + 1, steps.end());
    for (Step& s : steps) {
        s.checks.clear();
        s.standing.clear();
        s.picture = nullptr;
    }
    return steps;
}

std::vector<Step> toTheOpenGate() {
    return storyUpTo("Action at the gate: the brass key opens it");
}

// Whoever leads, a map change brings both travellers to the road's end side by side: Ayla leads from the open
// gate into the woods and back, and in a second run E hands the lead to Bram first: he has followed her up to
// the gateway, wholly within it, and goes straight on through. Each walk ends a pass or two after the map change,
// before the party moves on from where it was placed; a follower caught in the middle of a step finishes that step
// under the trees.
TEST(DemoPlaythrough, ThePartyChangesMapsSideBySideWhoeverLeads) {
    const std::vector<Check> inTheWoods{{"player[0]", "mapIndex", "2"}};
    const std::vector<Check> inTheVillage{{"player[0]", "mapIndex", "0"}};
    const std::vector<Standing> belowTheGate{{"P0", 20, 38}, {"P1", 21, 38}};
    struct Lead {
        const char* leader;
        std::vector<Step> steps;
    };
    for (const Lead& lead : {Lead{"Ayla",
                                  {{"Ayla leads south through the gate: the party enters the woods side by side",
                                    partyKeys().walk("Down", 150).wait(10),
                                    inTheWoods,
                                    {{"P0", 7, 1}, {"P1", 6, 2}}},
                                   {"Ayla leads north: the party enters the village side by side",
                                    partyKeys().walk("Up", 14).wait(10), inTheVillage, belowTheGate}}},
                             Lead{"Bram",
                                  {{"E hands the lead to Bram",
                                    partyKeys().press("E").wait(10),
                                    {{"player[0]", "controlledMember", "1"}},
                                    {}},
                                   {"Bram leads south through the gate: the party enters the woods side by side",
                                    partyKeys().walk("Down", 180).wait(10),
                                    inTheWoods,
                                    {{"P1", 6, 2}, {"P0", 7, 2}}},
                                   {"Bram leads north: the party enters the village side by side",
                                    partyKeys().walk("Up", 30).wait(10), inTheVillage, belowTheGate}}}}) {
        SCOPED_TRACE(std::string(lead.leader) + " leads");
        std::vector<Step> steps = toTheOpenGate();
        steps.insert(steps.end(), lead.steps.begin(), lead.steps.end());
        const PlayedSteps played = play(steps);
        ASSERT_EQ(played.run.snapshots.size(), steps.size()) << played.run.lastDigest;
        expectMilestones(steps, played);
    }
}

// The texels of Ayla's fair hair on the screen above where she stands: bright, with red and green well above
// blue, which nothing else near her shows.
int fairHairInSight(const SessionSnapshot& shot) {
    const std::optional<Rect> box = boxOf(shot.state, "P0");
    const int cameraX = std::stoi(digestValue(shot.state, "view", "cameraOffsetX").value_or("0"));
    const int cameraY = std::stoi(digestValue(shot.state, "view", "cameraOffsetY").value_or("0"));
    if (!box) return 0;
    // The box reaches 12 pixels to either side of her position and 16 below it; her figure stands over it.
    const int x = box->left + 12 - cameraX, y = box->bottom - 16 - cameraY;
    int hair = 0;
    for (int row = std::max(y - 40, 0); row < std::min(y, shot.screen.height); ++row) {
        for (int column = std::max(x - 12, 0); column < std::min(x + 12, shot.screen.width); ++column) {
            const std::uint32_t texel = shot.screen.at(column, row);
            const int red = texel >> 16 & 255, green = texel >> 8 & 255, blue = texel & 255;
            if (red > 150 && red - blue > 70 && green - blue > 50) ++hair;
        }
    }
    return hair;
}

// From the start, Down walks Ayla to the shut gate, and she stays in sight over its leaves as she would over the
// fence: the gate is no higher than the fence it closes.
TEST(DemoPlaythrough, DownFromTheStartAylaStopsAtTheShutGateInSight) {
    std::vector<Step> steps = storyUpTo("the second choice answered, the talk over and its box hidden");
    steps.push_back({"down the road to the shut gate",
                     partyKeys().walk("Down", cells(5)),
                     {{"map[0].door[0]", "openAmount", "0x0p+0"}},
                     {{"P0", 20, 34}}});
    const PlayedSteps played = play(steps);
    ASSERT_EQ(played.run.snapshots.size(), steps.size()) << played.run.lastDigest;
    expectMilestones(steps, played);
    EXPECT_GT(fairHairInSight(played.run.snapshots.back()), 20);
}

// From the start the party walks east into the lake and into the pond, as a player tries: both travellers stop on
// the shore, every cell under their boxes dry (they used to walk three cells onto the water: its collision lay
// on the ground layer, which the world does not read).
TEST(DemoPlaythrough, TheLakeAndThePondStopTheParty) {
    const demo::DemoSources sources(DemoSources, {});
    const demo::Json ground = sources.document("maps/village.json")["layers"]["ground"]["rows"];
    const auto wet = [&ground](const Rect& box) {
        for (int row = box.top / CellSize; row <= (box.bottom - 1) / CellSize; ++row) {
            for (int column = box.left / CellSize; column <= (box.right - 1) / CellSize; ++column) {
                const std::string cells = ground.at(static_cast<std::size_t>(row)).get<std::string>();
                if (cells.at(static_cast<std::size_t>(column)) == '~') return true;
            }
        }
        return false;
    };
    struct Route {
        const char* what;
        StoryKeys keys;
    };
    const Route routes[] = {
        {"Up a cell, then Right into the lake", partyKeys().walk("Up", cells(1)).walk("Right", cells(20))},
        // The pond's zone on the way shows its message, which Return closes.
        {"Right along the start's row into the pond",
         partyKeys().walk("Right", cells(20)).press("Return").wait(20).walk("Right", cells(8))},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        std::vector<Step> steps = storyUpTo("the second choice answered, the talk over and its box hidden");
        steps.push_back({route.what, route.keys, {}, {}});
        const PlayedSteps played = play(steps);
        ASSERT_EQ(played.run.snapshots.size(), steps.size()) << played.run.lastDigest;
        for (const char* who : {"P0", "P1"}) {
            const std::optional<Rect> box = boxOf(played.run.snapshots.back().state, who);
            ASSERT_TRUE(box) << who;
            EXPECT_FALSE(wet(*box)) << who << " stands on the water: its box is " << box->left << ", " << box->top
                                    << " to " << box->right << ", " << box->bottom;
            EXPECT_GE(box->right, 31 * CellSize) << who << " never reached the shore";
        }
    }
}

// A player counts the menu's Downs by the entries that can be chosen: the greyed Magic takes no focus, so four
// Downs from Items reach Save Game. Restart, three Downs from Items, asks first as Quit does, offering No; No
// goes back to the menu, and Yes begins the journey again, the elder hailing the party anew.
TEST(DemoPlaythrough, TheMenuSkipsGreyedEntriesAndRestartAsksFirst) {
    std::vector<Step> steps = storyUpTo("the second choice answered, the talk over and its box hidden");
    const std::vector<Check> noRestart{{"game", "restartRequested", "0"},
                                       {"variable[0]", "value", "5:3ff0000000000000"}};
    steps.push_back({"Escape, four Downs and Return: the save slots",
                     partyKeys().press("Escape").wait(10).press("Down", 4).wait(40).press("Return").wait(20),
                     {{"game", "currentScreen", "16"}, noRestart[0], noRestart[1]},
                     {}});
    steps.push_back({"back to the game; Escape, three Downs and Return: the question",
                     partyKeys()
                         .press("Escape")
                         .wait(10)
                         .press("Escape")
                         .wait(10)
                         .press("Escape")
                         .wait(10)
                         .press("Down", 3)
                         .wait(40)
                         .press("Return")
                         .wait(45),
                     {{"game", "currentScreen", "23"},
                      {"window[23]", "shows", "Are you sure you wish to restart?"},
                      noRestart[0],
                      noRestart[1]},
                     {}});
    steps.push_back({"No: back to the menu, nothing thrown away",
                     partyKeys().press("Return").wait(20),
                     {{"game", "currentScreen", "8"}, noRestart[0], noRestart[1]},
                     {}});
    steps.push_back({"Restart again and Yes: a new journey, the elder not yet met",
                     partyKeys().press("Return").wait(45).press("Up").wait(20).press("Return").wait(60),
                     {{"game", "currentScreen", "0"}, {"variable[0]", "value", "3:0"}},
                     {}});
    const PlayedSteps played = play(steps);
    ASSERT_EQ(played.run.snapshots.size(), steps.size()) << played.run.lastDigest;
    expectMilestones(steps, played);
}

// Once the key is taken nothing glints among the reeds: back on the pond's shore the party meets no message.
TEST(DemoPlaythrough, ThePondIsQuietOnceTheKeyIsTaken) {
    std::vector<Step> steps = storyUpTo("the brass key picked up below the pond");
    steps.push_back({"back up onto the shore with the key",
                     partyKeys().walk("Up", 40).wait(40),
                     {{"P0", "zoneInside", "0"}, {"interface", "shownWindows", "0"}, {"scripts", "callFrames", "0"}},
                     {}});
    const PlayedSteps played = play(steps);
    ASSERT_EQ(played.run.snapshots.size(), steps.size()) << played.run.lastDigest;
    expectMilestones(steps, played);
}

// Escape and Return pressed on one pass open the menu and nothing more; the next Return chooses Items.
TEST(DemoPlaythrough, EscapeAndReturnTogetherOnlyOpenTheMenu) {
    const DemoSourcesCopy copy;
    ASSERT_TRUE(copy.replace("scripts/village_arrival.txt", "IF TalkedToElder = 0", "IF TalkedToElder = 1"));
    const std::string input =
        "# pass event\n10 key Escape down\n10 key Return down\n14 key Escape up\n"
        "14 key Return up\n60 key Return down\n64 key Return up\n";
    const DemoRun run = playDemo(copy.path, input, {50, 90});
    ASSERT_EQ(run.snapshots.size(), 2u) << run.lastDigest;
    EXPECT_EQ(digestValue(run.snapshots[0].state, "game", "currentScreen"), "8");
    EXPECT_EQ(digestValue(run.snapshots[1].state, "game", "currentScreen"), "10");
}

// Without the key the gate is the only way south: the wall it stands in is higher than a jump, so a leap at it
// beside the gate or further along leaves the party north of it.
TEST(DemoPlaythrough, NoLeapClearsTheWallBesideTheShutGate) {
    constexpr int WallTop = 34 * CellSize;
    for (const auto& [aside, pixels] : {std::pair{"Left", 40.0f}, std::pair{"Right", 170.0f}}) {
        SCOPED_TRACE(aside);
        std::vector<Step> steps = storyUpTo("the second choice answered, the talk over and its box hidden");
        steps.push_back({"aside, then Down with a leap at the wall and on",
                         partyKeys().walk(aside, pixels).leap("Down", 150, 50).wait(60),
                         {{"map[0].door[0]", "openAmount", "0x0p+0"}},
                         {}});
        const PlayedSteps played = play(steps);
        ASSERT_EQ(played.run.snapshots.size(), steps.size()) << played.run.lastDigest;
        expectMilestones(steps, played);
        for (const char* who : {"P0", "P1"}) {
            const std::optional<Rect> box = boxOf(played.run.snapshots.back().state, who);
            ASSERT_TRUE(box) << who;
            EXPECT_LE(box->bottom, WallTop)
                << who << " got past the wall: its box is " << box->top << " to " << box->bottom;
        }
    }
}

// The gate from either side, with either traveller leading, in a copy of the demo whose party sets out with the
// brass key (and, for the southern side, below the gate). The leader walks up to the gate a few pixels aside of
// the opening, where the end of a post holds her back: Return still reaches the leaves and opens both, and a step
// into the opening takes the party through, the follower after the leader.
TEST(DemoPlaythrough, TheGateOpensToEveryApproachAndLetsThePartyThrough) {
    struct Approach {
        const char* what;
        bool fromSouth;
        bool bramLeads;
        const char* aside;  // the key that takes the leader off the road's middle, over a post's end
        float asidePixels;
        const char* back;  // the key that takes the leader back into the opening
    };
    const Approach approaches[] = {
        {"Ayla from the north, over the western post", false, false, "Left", 8, "Right"},
        {"Bram from the north, over the eastern post", false, true, "Right", 40, "Left"},
        {"Ayla from the south, over the eastern post", true, false, "Right", 40, "Left"},
        {"Bram from the south, over the western post", true, true, "Left", 8, "Right"},
    };
    constexpr int FenceTop = 34 * CellSize, FenceBottom = 35 * CellSize;
    const std::vector<Check> shut{{"map[0].door[0]", "openAmount", "0x0p+0"},
                                  {"map[0].door[1]", "openAmount", "0x0p+0"}};
    const std::vector<Check> open{{"map[0].door[0]", "openAmount", "0x1p+0"},
                                  {"map[0].door[1]", "openAmount", "0x1p+0"}};
    for (const Approach& a : approaches) {
        SCOPED_TRACE(a.what);
        DemoSourcesCopy sources;
        ASSERT_TRUE(sources.replace("game.json", R"({"item": "Stone", "count": 12}])",
                                    R"({"item": "Stone", "count": 12}, {"item": "Brass key", "count": 1}])"));
        if (a.fromSouth) {
            ASSERT_TRUE(sources.replace("scripts/new_game.txt", NewGamePlacement,
                                        R"(Position("village", 640, 1216, 0, "north"))"));
        }
        const char* toward = a.fromSouth ? "Up" : "Down";
        std::vector<Step> steps = storyUpTo("the second choice answered, the talk over and its box hidden");
        if (a.bramLeads) {
            steps.push_back({"E hands the lead to Bram",
                             partyKeys().press("E").wait(10),
                             {{"player[0]", "controlledMember", "1"}},
                             {}});
        }
        steps.push_back({"a few pixels aside and up to the shut gate",
                         partyKeys().walk(a.aside, a.asidePixels).walk(toward, cells(5)),
                         shut,
                         {}});
        steps.push_back({"Return: the key opens both leaves", partyKeys().press("Return").wait(60), open, {}});
        steps.push_back({"a step into the opening, and on through the gate",
                         partyKeys().walk(a.back, 10).walk(toward, cells(3)).wait(60),
                         open,
                         {}});
        const PlayedSteps played = playSteps(sources.path, steps);
        ASSERT_EQ(played.run.snapshots.size(), steps.size()) << played.run.lastDigest;
        expectMilestones(steps, played);
        for (const char* who : {"P0", "P1"}) {
            const std::optional<Rect> box = boxOf(played.run.snapshots.back().state, who);
            ASSERT_TRUE(box) << who;
            EXPECT_TRUE(a.fromSouth ? box->bottom <= FenceTop : box->top >= FenceBottom)
                << who << " is not beyond the gate: its box is " << box->top << " to " << box->bottom;
        }
    }
}

// The story to the open gate; then the leader (Ayla, or Bram once E has handed him the lead) steps aside, to stand
// over the end of a post beside the opening by a few pixels or wholly over the post (where a member the party's
// trail left there stands when he takes the lead), and Down alone walks the party straight through: the leader
// slides round the post's end instead of standing still against it (over the whole post he used to stand still).
TEST(DemoPlaythrough, ALeaderOverAGatePostWalksStraightThrough) {
    struct Approach {
        const char* what;
        bool bramLeads;
        float up;  // Ayla stands in the gateway: she first steps back out of it
        const char* aside;
        float asidePixels;
        int postEdge;      // the post's side toward the opening
        int fewest, most;  // how far over the post the leader's box reaches: a post is a cell, 32 pixels wide
    };
    const Approach approaches[] = {
        {"Bram, handed the lead, over the eastern post's end", true, 0, "Right", 6, 22 * CellSize, 2, 8},
        {"Ayla over the western post's end", false, 16, "Left", 7, 20 * CellSize, 2, 8},
        {"Bram, handed the lead, wholly over the eastern post", true, 0, "Right", 30, 22 * CellSize, 24, 32},
        {"Ayla wholly over the western post", false, 16, "Left", 31, 20 * CellSize, 24, 32},
    };
    constexpr int FenceBottom = 35 * CellSize;
    for (const Approach& a : approaches) {
        SCOPED_TRACE(a.what);
        std::vector<Step> steps = toTheOpenGate();
        if (a.bramLeads) {
            steps.push_back({"E hands the lead to Bram",
                             partyKeys().press("E").wait(10),
                             {{"player[0]", "controlledMember", "1"}},
                             {}});
        }
        StoryKeys aside = partyKeys();
        if (a.up > 0) aside.walk("Up", a.up);
        steps.push_back({"aside, over the post", aside.walk(a.aside, a.asidePixels), {}, {}});
        steps.push_back({"Down through the open gate", partyKeys().walk("Down", 130).wait(20), {}, {}});
        const PlayedSteps played = play(steps);
        ASSERT_EQ(played.run.snapshots.size(), steps.size()) << played.run.lastDigest;
        const char* leader = a.bramLeads ? "P1" : "P0";
        const std::optional<Rect> over = boxOf(played.run.snapshots[steps.size() - 2].state, leader);
        ASSERT_TRUE(over);
        const int overlap = a.bramLeads ? over->right - a.postEdge : a.postEdge - over->left;
        EXPECT_TRUE(overlap >= a.fewest && overlap <= a.most)
            << "the leader's box reaches " << overlap << " pixels over the post";
        for (const char* who : {"P0", "P1"}) {
            const std::optional<Rect> box = boxOf(played.run.snapshots.back().state, who);
            ASSERT_TRUE(box) << who;
            EXPECT_GE(box->top, FenceBottom)
                << who << " is not beyond the gate: its box is " << box->top << " to " << box->bottom;
        }
    }
}

// Ayla stands below the shut gate and Bram above it, in a copy of the demo with no hail on arrival: Bram, following
// her, walks into the gate's western leaf. His step opens it only when the party carries the brass key, as
// Ayla's Return would: a lock any follower opens is no lock.
TEST(DemoPlaythrough, AFollowerOpensTheLockedGateOnlyWithTheKey) {
    for (const bool withKey : {false, true}) {
        SCOPED_TRACE(withKey ? "the party carries the key" : "without the key");
        DemoSourcesCopy sources;
        if (withKey) {
            ASSERT_TRUE(sources.replace("game.json", R"({"item": "Stone", "count": 12}])",
                                        R"({"item": "Stone", "count": 12}, {"item": "Brass key", "count": 1}])"));
        }
        ASSERT_TRUE(sources.replace("scripts/village_arrival.txt", "IF TalkedToElder = 0", "IF TalkedToElder = 1"));
        ASSERT_TRUE(sources.replace("scripts/new_game.txt", NewGamePlacement,
                                    R"(Position("village", 640, 1216, 0, "north"))"
                                    "\n"
                                    R"(Char("P1").Position("village", 640, 992, 0, "south"))"));
        const PlayedSteps played = playSteps(sources.path, {{"Bram follows Ayla", partyKeys().wait(240), {}, {}}});
        ASSERT_EQ(played.run.snapshots.size(), 1u) << played.run.lastDigest;
        const std::string& state = played.run.snapshots.back().state;
        const std::optional<std::string> opening = digestValue(state, "map[0].door[0]", "openAmount");
        ASSERT_TRUE(opening);
        EXPECT_EQ(*opening != "0x0p+0", withKey) << "the western leaf's opening is " << *opening;
        const std::optional<Rect> bram = boxOf(state, "P1");
        ASSERT_TRUE(bram);
        constexpr int FenceTop = 34 * CellSize;
        if (!withKey) {
            EXPECT_LE(bram->bottom, FenceTop) << "Bram is past the shut gate";
        }
    }
}

// A traveller put inside a solid steps out onto ground from which the party can go on: never into a shut room,
// never past a shut gate. The village's cottage is shut (its door wants a code); the gate in the southern wall is
// locked. Each case starts a new game with the welcome already given and puts a traveller inside a solid: the
// leader in the cottage's west wall (cell 14), with open ground 30 pixels west and the cottage's inside 26 pixels
// east, walking either way; the follower there; and the leader between the gate's shut leaves, walking on south,
// which lies nearer than north but leads only to the yard behind the gate.
TEST(DemoPlaythrough, ATravellerInsideASolidStepsOutWhereThePartyGoesOn) {
    struct Stuck {
        const char* what;
        std::string placement;  // replaces the new game's placement of the party
        const char* key;        // held for a walk of a cell and a half, "" none
        const char* who;        // the traveller put inside the solid
        bool byTheCottage;      // to end outside the cottage, else north of the gate
    };
    const std::string byTheCottage = R"(Position("village", 416, 800, 0, "east"))";
    const std::string leaderInTheWall = "\nSET Char(\"P0\").X = 466\nSET Char(\"P0\").Y = 816";
    const std::string followerInTheWall = "\nSET Char(\"P1\").X = 466\nSET Char(\"P1\").Y = 816";
    const Stuck cases[] = {
        {"the leader in the cottage's west wall, Left", byTheCottage + leaderInTheWall, "Left", "P0", true},
        {"the leader in the cottage's west wall, Right", byTheCottage + leaderInTheWall, "Right", "P0", true},
        {"the follower in the cottage's west wall", NewGamePlacement + followerInTheWall, "", "P1", true},
        {"the leader between the locked gate's shut leaves, Down", R"(Position("village", 656, 1088, 0, "south"))",
         "Down", "P0", false},
    };
    // The cottage's walls and its inside: cells 14 to 17 across, 24 to 27 down.
    constexpr Rect Cottage{14 * CellSize, 24 * CellSize, 18 * CellSize, 28 * CellSize};
    constexpr int FenceMiddle = 34 * CellSize + CellSize / 2;
    for (const Stuck& c : cases) {
        SCOPED_TRACE(c.what);
        DemoSourcesCopy sources;
        ASSERT_TRUE(sources.replace("scripts/village_arrival.txt", "IF TalkedToElder = 0", "IF TalkedToElder = 1"));
        ASSERT_TRUE(sources.replace("scripts/new_game.txt", NewGamePlacement, c.placement));
        StoryKeys keys = partyKeys().wait(10);
        if (*c.key != '\0') keys.walk(c.key, cells(1.5f));
        const PlayedSteps played = playSteps(sources.path, {{"out of the solid", keys.wait(200), {}, {}}});
        ASSERT_EQ(played.run.snapshots.size(), 1u) << played.run.lastDigest;
        const std::optional<Rect> box = boxOf(played.run.snapshots.back().state, c.who);
        ASSERT_TRUE(box) << c.who;
        const std::string where = std::to_string(box->left) + "," + std::to_string(box->top) + " to " +
                                  std::to_string(box->right) + "," + std::to_string(box->bottom);
        if (c.byTheCottage) {
            EXPECT_FALSE(rectsMeet(*box, Cottage)) << c.who << " is in the cottage: its box is " << where;
        } else {
            // The leaves shut across the middle of the gate's row.
            EXPECT_LT((box->top + box->bottom) / 2, FenceMiddle)
                << c.who << " is not north of the gate's leaves: its box is " << where;
        }
    }
}

}  // namespace
}  // namespace yeb::test
