/*
 * Brings a game run back to its start and guards what grows while scripts run. The two checks
 * raise an error before anything has changed, so they belong ahead of the append, while
 * chargeDrawnRecord counts the new record in its list and so belongs after it.
 */
#include "game/game_state.h"

#include <limits>

#include "base/error.h"
#include "base/text.h"
#include "script/run_budget.h"

namespace yeb {

void resetGameState(GameState& state, std::int32_t tickCount) {
    state.players.clear();
    state.maps.clear();
    state.cameraAngle = StartCameraAngle;
    state.cameraDistance = StartCameraDistance;
    state.lastTickCount = tickCount;
    state.messageBoxSpeaker = NoRecord;
    state.messageBoxSpeakerMap = NoRecord;
    state.gameClockMs = 0;
    state.saveCount = 0;
    state.hudWanted = 1;
    state.cameraPanActive = 0;
    state.freeCamera = 0;
    state.cameraPanElapsed = 0;
    state.cameraPanDuration = 0;
    state.cameraFollowKind = FollowPlayer;
    state.cameraFollowMap = NoRecord;
    state.cameraFollowIndex = NoRecord;
    state.currentMusic = NoRecord;  // the music channel itself plays on
    state.fadeKind = -1;
    state.messageLog.lines.clear();
    state.currentScreen = 0;
    state.tickRemainderMs = 0;
    state.frameTicks = 0;
    state.cycle40Ms = 0;
    state.scripts.reset();
    state.listHold = {};
}

std::int32_t nextSaveCount(const GameState& state) {
    // Testing before adding avoids signed overflow: 7 gives 8, but 2147483647 stays as it is.
    return state.saveCount == std::numeric_limits<std::int32_t>::max() ? state.saveCount : state.saveCount + 1;
}

namespace {

[[noreturn]] void raiseListInUse() {
    raise(err::ArrayLocked, u"The list is in use and cannot grow now.");
}

}  // namespace

void checkMapTableMayGrow(const GameState& state) {
    // A held list on any map blocks the table, while checkListMayGrow refuses only the same list
    // of the same map.
    if (state.listHold.list != HeldList::None) raiseListInUse();
    // Maps count from 0 beside the party slot at -1, so an upper bound of 999 means 1000 maps and
    // refuses another.
    if (state.maps.upper() + 1 >= MaxMaps) {
        raise(err::OutOfMemory, u"Out of memory: a game may hold at most " + toText(MaxMaps) + u" maps.");
    }
}

void checkListMayGrow(const GameState& state, std::int32_t map, HeldList list) {
    if (state.listHold.list == list && state.listHold.map == map) raiseListInUse();
}

void chargeDrawnRecord(GameState& state, std::int32_t map) {
    const Map& holder = state.maps[map];
    const auto standing = static_cast<std::int64_t>(holder.mapItems.size() + holder.projectiles.size());
    // Past the threshold each append pays for the whole list, so the total cost grows with the
    // square of the count.
    state.workDone += standing > StandingDrawnRecords ? standing * DrawnRecordUnits : DrawnRecordUnits;
}

}  // namespace yeb
