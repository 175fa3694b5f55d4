// The hud over the demo's windows and the sling's stones on it, played headless in the program's own session.
// Where the hud lies is measured, not assumed: the same run is played a second time with a hud of no fields, and
// the pixels in which the two screens differ are the hud's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "base/geometry.h"
#include "data/byte_buffer.h"
#include "demo_digest.h"
#include "demo_testing.h"
#include "story_keys.h"

namespace yeb::test {
namespace {

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom outside

    bool meets(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The frame of every window the state shows, in screen pixels.
std::vector<std::pair<std::string, Box>> shownWindows(const std::string& state) {
    std::vector<std::pair<std::string, Box>> windows;
    for (int n = 0; n < 47; ++n) {
        const std::string path = "window[" + std::to_string(n) + ']';
        const std::optional<std::string> place = digestValue(state, path, "place");
        const std::optional<std::string> cells = digestValue(state, path, "cells");
        if (!place || !cells) continue;
        Box box;
        int across = 0, down = 0;
        std::sscanf(place->c_str(), "%d,%d", &box.left, &box.top);
        std::sscanf(cells->c_str(), "%dx%d", &across, &down);
        box.right = box.left + across * CellSize;
        box.bottom = box.top + down * CellSize;
        windows.emplace_back(path, box);
    }
    return windows;
}

bool differs(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 2) return true;
    return false;
}

// The pixels the hud changed: where the screen with the hud differs from the one without.
std::vector<std::pair<int, int>> hudPixels(const Image& with, const Image& without) {
    std::vector<std::pair<int, int>> pixels;
    for (int y = 0; y < with.height; ++y)
        for (int x = 0; x < with.width; ++x)
            if (differs(with.at(x, y), without.at(x, y))) pixels.emplace_back(x, y);
    return pixels;
}

Box around(const std::vector<std::pair<int, int>>& pixels) {
    Box box{pixels.front().first, pixels.front().second, pixels.front().first + 1, pixels.front().second + 1};
    for (const auto& [x, y] : pixels) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
    }
    return box;
}

struct HudStep {
    const char* what;
    StoryKeys keys;
    const char* screen;  // the game's currentScreen there
    bool hudInSight;     // a window the player reads while playing: the whole hud stays beside it
};

// A new game whose party stands before the shopkeeper's counter: the elder's welcome, his question with its
// choices, the shop's goods with the purse, and the main menu's screens.
std::vector<HudStep> milestones() {
    std::vector<HudStep> steps;
    steps.push_back({"the elder asks a name", partyKeys().wait(80), "0", true});
    steps.push_back({"the elder offers two choices", partyKeys().press("Return").wait(84), "0", true});
    steps.push_back(
        {"the talk over: no window", partyKeys().press("Return").wait(90).press("Return").wait(20), "0", true});
    steps.push_back(
        {"the shop's goods and the purse", partyKeys().press("Return").wait(50).press("Return").wait(46), "27", false});
    steps.push_back({"the main menu over the party",
                     partyKeys().press("Escape").wait(36).press("Escape").wait(36).press("Escape").wait(20), "8",
                     false});
    steps.push_back({"the items screen", partyKeys().press("Return").wait(20), "10", false});
    steps.push_back(
        {"Ayla's status",
         partyKeys().press("Escape").wait(10).press("Down", 2).wait(24).press("Return").wait(20).press("Return").wait(
             20),
         "12", false});
    steps.push_back({"Ayla's equipment",
                     partyKeys()
                         .press("Escape")
                         .wait(10)
                         .press("Escape")
                         .wait(10)
                         .press("Up")
                         .wait(20)
                         .press("Return")
                         .wait(20)
                         .press("Return")
                         .wait(20),
                     "14", false});
    return steps;
}

DemoRun playAtTheCounter(bool withHud, const std::string& input, std::vector<std::int64_t> passes) {
    const DemoSourcesCopy copy;
    EXPECT_TRUE(
        copy.replace("scripts/new_game.txt", NewGamePlacement, "Position(\"village\", 768, 832, 0, \"north\")"));
    if (!withHud) {
        const std::string none = "{\"fields\": []}\n";
        writeFileBytes(copy.path / "interfaces" / "hud.json", std::vector<unsigned char>(none.begin(), none.end()));
    }
    return playDemo(copy.path, input, std::move(passes));
}

TEST(DemoHud, StaysBesideTheWindowsOfPlayAndShowsThroughNoWindow) {
    const std::vector<HudStep> steps = milestones();
    Story played;
    for (const HudStep& m : steps) played.add(m.keys);
    const DemoRun with = playAtTheCounter(true, played.script, played.ends);
    const DemoRun without = playAtTheCounter(false, played.script, played.ends);
    ASSERT_EQ(with.snapshots.size(), steps.size()) << with.lastDigest;
    ASSERT_EQ(without.snapshots.size(), steps.size()) << without.lastDigest;

    // Where the hud lies, measured while no window shows.
    std::size_t clear = 0;
    while (clear < steps.size() && !shownWindows(with.snapshots[clear].state).empty()) ++clear;
    ASSERT_LT(clear, steps.size()) << "no milestone without a window";
    const std::vector<std::pair<int, int>> hudAlone =
        hudPixels(with.snapshots[clear].screen, without.snapshots[clear].screen);
    ASSERT_FALSE(hudAlone.empty()) << "the hud draws nothing";
    const Box hud = around(hudAlone);

    for (std::size_t i = 0; i < steps.size(); ++i) {
        const HudStep& m = steps[i];
        SCOPED_TRACE(m.what);
        const SessionSnapshot& shot = with.snapshots[i];
        EXPECT_EQ(digestValue(shot.state, "interface", "currentScreen"), m.screen);
        const std::vector<std::pair<int, int>> pixels = hudPixels(shot.screen, without.snapshots[i].screen);
        for (const auto& [name, frame] : shownWindows(shot.state)) {
            // A window the player reads while playing leaves the whole hud in sight; any other may cover it, but
            // nothing of the hud shows through it.
            if (m.hudInSight) {
                EXPECT_FALSE(frame.meets(hud)) << name << " covers the hud";
            }
            const auto through = std::find_if(
                pixels.begin(), pixels.end(),
                [&window = frame](const std::pair<int, int>& p) { return window.holds(p.first, p.second); });
            EXPECT_EQ(through, pixels.end())
                << "the hud shows through " << name << " at (" << through->first << ", " << through->second << ")";
        }
    }
}

// Ayla on the woods road, facing down it, throws her twelve stones one press at a time, then presses once more.
// The hud counts them down and, with the last one gone, says that the sling is empty in place of the count.
TEST(DemoHud, CountsTheStonesLeftAndSaysWhenTheSlingIsEmpty) {
    const DemoSourcesCopy copy;
    ASSERT_TRUE(copy.replace("scripts/new_game.txt", NewGamePlacement, "Position(\"woods\", 224, 32, 0, \"south\")"));
    std::string script = "# pass event\n";
    for (int press = 0; press < 13; ++press) {
        const int pass = 20 + 50 * press;
        script += std::to_string(pass) + " key Left Ctrl down\n" + std::to_string(pass + 4) + " key Left Ctrl up\n";
    }
    const DemoRun run = playDemo(copy.path, script, {10, 40, 600, 700});
    ASSERT_EQ(run.snapshots.size(), 4u) << run.lastDigest;

    struct Expected {
        const char* what;
        const char* stones;
        const char* empty;
    };
    const Expected expected[] = {{"before the first throw", "8:\"Stones: 12\"", "8:\"\""},
                                 {"after the first throw", "8:\"Stones: 11\"", "8:\"\""},
                                 {"after the twelfth throw", "8:\"\"", "8:\"The sling is empty\""},
                                 {"after a press with no stone left", "8:\"\"", "8:\"The sling is empty\""}};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].what);
        const std::string& state = run.snapshots[i].state;
        const std::optional<std::string> hud = digestPathNamed(state, "map[", "hud");
        ASSERT_TRUE(hud.has_value()) << "no hud loaded";
        EXPECT_EQ(digestValue(state, *hud + ".field[2]", "value"), expected[i].stones);
        EXPECT_EQ(digestValue(state, *hud + ".field[3]", "value"), expected[i].empty);
    }
    EXPECT_TRUE(matchesReviewed(run.snapshots[2].screen, "the-sling-empty"));
}

// The purse on the hud as the menus write money, also past what a whole number of cents could count.
TEST(DemoHud, ShowsThePurseToTheCentHoweverFull) {
    for (const auto& [money, shown] :
         {std::pair{"33", "8:\"$33.00\""}, std::pair{"0.05", "8:\"$0.05\""},
          std::pair{"21474836.48", "8:\"$21474836.48\""}, std::pair{"900000000000.1", "8:\"$900000000000.10\""}}) {
        SCOPED_TRACE(money);
        const DemoSourcesCopy copy;
        ASSERT_TRUE(
            copy.replace("scripts/new_game.txt", NewGamePlacement, NewGamePlacement + "\nSET Main.Money = " + money));
        const DemoRun run = playDemo(copy.path, "# pass event\n", {10});
        ASSERT_EQ(run.snapshots.size(), 1u) << run.lastDigest;
        const std::string& state = run.snapshots[0].state;
        const std::optional<std::string> hud = digestPathNamed(state, "map[", "hud");
        ASSERT_TRUE(hud.has_value()) << "no hud loaded";
        EXPECT_EQ(digestValue(state, *hud + ".field[1]", "value"), shown);
    }
}

}  // namespace
}  // namespace yeb::test
