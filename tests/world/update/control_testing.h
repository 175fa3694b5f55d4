#pragma once
// Shared by the tests of the local player's control: one map with the local player's party of one, whose
// hero stands free to act in the middle of it, walking 0.2 pixels per ms and facing south.
#include <cstdint>
#include <vector>

#include "world/combat_testing.h"
#include "world/update/player_control.h"

namespace yeb::test {

struct ControlFixture : CombatFixture {
    std::int32_t hero = -1;
    std::int32_t player = -1;

    ControlFixture() {
        addStatistics();
        hero = addFighter(320.0f, 320.0f);
        me().canMove = 1;
        me().speed = 0.2f;
        me().direction = 6;
        player = addParty(map, {hero});
        state.localPlayer = player;
        recorder.voice = true;
    }
    Character& me() { return character(map, hero); }
    Player& local() { return state.players[static_cast<std::size_t>(player)]; }
    PlayerFrame run(std::int32_t elapsedMs = 100, std::int32_t ticks = 1) {
        return controlLocalPlayer(world, elapsedMs, ticks);
    }
    // A script with one compiled line: its owner takes part in the event.
    static void giveScript(Script& script) { script.lines.resize(1); }
    // The item types of the player's inventory, in order.
    std::vector<std::int32_t> inventoryTypes() {
        std::vector<std::int32_t> types;
        for (const InventoryEntry& e : local().inventory) types.push_back(e.itemType);
        return types;
    }
};

}  // namespace yeb::test
