#pragma once
// The player's oracle: after every step the game must still be the player's. A short fixed sequence of the
// player's own keys, rounds of Escape (the menu), Escape again and Return (Action), each pressed and let go, must
// bring up the in-game menu, from which a save is made; or the game has ended as it means to (a quit or a restart
// asked). Two Escapes take the player back from any screen of the menu's to the menu itself before a Return could
// choose its way in again; the Returns answer a box, close a popup and page through the level-up's text. The
// sequence stops as soon as the menu shows, so a step that leaves the game free costs a press.
//
// What no key of the player is meant to get past is the script's, not the program's: a message box stays until
// a script puts it away, and a script that waits on a key or on the screens (a box, a shop opened again and
// again) holds the player for as long as its author wrote. So does a script that goes on raising experience (an
// interpolation, a loop that waits): the world moves only while no screen is open, so each level-up the player
// gets past lets the next gain come, whose level-up is shown anew; and scripts that each wait for the screens to
// close open their screens one after another as the player closes them. So each step the presses get somewhere
// (the party's levels moved, a waiting script went on) begins the sequence again, and steps that keep coming past
// a sequence's rounds are the script's. Anything else that keeps the menu shut through the sequence (a window left
// shown that nothing closes, a screen that asks more presses than the sequence has, one level-up that does) is a
// finding.
#include <cstdint>
#include <set>
#include <string>

#include "base/action_number.h"
#include "game/game_state.h"
#include "game/interface_windows.h"

namespace yeb {

class PlayerOracle {
  public:
    // The rounds the sequence holds, the presses of a round, and how long each press is held and then let go, in
    // passes: a press reaches the screens in the pass it is held, and a screen it closes lets the next press
    // open the menu in its own pass.
    static constexpr std::uint32_t Rounds = 8;
    static constexpr std::uint32_t RoundPresses = 3;
    static constexpr std::uint32_t Presses = Rounds * RoundPresses;
    static constexpr std::uint32_t HoldPasses = 2;

    enum class Verdict { Pressing, MenuShown, GameEnded, HeldByScript, Trapped };

    // The keys held in this pass; the verdict is given once the menu shows, the game ends or the sequence is
    // over, and no key is held from then on.
    std::set<ActionNumber> keys(const GameState& state, const InterfaceWindows& windows) {
        if (verdict_ != Verdict::Pressing) return {};
        // The player's presses got somewhere: the party's levels moved (the world moves only while no screen is
        // open, so the player got past the screens and a gain came), or a script that waited on a key or on the
        // screens goes on (one that waits on time goes on by itself, and would tell nothing). What comes
        // next (a level-up, the screen the next waiting script opens) gets the whole sequence of its own.
        const std::int64_t levels = partyLevels(state);
        const std::size_t waiting = waitsOnThePlayer(state);
        if (clock_ > 0 && (levels != levels_ || waiting < waiting_)) {
            if (++steps_ > Rounds) return decide(Verdict::HeldByScript);
            start_ = clock_;
        }
        levels_ = levels;
        waiting_ = waiting;
        if (state.currentScreen == windowNumber(InterfaceWindowId::mainMenu) &&
            windows[InterfaceWindowId::mainMenu].shown != 0) {
            return decide(Verdict::MenuShown);
        }
        if (state.quitRequested != 0 || state.restartRequested != 0) return decide(Verdict::GameEnded);
        // A box that no script waits on stays whatever the player presses.
        if (windows[InterfaceWindowId::messageBox].shown != 0 && state.scripts.waitRecords.empty()) {
            return decide(Verdict::HeldByScript);
        }
        const std::uint32_t press = (clock_ - start_) / (2 * HoldPasses);
        if (press == Presses) return decide(heldByScript(state, windows) ? Verdict::HeldByScript : Verdict::Trapped);
        const std::uint32_t phase = (clock_++ - start_) % (2 * HoldPasses);
        if (phase >= HoldPasses) return {};
        return {press % RoundPresses == RoundPresses - 1 ? ActionNumber::Action : ActionNumber::Menu};
    }

    Verdict verdict() const { return verdict_; }
    // The presses made, for a person to play them again.
    std::uint32_t presses() const { return (clock_ + 2 * HoldPasses - 1) / (2 * HoldPasses); }

    // What kept the menu shut, for the printout of a finding.
    static std::string whatIsShown(const GameState& state, const InterfaceWindows& windows) {
        std::string shown;
        for (std::int32_t n = 0; n < InterfaceWindowCount; ++n) {
            if (windows.windows[static_cast<std::size_t>(n)].shown != 0) shown += " " + std::to_string(n);
        }
        return "screen " + std::to_string(state.currentScreen) + ", windows shown:" + (shown.empty() ? " none" : shown);
    }

  private:
    std::set<ActionNumber> decide(Verdict verdict) {
        verdict_ = verdict;
        return {};
    }

    // A message box shown, or a script that waits on a key or on the screens to close.
    static bool heldByScript(const GameState& state, const InterfaceWindows& windows) {
        if (windows[InterfaceWindowId::messageBox].shown != 0) return true;
        for (const WaitRecord& wait : state.scripts.waitRecords) {
            if (wait.inputBits != 0 || (wait.conditionBits & WaitNoScreenOpen) != 0) return true;
        }
        return false;
    }

    static std::size_t waitsOnThePlayer(const GameState& state) {
        std::size_t waits = 0;
        for (const WaitRecord& wait : state.scripts.waitRecords) {
            if (wait.inputBits != 0 || (wait.conditionBits & WaitNoScreenOpen) != 0) ++waits;
        }
        return waits;
    }

    static std::int64_t partyLevels(const GameState& state) {
        std::int64_t levels = 0;
        for (const Player& player : state.players) {
            for (const PartyMember& member : player.party) levels += member.level;
        }
        return levels;
    }

    Verdict verdict_ = Verdict::Pressing;
    std::uint32_t clock_ = 0;
    std::uint32_t start_ = 0;  // the clock as the sequence began, or began again with a step
    std::int64_t levels_ = 0;  // the party's levels, all added, as last seen
    std::size_t waiting_ = 0;  // the scripts that waited on the player, as last seen
    std::uint32_t steps_ = 0;  // the times the presses got somewhere
};

}  // namespace yeb
