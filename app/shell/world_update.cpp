/*
 * Carries one frame through in a fixed order, each step building on what earlier ones left in
 * GameState. Input comes first because the probes read the action button, and the clocks come
 * before the stages so that these find the frame's tick count already set. The helpers here settle
 * whom the local player controls and which maps take part, while the work inside a map is left to
 * WorldStages. Elapsed time is taken from View, so the code here reads no clock itself.
 */
#include "app/shell/world_update.h"

#include <cmath>

#include "app/shell/script_timers.h"
#include "app/shell/view_camera.h"
#include "base/geometry.h"
#include "data/numeric.h"
#include "game/message_log.h"
#include "world/world_numbers.h"

namespace yeb {
namespace {

std::int32_t roundEven(float value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// Each edge is rounded by itself, so a shift ending in a half can change the size: edges 10 and 21
// moved by 0.5 become 10 and 22.
Rect moved(const Rect& rect, float dx, float dy) {
    const auto shift = [](std::int32_t edge, float by) { return roundEven(static_cast<float>(edge) + by); };
    return makeRect(shift(rect.left, dx), shift(rect.top, dy), shift(rect.right, dx), shift(rect.bottom, dy));
}

Player* localPlayer(GameState& state) {
    const auto index = static_cast<std::size_t>(state.localPlayer);
    return index < state.players.size() ? &state.players[index] : nullptr;
}

// The controlled character, when the player has one on a loaded map.
const Character* controlledCharacter(const GameState& state, const Player& player) {
    const auto member = static_cast<std::size_t>(player.controlledMember);
    if (player.controlledMember < 0 || member >= player.party.size()) return nullptr;
    // An index of -1 passes as well, so the maps must have a slot there; computeProbes then sets
    // the near probe but tests no collision.
    if (player.mapIndex < -1 || player.mapIndex > state.maps.upper()) return nullptr;
    const auto& characters = state.maps[player.mapIndex].characters;
    const std::int32_t c = player.party[member].character;
    if (c < 0 || static_cast<std::size_t>(c) >= characters.size()) return nullptr;
    return &characters[static_cast<std::size_t>(c)];
}

bool hasControlledCharacter(const Player& player) {
    const auto member = static_cast<std::size_t>(player.controlledMember);
    return player.controlledMember >= 0 && member < player.party.size() && player.mapIndex >= 0 &&
           player.party[member].character >= 0;
}

void advanceClocks(GameState& state, View& view, ShellServices& services) {
    const std::int32_t elapsed = view.frameElapsedMs;
    state.frameTicks = 0;
    state.tickRemainderMs += elapsed;
    // Exactly 100 ms still waits for the next frame. At 250 ms the quotient 2.5 rounds to 2 ticks
    // and 50 ms are carried over.
    if (state.tickRemainderMs > 100) {
        state.frameTicks = roundEven(static_cast<float>(state.tickRemainderMs) / 100.0f);
        state.tickRemainderMs %= 100;
    }
    if (state.cameraPanActive != 0) {
        state.cameraPanElapsed = addHeld(state.cameraPanElapsed, elapsed);
        // updateCameraTarget ends a pan to the followed point only when both times are equal, so
        // the cap must come before recalcView.
        if (state.cameraPanElapsed > state.cameraPanDuration) state.cameraPanElapsed = state.cameraPanDuration;
        recalcView(state, view, services, false, false);
    }
    if (state.fadeMode != 0) {
        state.fadeElapsed = addHeld(state.fadeElapsed, elapsed);
        // A fade that lands exactly on its duration is kept until a later frame passes it. Mode 2
        // then switches itself off, while other modes stay on, held at their end.
        if (state.fadeElapsed > state.fadeDuration) {
            state.fadeElapsed = state.fadeDuration;
            if (state.fadeMode == 2) state.fadeMode = 0;
        }
    }
}

// Interface maps always run; of the others only the one the camera shows, chosen by the same rule
// as shownMap in view_camera.cpp.
bool simulated(const GameState& state, std::int32_t m) {
    if (state.maps[m].isInterface != 0) return true;
    if (state.cameraFollowMap >= 0) return m == state.cameraFollowMap;
    const auto player = static_cast<std::size_t>(state.localPlayer);
    return player < state.players.size() && m == state.players[player].mapIndex;
}

void simulateMaps(const GameState& state, WorldStages& stages) {
    // Maps loaded while this frame runs are first simulated on the next.
    const std::int32_t upper = state.maps.upper();
    for (std::int32_t m = 0; m <= upper; ++m) {
        // The upper bound is read again because a stage may leave fewer maps than there were when
        // the loop began.
        if (m > state.maps.upper() || !simulated(state, m)) continue;
        stages.lightsAndDoors(m);
        stages.projectiles(m);
        stages.weatherItemsSpawns(m);
        stages.vehicles(m);
        stages.dynamicObjectsAndFields(m);
        stages.characters(m);
        stages.turrets(m);
    }
}

}  // namespace

void computeProbes(GameState& state, const DisplayOptions& display, ShellServices& services) {
    Player* player = localPlayer(state);
    // With neither the button nor the markers on, the probe fields keep their earlier values.
    if (player == nullptr || (player->actionButton == 0 && display.showMarkers == 0)) return;
    const Character* character = controlledCharacter(state, *player);
    if (character == nullptr) return;
    const float angle = directionAngle(character->direction);
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    const Rect probe = moved(character->collisionBox, 24.0f * dx, 24.0f * dy);
    const float z = character->z;
    const std::int32_t map = player->mapIndex;
    player->probeRect = probe;
    player->farProbeValid = 0;
    if (map < 0) return;
    // Something blocks the near probe at the character's height but not 48 higher, so the reach
    // extends over it: 24 + 32, about 56 pixels from the character's box.
    if (services.collisionHits(map, probe, roundEven(z)) && !services.collisionHits(map, probe, roundEven(z + 48.0f))) {
        player->farProbeRect = moved(probe, 32.0f * dx, 32.0f * dy);
        player->farProbeValid = -1;
    }
}

void updateWorld(const WorldUpdate& update) {
    GameState& state = update.state;
    ShellServices& services = update.services;
    update.input.readInput();
    services.updateInterfaceScreens();
    computeProbes(state, update.display, services);
    // Tested after the interface update, so a change made to currentScreen there counts in this
    // same frame.
    if (state.currentScreen != 0) return;

    advanceClocks(state, update.view, services);
    const Player* player = localPlayer(state);
    if (player != nullptr && hasControlledCharacter(*player)) {
        update.stages.playerControl();
        update.stages.actionTargets();
    }
    const std::int32_t elapsed = update.view.frameElapsedMs;
    resumeWaitingScripts(state, elapsed, services);
    // Player control and waiting scripts have already run by now, even on a frame that took no
    // time.
    if (elapsed == 0) return;
    stepInterpolations(state, elapsed, services);
    // After the waits: a line a resumed script posts this frame has already aged by it.
    ageMessageLog(state.messageLog, elapsed);
    advanceCycle40(state, elapsed);
    simulateMaps(state, update.stages);
}

}  // namespace yeb
