#include "world/update/walking.h"

#include <algorithm>
#include <cstdlib>

#include "data/held_sums.h"
#include "game/players.h"
#include "world/character_steps.h"
#include "world/collision_queries.h"
#include "world/pickup.h"

namespace yeb {
namespace {

// Things lying on the ground are walked over only within these heights.
constexpr float LowestPickUpZ = -40.0f;
constexpr float HighestPickUpZ = 50.0f;

// Whether the walker's box, moved from `from` to `to`, is stopped at height z. The first character met goes to
// touched while it names none yet.
bool blocked(const LocalControl& control, const Rect& from, const Rect& to, float z, std::int32_t& touched) {
    const QueryHit found = findStepCollision(control.world, control.map, control.character, from, to, z);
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
    const Rect here = characterBox(x, y);
    if (wantX && wantY) {
        if (!blocked(control, here, characterBox(newX, newY), probeZ, steps.touched)) {
            steps.x = steps.y = steps.probedFree = true;
        } else if (!blocked(control, here, characterBox(newX, y), probeZ, steps.touched)) {
            steps.x = true;
        } else {
            steps.y = !blocked(control, here, characterBox(x, newY), probeZ, steps.touched);
        }
    } else if (wantX) {
        steps.x = !blocked(control, here, characterBox(newX, y), probeZ, steps.touched);
    } else if (wantY) {
        steps.y = !blocked(control, here, characterBox(x, newY), probeZ, steps.touched);
    }
    return steps;
}

// A walker stopped on both axes slides round the end of what stops it when that end lies within a few pixels
// of its side: a step along the other axis, toward the nearer side, as far as this frame's travel goes, never
// against the other key held (pressed into a corner, a walker does not back out of it). Horizontal keys are tried
// first, as the probes do.
bool slideRoundCorner(const LocalControl& control, std::int32_t across, std::int32_t along, float travel, float& newX,
                      float& newY, Steps& steps) {
    const Character& c = control.controlled();
    const float z = c.z + StepUp;
    const float x = c.x;
    const float y = c.y;
    const auto toward = [travel](float from, std::int32_t shift) {
        const float pixels = std::min(travel, static_cast<float>(std::abs(shift)));
        return shift < 0 ? from - pixels : from + pixels;
    };
    if (across != 0) {
        const std::int32_t direction = across == LeftKey ? 0 : 4;
        const std::int32_t shift = cornerSlide(control.world, control.map, control.character, direction, travel, z);
        if (shift != 0 && (along == 0 || (shift < 0) == (along == UpKey))) {
            newX = x;
            newY = toward(y, shift);
            steps.y = true;
            return true;
        }
    }
    if (along != 0) {
        const std::int32_t direction = along == UpKey ? 2 : 6;
        const std::int32_t shift = cornerSlide(control.world, control.map, control.character, direction, travel, z);
        if (shift != 0 && (across == 0 || (shift < 0) == (across == LeftKey))) {
            newX = toward(x, shift);
            newY = y;
            steps.x = true;
            return true;
        }
    }
    return false;
}

// A walker inside solids (a post or a vehicle a script moved onto it) takes the nearest way out whichever
// way it is pushed, as far as this frame's travel goes: its keys would otherwise only ever turn it.
bool stepOutOfSolid(const LocalControl& control, float travel, float& newX, float& newY, Steps& steps) {
    const Character& c = control.controlled();
    const StepShift out = wayOut(control.world, control.map, control.character, characterBox(c.x, c.y), c.z + StepUp);
    if (!out) return false;
    const auto toward = [travel](float from, std::int32_t shift) {
        const float pixels = std::min(travel, static_cast<float>(std::abs(shift)));
        return shift < 0 ? from - pixels : from + pixels;
    };
    newX = out.x != 0 ? toward(c.x, out.x) : c.x;
    newY = out.y != 0 ? toward(c.y, out.y) : c.y;
    steps.x = out.x != 0;
    steps.y = out.y != 0;
    return true;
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
        state.stepsWalked = wholeSum(state.stepsWalked, heldWhole(std::llabs(static_cast<long long>(after) - before)));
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

    Steps steps = probeSteps(control, across == LeftKey || across == RightKey, along == UpKey || along == DownKey, x, y,
                             newX, newY, c.z);
    // The touched character's script runs before the step is applied and may change any list.
    if (!steps.probedFree && steps.touched >= 0) {
        touch(control, steps.touched);
        if (!control.partyStillHere()) return;
    }
    GameState& state = control.world.state;
    if (!steps.x && !steps.y &&
        !slideRoundCorner(control, across == LeftKey || across == RightKey ? across : 0,
                          along == UpKey || along == DownKey ? along : 0, travel, newX, newY, steps) &&
        !stepOutOfSolid(control, travel, newX, newY, steps)) {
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
        const QueryIgnore walker{.character = control.character};
        if (findRectCollision(control.world, control.map, moved.collisionBox, moved.z, walker).hit) moved.z += StepUp;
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
