/*
 * Works out which part of a map fills the screen, in pixels at 32 to a grid cell. recalcView
 * derives the scroll limits and the clamp rectangle from the screen and the map's grid, then calls
 * updateCameraTarget, which finds the followed point, moves it along a running pan and turns it
 * into one offset per axis. The limits stay in View between calls, so updateCameraTarget alone
 * relies on an earlier recalcView for the same screen size and map.
 */
#include "app/shell/view_camera.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace yeb {
namespace {

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
std::int32_t roundEven(float value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// The map the camera shows: the one it was told to follow, else the local player's.
std::int32_t shownMap(const GameState& state) {
    if (state.cameraFollowMap >= 0) return state.cameraFollowMap;
    // A negative localPlayer becomes a huge unsigned number, so the size test below turns away
    // both ends.
    const auto player = static_cast<std::size_t>(state.localPlayer);
    return player < state.players.size() ? state.players[player].mapIndex : NoRecord;
}

bool validMap(const GameState& state, std::int32_t map) {
    return map >= 0 && map <= state.maps.upper();
}

struct Point {
    float x = 0.0f;
    float y = 0.0f;
};

// A vehicle's own position; a character's lifted by 16, or its vehicle's. False when there is nothing there.
bool vehiclePoint(const Map& map, std::int32_t index, Point& point) {
    if (index < 0 || static_cast<std::size_t>(index) >= map.vehicles.size()) return false;
    point = {static_cast<float>(roundEven(map.vehicles[index].x)),
             static_cast<float>(roundEven(map.vehicles[index].y))};
    return true;
}

bool characterPoint(const Map& map, std::int32_t index, Point& point) {
    if (index < 0 || static_cast<std::size_t>(index) >= map.characters.size()) return false;
    const Character& character = map.characters[index];
    // A rider's own position is not read: the vehicle's point is taken without the lift of 16.
    if (character.vehicleIndex >= 0) return vehiclePoint(map, character.vehicleIndex, point);
    point = {static_cast<float>(roundEven(character.x)), static_cast<float>(roundEven(character.y - 16.0f))};
    return true;
}

// With no one to follow on the map shown, the camera looks at the middle of the map.
Point mapCentre(const Map& map) {
    // gridWidth is the last cell's index: 19 means 20 cells or 640 pixels, and (19 + 1) * 16 gives
    // the middle, 320.
    return {static_cast<float>((map.gridWidth + 1) * 16), static_cast<float>((map.gridHeight + 1) * 16)};
}

// An explicit follow index wins over the local player. On false the caller leaves the camera
// offsets as they were.
bool followedPoint(const GameState& state, std::int32_t m, Point& point) {
    const Map& map = state.maps[m];
    if (state.cameraFollowIndex >= 0) {
        if (state.cameraFollowKind == FollowCharacter) return characterPoint(map, state.cameraFollowIndex, point);
        if (state.cameraFollowKind == FollowVehicle) return vehiclePoint(map, state.cameraFollowIndex, point);
        point = {};
        return true;
    }
    const Player& player = state.players[static_cast<std::size_t>(state.localPlayer)];
    const auto member = static_cast<std::size_t>(player.controlledMember);
    // The party member's character is an index into the player's own map and would name something
    // else on another.
    if (m == player.mapIndex && player.controlledMember >= 0 && member < player.party.size()) {
        return characterPoint(map, player.party[member].character, point);
    }
    point = mapCentre(map);
    return true;
}

// Gives one axis of the camera offset. With a screen of 640 and a gridWidth of 39, limit is 639
// and the clamp range 320 to 959: a target of 500 gives 180, 100 gives 0 and 1200 gives 639.
std::int32_t offsetAlong(float target, bool freeCamera, std::int32_t limit, std::int32_t clampLow,
                         std::int32_t clampHigh, std::int32_t screen) {
    if (freeCamera) return roundEven(target - static_cast<float>(screen) / 2.0f);
    // There is no room to scroll, so the map is centred: a limit of -160 gives -80.
    if (limit <= 0) return roundEven(static_cast<float>(limit) / 2.0f);
    if (target <= static_cast<float>(clampLow)) return 0;
    if (target >= static_cast<float>(clampHigh)) return limit;
    return roundEven(target - static_cast<float>(screen) / 2.0f);
}

}  // namespace

void updateCameraTarget(GameState& state, View& view) {
    const std::int32_t m = shownMap(state);
    if (!validMap(state, m) || state.players.empty()) return;
    Point target;
    if (!followedPoint(state, m, target)) return;

    if (state.cameraPanActive != 0) {
        // A saved game may hold an elapsed time outside the pan's: it counts as the nearer end.
        const bool timed = state.cameraPanDuration > 0;
        // At 250 of 1000 ms t is 0.25, so a pan from 100 to 300 stands at 150. Without a duration
        // the division is skipped.
        const float t =
            timed ? std::clamp(static_cast<float>(state.cameraPanElapsed) / static_cast<float>(state.cameraPanDuration),
                               0.0f, 1.0f)
                  : 0.0f;
        const auto along = [t](std::int32_t start, float end) {
            return static_cast<float>(roundEven((1.0f - t) * static_cast<float>(start) + t * end));
        };
        if (state.cameraPanTargetX == PanToFollowed && state.cameraPanTargetY == PanToFollowed) {
            if (timed) target = {along(state.cameraPanStartX, target.x), along(state.cameraPanStartY, target.y)};
            // The pan ends only on equality, which advanceClocks brings about by capping the
            // elapsed time at the duration. After that the camera simply follows.
            if (state.cameraPanElapsed == state.cameraPanDuration) state.cameraPanActive = 0;
        } else if (timed) {
            // A pan to a fixed point is not ended here: with t at 1 the camera stays on that
            // point.
            target = {along(state.cameraPanStartX, static_cast<float>(state.cameraPanTargetX)),
                      along(state.cameraPanStartY, static_cast<float>(state.cameraPanTargetY))};
        } else {
            target = {static_cast<float>(state.cameraPanTargetX), static_cast<float>(state.cameraPanTargetY)};
        }
    }
    const bool freeCamera = state.freeCamera != 0;
    view.cameraOffsetX = offsetAlong(target.x, freeCamera, view.cameraLimitX, view.cameraClampRect.left,
                                     view.cameraClampRect.right, view.screenWidth);
    view.cameraOffsetY = offsetAlong(target.y, freeCamera, view.cameraLimitY, view.cameraClampRect.top,
                                     view.cameraClampRect.bottom, view.screenHeight);
}

void recalcView(GameState& state, View& view, ShellServices& services, bool fillWindowContents, bool playMapMusic) {
    view.viewTilesX = static_cast<float>(view.screenWidth) / 32.0f;
    view.viewTilesY = static_cast<float>(view.screenHeight) / 32.0f;
    const auto cellsOf = [](float tiles) {
        const float whole = std::trunc(tiles);
        return static_cast<std::int32_t>(whole) + (tiles != whole ? 1 : 0);
    };
    view.viewCellsX = cellsOf(view.viewTilesX);
    view.viewCellsY = cellsOf(view.viewTilesY);
    view.viewLastCellX = static_cast<std::int32_t>(std::trunc(view.viewTilesX)) - 1;

    std::exception_ptr musicError;
    const std::int32_t m = shownMap(state);
    if (!state.players.empty() && validMap(state, m)) {
        const Map& map = state.maps[m];
        const float width = static_cast<float>(map.gridWidth);
        const float height = static_cast<float>(map.gridHeight);
        // The 31 reaches the last pixel of the last cell: gridWidth 49 with 25 tiles in view gives
        // 24 * 32 + 31 = 799.
        view.cameraLimitX = roundEven((width - view.viewTilesX) * 32.0f + 31.0f);
        view.cameraLimitY = roundEven((height - view.viewTilesY) * 32.0f + 31.0f);
        // Half a screen in from each end. For that map and 800 pixels the right edge is 1199, and
        // 1199 - 400 is again 799, so the camera does not jump where clamping begins.
        view.cameraClampRect =
            makeRect(roundEven(view.viewTilesX * 32.0f / 2.0f), roundEven(view.viewTilesY * 32.0f / 2.0f),
                     roundEven(width * 32.0f - view.viewTilesX * 32.0f / 2.0f + 31.0f),
                     roundEven(height * 32.0f - view.viewTilesY * 32.0f / 2.0f + 31.0f));
        updateCameraTarget(state, view);
        if (playMapMusic) {
            // A music that cannot play must not leave the screen and the windows laid out for the old size.
            try {
                services.playMusic(map.musicIndex);
            } catch (...) {
                musicError = std::current_exception();
            }
        }
    }
    view.screenRect = state.freeCamera != 0 ? makeRect(-256, -256, view.screenWidth + 256, view.screenHeight)
                                            : makeRect(0, 0, view.screenWidth, view.screenHeight);
    services.initBuiltinWindows(fillWindowContents);
    if (musicError) std::rethrow_exception(musicError);
}

}  // namespace yeb
