#include "world/update/walking.h"

#include <cstdlib>

#include "game/players.h"
#include "world/character_steps.h"
#include "world/collision_queries.h"
#include "world/combat_access.h"
#include "world/pickup.h"

namespace yeb {
namespace {

// Probes look this far above the feet, so that an obstacle lower than this does not stop a step; the step
// then lifts the character by as much onto it.
constexpr float StepUp = 4.0f;
// Things lying on the ground are walked over only within these heights.
constexpr float LowestPickUpZ = -40.0f;
constexpr float HighestPickUpZ = 50.0f;

// Whether the box meets anything at height z, the controlled character left out. The first character met
// goes to touched while it names none yet.
bool blocked(const LocalControl& control, const Rect& box, float z, std::int32_t& touched) {
    const QueryHit found = findRectCollision(control.world, control.map, box, z, {.character = control.character});
    if (touched < 0) touched = found.character;
    return found.hit;
}

// Which steps a walk from (x, y) toward (newX, newY) may take: the diagonal first, then along x alone, then
// along y alone.
struct Steps {
    bool x = false;
    bool y = false;
    bool probedFree = false;  // the first probe found the way free: nothing was touched
    std::int32_t touched = -1;
};

Steps probeSteps(const LocalControl& control, bool wantX, bool wantY, float x, float y, float newX, float newY,
                 float z) {
    Steps steps;
    const float probeZ = z + StepUp;
    if (wantX && wantY) {
        if (!blocked(control, characterBox(newX, newY), probeZ, steps.touched)) {
            steps.x = steps.y = steps.probedFree = true;
        } else if (!blocked(control, characterBox(newX, y), probeZ, steps.touched)) {
            steps.x = true;
        } else {
            steps.y = !blocked(control, characterBox(x, newY), probeZ, steps.touched);
        }
    } else if (wantX) {
        steps.x = !blocked(control, characterBox(newX, y), probeZ, steps.touched);
    } else if (wantY) {
        steps.y = !blocked(control, characterBox(x, newY), probeZ, steps.touched);
    }
    return steps;
}

void touch(const LocalControl& control, std::int32_t touched) {
    const Character* other = entryOrNull(control.world.state.maps[control.map].characters, touched);
    if (other == nullptr || !hasEventScript(other->scripts[TouchedByPartyEvent])) return;
    raiseControlEvent(control, ScriptOwnerKind::character, touched, TouchedByPartyEvent);
}

// Moves one coordinate and counts the whole pixels it crossed, as rounded before and after.
void stepAlong(float& coordinate, float to, GameState& state) {
    const std::int32_t before = roundPixel(coordinate);
    coordinate = to;
    const std::int32_t after = roundPixel(to);
    if (after != before) {
        state.stepsWalked = addWhole(state.stepsWalked, wholeOf(std::llabs(static_cast<long long>(after) - before)));
    }
}

void pickUpWhatLiesUnderfoot(const LocalControl& control) {
    {
        const Character& c = control.controlled();
        if (c.noRect != 0 || !(c.z >= LowestPickUpZ && c.z <= HighestPickUpZ)) return;
    }
    const std::size_t count = control.world.state.maps[control.map].mapItems.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::vector<MapItem>& items = control.world.state.maps[control.map].mapItems;
        if (i >= items.size() || !control.partyStillHere()) return;
        if (items[i].respawnCounter > 0 || !rectsMeet(items[i].rect, control.controlled().collisionBox)) continue;
        pickUpMapItem(control.world, control.map, control.character, static_cast<std::int32_t>(i));
    }
}

}  // namespace

void walkControlledCharacter(const LocalControl& control, PlayerFrame& frame) {
    frame.horizontalStep = 0;
    frame.verticalStep = 0;
    const std::int32_t keys = control.localPlayer().directionBits;
    Character& c = control.controlled();
    const float travel = c.speed * static_cast<float>(control.frameElapsedMs);
    const float x = c.x;
    const float y = c.y;
    float newX = x;
    float newY = y;
    // The facing turns with the keys before any test, so a blocked character still turns.
    const std::int32_t across = keys & (LeftKey | RightKey);
    if (across == LeftKey) {
        newX = x - travel;
        c.direction = FacingWest;
    } else if (across == RightKey) {
        newX = x + travel;
        c.direction = FacingEast;
    }
    const std::int32_t along = keys & (UpKey | DownKey);
    if (along == UpKey) {
        newY = y - travel;
        c.direction = FacingNorth;
    } else if (along == DownKey) {
        newY = y + travel;
        c.direction = FacingSouth;
    }
    if ((keys & JumpKey) != 0 && c.verticalSpeed == 0.0) c.verticalSpeed = c.z >= 0.0f ? JumpSpeed : JumpSpeed / 2;

    const Steps steps = probeSteps(control, across == LeftKey || across == RightKey, along == UpKey || along == DownKey,
                                   x, y, newX, newY, c.z);
    // The touched character's script runs before the step is applied and may change any list.
    if (!steps.probedFree && steps.touched >= 0) {
        touch(control, steps.touched);
        if (!control.partyStillHere()) return;
    }
    GameState& state = control.world.state;
    if (!steps.x && !steps.y) {
        control.controlled().walkFrame = 0;
        return;
    }
    frame.horizontalStep = steps.x ? -1 : 0;
    frame.verticalStep = steps.y ? -1 : 0;
    {
        Character& moved = control.controlled();
        if (steps.x) stepAlong(moved.x, newX, state);
        if (steps.y) stepAlong(moved.y, newY, state);
    }
    updateCharacterFloor(state.maps, control.map, control.character);
    {
        Character& moved = control.controlled();
        if (moved.z < moved.floorHeight) moved.z = moved.floorHeight;
        std::int32_t ignored = 0;
        if (blocked(control, moved.collisionBox, moved.z, ignored)) moved.z += StepUp;
    }
    control.world.services.updateCameraTarget();
    {
        Character& moved = control.controlled();
        moved.walkFrame =
            static_cast<std::int32_t>((static_cast<long long>(moved.walkFrame) + control.frameTicks) % WalkFrames);
    }
    pickUpWhatLiesUnderfoot(control);
    control.localPlayer().moveLatch = -1;
}

}  // namespace yeb
