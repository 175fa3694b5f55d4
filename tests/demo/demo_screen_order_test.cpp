// A screen asked for while another is open comes after it, whoever asks: a script of any owner, an item used from
// the menu, the world's level-up. Played by the program on copies of the demo, each case ends with no window shown
// and the menu a press of Escape away.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/platforms/headless_platform.h"
#include "base/text.h"
#include "demo_digest.h"
#include "demo_testing.h"
#include "story_keys.h"

namespace yeb::test {
namespace {

const std::string MenuScreen = "8";
const std::string PartyScreen = "9";

// What the player sees at the head of a pass: the screen with the focus and how many windows are shown.
struct Seen {
    std::string screen;
    std::string shown;
};

Seen seenIn(const std::string& state) {
    return {digestValue(state, "interface", "currentScreen").value_or("?"),
            digestValue(state, "interface", "shownWindows").value_or("?")};
}

// The interface's lines of the state: the screen, and each window shown with its text.
std::string interfaceOf(const std::string& state) {
    std::string lines;
    std::istringstream in(state);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("interface ") || line.starts_with("window[")) lines += line + '\n';
    }
    return lines;
}

void expectScreen(const std::string& state, const std::string& screen) {
    EXPECT_EQ(seenIn(state).screen, screen) << interfaceOf(state);
}

// Nothing shown and no screen open: the game runs, and Escape opens the menu.
void expectTheGameFree(const std::string& state) {
    EXPECT_EQ(seenIn(state).screen, "0") << interfaceOf(state);
    EXPECT_EQ(seenIn(state).shown, "0") << interfaceOf(state);
}

// The menu open over the party list and the purse, and nothing else shown.
void expectTheMenuOpen(const std::string& state) {
    EXPECT_EQ(seenIn(state).screen, MenuScreen) << interfaceOf(state);
    EXPECT_EQ(seenIn(state).shown, "3") << interfaceOf(state);
}

// A screen a script or the world opens, the number of the screen, and the keys that leave it.
struct Opener {
    const char* name;
    const char* line;
    const char* screen;
    const char* leaveKey;
    int presses;
};

const std::string ShopTexts = R"("Wares?", "More?", "Buy", "Sell", "Leave", "Look.", "How many? ", "Fine.", )"
                              R"("Sell what?", "How many? ", "Done.")";
const std::string ShopLine = "Shop.Show(" + ShopTexts + R"(, "False", "Stone"))";
const std::string Shop2Line = "Shop.Show2(" + ShopTexts + R"(, 1, 0.5, "False", "Stone"))";

// Ayla's level 2 tells six lines in four rows: the first Return moves them on, the second closes the message.
const std::array<Opener, 6> Openers{{
    {"the inn", R"(Inn.Show("Rest here?", 5, "Stay the night", "Not now", "You wake rested.", "Too poor."))", "37",
     "Escape", 1},
    {"the shop", ShopLine.c_str(), "25", "Escape", 1},
    {"the shop's second form", Shop2Line.c_str(), "25", "Escape", 1},
    {"the save screen", "Main.Save", "16", "Escape", 1},
    {"the load screen", "Main.Load", "20", "Escape", 1},
    {"a level-up", "SET Main.Member(0).Experience = 40", "7", "Return", 2},
}};
const Opener& Inn = Openers[0];
const Opener& SaveScreen = Openers[3];
const Opener& LevelUp = Openers[5];

// A copy of the demo whose new game has given the elder's welcome already.
struct WelcomedSources {
    DemoSourcesCopy copy;

    WelcomedSources() {
        EXPECT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\").", "SET TalkedToElder = 1\nChar(\"P0\")."));
    }
};

// An IF chain that runs the line of lines whose index the member Case.Number gives.
std::string byCase(const std::vector<std::string>& lines) {
    std::string chain;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        chain += (i == 0 ? "IF Case.Number = " : "ELSEIF Case.Number = ") + std::to_string(i) + '\n' + lines[i] + '\n';
    }
    return chain + "ENDIF";
}

// A table's cases played one after another in one game, so that one start of the program serves them all, at the
// smallest screen and the fastest text pace (the level-up's message is whole after a few frames). Each case begins
// from the game as it stood at the first pass, loaded again (no popup); the scripts ask the member Case.Number
// which case plays (-1 before the first), and begin, when given, starts it at its first pass. The game is seen at
// the end of each of a case's steps.
class CasesInOneGame {
  public:
    using Begin = std::function<void(GameSession&, std::size_t)>;

    void add(const std::vector<StoryKeys>& steps) {
        starts_.push_back(story_.ends.empty() ? 1 : story_.ends.back());
        for (const StoryKeys& step : steps) {
            story_.add(step);
            seen_.push_back(story_.ends.back());
        }
        story_.add(partyKeys().wait(1));  // the next case begins a pass after the last is seen
    }

    // What was seen of each case, by case and step.
    std::vector<std::vector<std::string>> play(DemoGame& game, const Begin& begin = {}) {
        const std::filesystem::path start = game.folder / "start.YSV";
        std::int32_t number = -1;
        GameSession* session = nullptr;
        ConsoleMessageBoxes console;
        std::istringstream input(story_.script);
        CallingPlatform platform(
            console, {.input = readInputScript(input), .frames = story_.ends.back(), .snapshotPasses = seen_},
            [&](std::uint32_t pass, PlayedGame& played) {
                if (pass == 1) played.save(start);
                for (std::size_t c = 0; c < starts_.size(); ++c) {
                    if (starts_[c] != pass) continue;
                    ASSERT_EQ(session->load(start).number, 0);
                    number = static_cast<std::int32_t>(c);
                    if (begin) begin(*session, c);
                }
            });
        game.playOn(
            platform,
            [&](GameSession& running) {
                session = &running;
                running.members().addNamespace(
                    u"Case", [&number](MemberCall& call) { call.pending = Variant::fromLong(number); });
            },
            [](GameRunSettings& settings) { settings.textInterval = 1; });
        const std::vector<SessionSnapshot>& snapshots = platform.headless().snapshots();
        EXPECT_EQ(snapshots.size(), seen_.size()) << platform.headless().digest();
        std::vector<std::vector<std::string>> byCase(starts_.size());
        std::size_t next = 0;
        for (std::size_t c = 0; c < starts_.size(); ++c) {
            const std::int64_t end = c + 1 < starts_.size() ? starts_[c + 1] : story_.ends.back() + 1;
            for (; next < snapshots.size() && seen_[next] < end; ++next) byCase[c].push_back(snapshots[next].state);
        }
        return byCase;
    }

  private:
    Story story_;
    std::vector<std::int64_t> starts_;
    std::vector<std::int64_t> seen_;
};

// The first opener runs as the party arrives in the village, the second at the end of the new game's script: two
// scripts in the same frame. Each case's new game waits in the woods; the session runs a new game's script that
// takes the party to the village and ends in the second opener.
TEST(DemoScreenOrder, OfTwoScreensOpenedInOneFrameTheSecondComesAfterTheFirst) {
    WelcomedSources sources;
    ASSERT_TRUE(
        sources.copy.replace("scripts/new_game.txt", NewGamePlacement, R"(Position("woods", 640, 992, 0, "north"))"));
    struct Pair {
        const Opener& first;
        const Opener& second;
    };
    std::vector<Pair> pairs;
    std::vector<std::string> firstLines;
    CasesInOneGame cases;
    for (const Opener& first : Openers) {
        for (const Opener& second : Openers) {
            if (&first == &second) continue;
            pairs.push_back({first, second});
            firstLines.emplace_back(first.line);
            // The first screen shows, then the second; the game is free, then the menu open.
            cases.add({partyKeys().wait(8), partyKeys().press(first.leaveKey, first.presses).wait(6),
                       partyKeys().press(second.leaveKey, second.presses).wait(6),
                       partyKeys().press("Escape").wait(4)});
        }
    }
    ASSERT_TRUE(
        sources.copy.replace("scripts/village_arrival.txt", "LOCAL answer", "LOCAL answer\n" + byCase(firstLines)));
    DemoGame game;
    game.pack(sources.copy.path);
    const auto seen = cases.play(game, [&pairs](GameSession& session, std::size_t c) {
        ASSERT_TRUE(session.runScript(u"Char(\"P0\").Position(\"village\", 640, 992, 0, \"north\")\r\n" +
                                      fromUtf8(pairs[c].second.line)));
    });
    ASSERT_EQ(seen.size(), pairs.size());
    for (std::size_t c = 0; c < pairs.size(); ++c) {
        SCOPED_TRACE(std::string(pairs[c].first.name) + " then " + pairs[c].second.name);
        ASSERT_EQ(seen[c].size(), 4u);
        expectScreen(seen[c][0], pairs[c].first.screen);
        expectScreen(seen[c][1], pairs[c].second.screen);
        expectTheGameFree(seen[c][2]);
        expectTheMenuOpen(seen[c][3]);
    }
}

// A save crystal, an inn or a level-up in the draught's script, the draught given to Ayla from the menu: the screen
// comes once the menu is left, and after it the menu opens again and saves.
TEST(DemoScreenOrder, AScreenAnItemOpensFromTheMenuComesOnceTheMenuIsLeft) {
    struct Case {
        const Opener& opener;
        StoryKeys leave;
        int saves;  // made in the case
    };
    // The save screen is left by a save: the first slot, the name it offers, the outcome.
    const Case table[] = {
        {SaveScreen, partyKeys().press("Return").wait(10).press("Return").wait(10).press("Return").wait(6), 2},
        {Inn, partyKeys().press(Inn.leaveKey).wait(6), 1},
        {LevelUp, partyKeys().press(LevelUp.leaveKey, LevelUp.presses).wait(6), 1},
    };
    std::vector<std::string> lines;
    CasesInOneGame cases;
    for (const Case& c : table) {
        lines.emplace_back(c.opener.line);
        // The menu, Items, the draught, Ayla: the draught is used, and the menu stays.
        cases.add({partyKeys()
                       .press("Escape")
                       .wait(10)
                       .press("Return")
                       .wait(10)
                       .press("Return")
                       .wait(10)
                       .press("Return")
                       .wait(10),
                   // Out of the party list, the items and the menu: the screen opens.
                   partyKeys().press("Escape", 3).wait(6), c.leave, partyKeys().press("Escape").wait(6),
                   partyKeys().saveInFirstSlot()});
    }
    WelcomedSources sources;
    ASSERT_TRUE(sources.copy.replace("scripts/draught_used.txt", "Sound.Play", byCase(lines) + "\nSound.Play"));
    DemoGame game;
    game.pack(sources.copy.path);
    const auto seen = cases.play(game);
    ASSERT_EQ(seen.size(), std::size(table));
    for (std::size_t c = 0; c < std::size(table); ++c) {
        SCOPED_TRACE(table[c].opener.name);
        ASSERT_EQ(seen[c].size(), 5u);
        expectScreen(seen[c][0], PartyScreen);
        EXPECT_EQ(digestValue(seen[c][0], "player[0]", "inventory"), "1x1/0;4x12/0;") << "a draught was given";
        expectScreen(seen[c][1], table[c].opener.screen);
        expectTheGameFree(seen[c][2]);
        expectTheMenuOpen(seen[c][3]);
        const auto saves = [&](std::size_t step) {
            return std::stoi(digestValue(seen[c][step], "game", "saveCount").value());
        };
        EXPECT_EQ(saves(4) - saves(0), table[c].saves);
    }
}

// A game saved while a script waits to open its screen keeps the wait: loaded, the screen opens once the load's
// outcome is closed. The arrival opens the save screen; the new game's inn waits behind it.
TEST(DemoScreenOrder, AGameSavedWhileAScreenWaitsOpensItOnceLoaded) {
    WelcomedSources sources;
    ASSERT_TRUE(sources.copy.replace("scripts/new_game.txt", "Sound.Play(\"Chime\")",
                                     "Sound.Play(\"Chime\")\n" + std::string(Inn.line)));
    ASSERT_TRUE(sources.copy.replace("scripts/village_arrival.txt", "LOCAL answer", "LOCAL answer\nMain.Save"));
    DemoGame game;
    game.pack(sources.copy.path);
    // The first slot, the name it offers, the outcome.
    Story saving;
    saving.add(partyKeys().wait(10).press("Return").wait(10).press("Return").wait(10).press("Return").wait(6));
    const DemoRun saved = game.play(saving.script, saving.ends);
    ASSERT_EQ(saved.snapshots.size(), 1u) << saved.lastDigest;
    EXPECT_EQ(digestValue(saved.snapshots[0].state, "game", "saveCount"), "1");
    expectScreen(saved.snapshots[0].state, Inn.screen);

    Story loaded;
    loaded.add(partyKeys().wait(10).press("Return").wait(6));
    loaded.add(partyKeys().press(Inn.leaveKey).wait(6));
    loaded.add(partyKeys().press("Escape").wait(4));
    const DemoRun run = game.play(loaded.script, loaded.ends, game.folder / "SAVE0.YSV");
    ASSERT_EQ(run.snapshots.size(), 3u) << run.lastDigest;
    expectScreen(run.snapshots[0].state, Inn.screen);
    expectTheGameFree(run.snapshots[1].state);
    expectTheMenuOpen(run.snapshots[2].state);
}

}  // namespace
}  // namespace yeb::test
