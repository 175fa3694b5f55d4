#pragma once
// Shared by the combat and item tests: a one-map world whose services record sounds, error lines,
// messages and laid-out text, give scripted RETURN values and hand out scripted random numbers, counting
// how many were taken.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "world_testing.h"

namespace yeb::test {

// The milliseconds of one update step.
inline constexpr std::int32_t Frame = 16;

// One script run as its owner kind, owner index and event.
struct ScriptTriple {
    ScriptOwnerKind kind;
    std::int32_t index;
    std::int32_t event;
    friend bool operator==(const ScriptTriple&, const ScriptTriple&) = default;
};

struct CombatFixture : WorldFixture {
    std::vector<float>& draws = recorder.draws;  // handed out in order; 0 once they run out
    std::size_t& drawsTaken = recorder.drawsTaken;
    std::vector<std::int32_t>& sounds = recorder.sounds;
    std::vector<std::u16string>& errors = recorder.errors;
    std::vector<std::u16string>& messages = recorder.messages;
    std::vector<std::int32_t>& wrapWidths = recorder.wrapWidths;  // of every layoutText call
    std::function<Variant(const ScriptRun&)>& scriptResult = recorder.scriptResult;
    std::int32_t& lastCellX = view.viewLastCellX;
    std::int32_t map = 0;

    CombatFixture();

    // Statistic definitions named HP, MP and Strength.
    void addStatistics();
    // The item, with a modifier (0 unless given) for every statistic.
    std::int32_t addItem(const ItemType& item);
    // A character at (x, y) with every statistic at maximum hp (statistics added first), one equipment slot
    // and no team.
    std::int32_t addFighter(float x, float y, std::int32_t hp = 100);
    Vehicle& vehicle(std::int32_t v) { return state.maps[map].vehicles[static_cast<std::size_t>(v)]; }
    StatValue& stat(std::int32_t c, std::int32_t i) { return character(map, c).stats[static_cast<std::size_t>(i)]; }
    // The scripts run so far as (owner kind, owner index, event) triples.
    std::vector<ScriptTriple> scriptTriples() const;
};

ItemType weaponItem(std::int32_t weaponKind, std::int32_t shots = 1);
ItemType usableItem(std::vector<std::int32_t> modifiers, std::int32_t useFlags);
ItemType namedItem(std::u16string name);

}  // namespace yeb::test
