#include "world/update/lights_and_doors.h"

#include <cmath>
#include <cstdlib>

#include "world/collision_queries.h"
#include "world/doors.h"
#include "world/lighting.h"
#include "world/spatial_index.h"

namespace yeb {
namespace {

// Less than this change of brightness cannot be seen in an 8-bit colour, so it is not worth a relight.
constexpr float VisibleBrightnessStep = 1.0f / 256.0f;
constexpr float DoorSwingPerMs = 0.001f;

std::int32_t flickerStep(std::int32_t clockMs, std::int32_t periodMs) {
    const double position = static_cast<double>(clockMs) / static_cast<double>(periodMs) * FlickerSteps;
    const auto step = static_cast<std::int64_t>(std::nearbyint(position));
    return static_cast<std::int32_t>(step % FlickerSteps);
}

// The clock after elapsed more milliseconds, brought into [0, period): the step it plays is the same as for
// the clock left to grow, since a whole pass adds a whole, even number of steps.
std::int32_t advanceFlickerClock(std::int32_t clockMs, std::int32_t periodMs, std::int32_t elapsedMs) {
    std::int64_t clock = (static_cast<std::int64_t>(clockMs) + elapsedMs) % periodMs;
    if (clock < 0) clock += periodMs;
    return static_cast<std::int32_t>(clock);
}

bool doorRectBlocked(const WorldContext& world, std::int32_t map, std::int32_t door, const Rect& rect) {
    return findRectCollision(world, map, rect, 0.0f, {.door = door}).hit;
}

float sign(float value) {
    if (value > 0.0f) return 1.0f;
    if (value < 0.0f) return -1.0f;
    return 0.0f;
}

// A boxed-in door gives up where it was heading: an opening door closes, a closing one opens again on the
// side it stands.
void turnBack(Door& door) {
    if (door.openFuture != 0.0f) {
        door.openFuture = 0.0f;
    } else {
        door.openFuture = door.openAmount > 0.0f ? 1.0f : -1.0f;
    }
}

void moveDoor(const WorldContext& world, std::int32_t map, std::int32_t index, std::int32_t elapsedMs) {
    Maps& maps = world.state.maps;
    Door& door = maps[map].doors[static_cast<std::size_t>(index)];
    if (door.openAmount == door.openFuture) return;
    const float from = door.openAmount;
    const float target = door.openFuture;
    float proposed = sign(target - from) * DoorSwingPerMs * static_cast<float>(elapsedMs) + from;
    // The step stops at the target before the leaf is placed: past it a sliding leaf would be placed with its
    // edges crossed, and the rectangle tested is the one the door then keeps.
    const bool reached = (from < target && proposed >= target) || (from > target && proposed <= target);
    if (reached) proposed = target;
    Rect rect = door.rect;
    computeDoorRect(door, proposed, rect);
    if (doorRectBlocked(world, map, index, rect)) {
        if (doorRectBlocked(world, map, index, door.rect)) turnBack(door);
        return;
    }
    door.openAmount = proposed;
    door.rect = rect;
    notePlaced(world, map, IndexedKind::Door, index);
    if (!reached || proposed == 0.0f) return;
    ScriptRun run;
    run.ownerKind = ScriptOwnerKind::door;
    run.ownerIndex = index;
    run.event = DoorFullyOpenEvent;
    run.map = map;
    run.relateCharacter = door.operatedBy;
    world.services.runScript(run);
}

}  // namespace

void updateMapLights(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs) {
    // Relighting runs no script, so the list holds still while it is walked.
    for (Light& light : world.state.maps[map].lights) {
        if (light.on == 0 || light.flickerPeriodMs < 1) continue;
        light.flickerClockMs = advanceFlickerClock(light.flickerClockMs, light.flickerPeriodMs, frameElapsedMs);
        const float old = light.brightness;
        const auto step = static_cast<std::size_t>(flickerStep(light.flickerClockMs, light.flickerPeriodMs));
        light.brightness = static_cast<float>(light.flickerPattern[step]) / 255.0f;
        if (std::fabs(light.brightness - old) <= VisibleBrightnessStep) continue;
        const Rect area = relightArea(light);
        buildLightGrid(world, map, area.left, area.top, area.right, area.bottom);
    }
}

void updateMapDoors(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs) {
    const std::size_t count = world.state.maps[map].doors.size();
    // A door's event script may load a map or change this map's lists: each door is looked up anew by index.
    for (std::size_t i = 0; i < count && i < world.state.maps[map].doors.size(); ++i) {
        moveDoor(world, map, static_cast<std::int32_t>(i), frameElapsedMs);
    }
}

}  // namespace yeb
