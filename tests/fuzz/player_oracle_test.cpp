#include "fuzz/player_oracle.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace yeb::test {
namespace {

using Verdict = PlayerOracle::Verdict;

// Plays the oracle against a game that never changes, to its verdict; the keys it held, pass by pass.
std::vector<std::set<ActionNumber>> playToVerdict(PlayerOracle& oracle, const GameState& state,
                                                  const InterfaceWindows& windows) {
    std::vector<std::set<ActionNumber>> held;
    while (oracle.verdict() == Verdict::Pressing) held.push_back(oracle.keys(state, windows));
    return held;
}

// The whole sequence is rounds of Escape, Escape and Return, each held and then let go; a window nothing closes
// keeps the menu shut through it.
TEST(PlayerOracle, EscapesAndAReturnARoundThenAWindowLeftShownIsATrap) {
    GameState state;
    InterfaceWindows windows;
    windows[InterfaceWindowId::partyList].shown = -1;
    PlayerOracle oracle;
    const std::vector<std::set<ActionNumber>> held = playToVerdict(oracle, state, windows);
    EXPECT_EQ(oracle.verdict(), Verdict::Trapped);
    EXPECT_EQ(oracle.presses(), PlayerOracle::Presses);
    const std::set<ActionNumber> escape{ActionNumber::Menu};
    const std::set<ActionNumber> ret{ActionNumber::Action};
    const std::set<ActionNumber> none;
    const std::vector<std::set<ActionNumber>> round{escape, escape, none, none, escape, escape, none,
                                                    none,   ret,    ret,  none, none,   escape};
    ASSERT_GE(held.size(), round.size());
    EXPECT_EQ(std::vector(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(round.size())), round);
    EXPECT_EQ(PlayerOracle::whatIsShown(state, windows), "screen 0, windows shown: 9");
}

// What the verdict is once the presses end, or as soon as the game shows it.
TEST(PlayerOracle, TheMenuTheGamesEndAndWhatAScriptHoldsAreNoFinding) {
    struct Case {
        const char* what;
        std::function<void(GameState&, InterfaceWindows&)> make;
        Verdict verdict;
        std::uint32_t presses;
    };
    const Case cases[] = {
        {"the menu shows",
         [](GameState& state, InterfaceWindows& windows) {
             state.currentScreen = windowNumber(InterfaceWindowId::mainMenu);
             windows[InterfaceWindowId::mainMenu].shown = -1;
         },
         Verdict::MenuShown, 0},
        {"the menu's screen with its window gone",
         [](GameState& state, InterfaceWindows&) { state.currentScreen = windowNumber(InterfaceWindowId::mainMenu); },
         Verdict::Trapped, PlayerOracle::Presses},
        {"a quit asked", [](GameState& state, InterfaceWindows&) { state.quitRequested = -1; }, Verdict::GameEnded, 0},
        {"a restart asked", [](GameState& state, InterfaceWindows&) { state.restartRequested = -1; },
         Verdict::GameEnded, 0},
        {"a message box left shown, as no script waits",
         [](GameState&, InterfaceWindows& windows) { windows[InterfaceWindowId::messageBox].shown = -1; },
         Verdict::HeldByScript, 0},
        {"a message box shown, as a script waits on time",
         [](GameState& state, InterfaceWindows& windows) {
             windows[InterfaceWindowId::messageBox].shown = -1;
             state.scripts.waitRecords.emplace_back().waitMs = 100;
         },
         Verdict::HeldByScript, PlayerOracle::Presses},
        {"a script waiting on Action",
         [](GameState& state, InterfaceWindows&) {
             state.scripts.waitRecords.emplace_back().inputBits = WaitInputAction;
         },
         Verdict::HeldByScript, PlayerOracle::Presses},
        {"a script waiting on the screens to close",
         [](GameState& state, InterfaceWindows& windows) {
             state.currentScreen = windowNumber(InterfaceWindowId::shopMenu);
             windows[InterfaceWindowId::shopMenu].shown = -1;
             state.scripts.waitRecords.emplace_back().conditionBits = WaitNoScreenOpen;
         },
         Verdict::HeldByScript, PlayerOracle::Presses},
        {"a stat change shown, a script waiting on time only",
         [](GameState& state, InterfaceWindows& windows) {
             state.currentScreen = windowNumber(InterfaceWindowId::statChange);
             windows[InterfaceWindowId::statChange].shown = -1;
             state.scripts.waitRecords.emplace_back().waitMs = 100;
         },
         Verdict::Trapped, PlayerOracle::Presses},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        GameState state;
        InterfaceWindows windows;
        each.make(state, windows);
        PlayerOracle oracle;
        playToVerdict(oracle, state, windows);
        EXPECT_EQ(oracle.verdict(), each.verdict);
        EXPECT_EQ(oracle.presses(), each.presses);
    }
}

// Each step the presses get somewhere begins the sequence again, for what comes next: a script that goes on
// raising experience brings a level-up each time the player gets past one (the world moves between them), and
// scripts that each wait for the screens to close open theirs one after another. Steps that keep coming are the
// scripts'; a screen that the whole sequence after the last step does not get past is a trap.
TEST(PlayerOracle, EachStepBeginsTheSequenceAgainAndStepsThatKeepComingAreTheScripts) {
    const std::uint32_t roundsApart = 2;  // a step every two rounds, while they come
    const struct {
        const char* what;
        bool byWaits;  // the step is a waiting script going on, else a gain
        std::uint32_t steps;
        Verdict verdict;
        std::uint32_t presses;
    } cases[] = {
        {"no step while the presses went on", false, 0, Verdict::Trapped, PlayerOracle::Presses},
        {"three gains, then a level-up that stays", false, 3, Verdict::Trapped,
         3 * roundsApart * PlayerOracle::RoundPresses + PlayerOracle::Presses},
        {"five waiting scripts go on, then a screen stays", true, 5, Verdict::Trapped,
         5 * roundsApart * PlayerOracle::RoundPresses + PlayerOracle::Presses},
        {"gains that keep coming", false, 1000, Verdict::HeldByScript,
         (PlayerOracle::Rounds + 1) * roundsApart * PlayerOracle::RoundPresses},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameState state;
        state.players.emplace_back().party.emplace_back().level = 1;
        // Scripts that wait for the screens to close; one that waits on time goes on by itself, and is no step.
        for (std::uint32_t i = 0; c.byWaits && i < c.steps; ++i) {
            state.scripts.waitRecords.emplace_back().conditionBits = WaitNoScreenOpen;
        }
        if (c.byWaits) state.scripts.waitRecords.emplace_back().waitMs = 10;
        state.currentScreen = windowNumber(InterfaceWindowId::statChange);
        InterfaceWindows windows;
        windows[InterfaceWindowId::statChange].shown = -1;
        PlayerOracle oracle;
        const std::uint32_t apart = roundsApart * PlayerOracle::RoundPresses * 2 * PlayerOracle::HoldPasses;
        for (std::uint32_t pass = 0; oracle.verdict() == Verdict::Pressing; ++pass) {
            if (pass > 0 && pass % apart == 0 && pass / apart <= c.steps) {
                if (c.byWaits) {
                    state.scripts.waitRecords.erase(state.scripts.waitRecords.begin());
                } else {
                    ++state.players[0].party[0].level;
                }
            }
            oracle.keys(state, windows);
        }
        EXPECT_EQ(oracle.verdict(), c.verdict);
        EXPECT_EQ(oracle.presses(), c.presses);
    }
}

}  // namespace
}  // namespace yeb::test
