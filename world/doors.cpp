/*
 * Turns a door's style byte and its opening t into the rectangle it blocks, decides what still
 * locks it, and starts it moving. The many styles are first reduced to a few leaf shapes, which
 * both the allowed range of t and the rectangle are chosen from. Starting a door only sets its
 * target opening and runs its script; the rectangle changes when the rectangle function is called
 * with a new t. The overload taking the maps also refiles the door in the spatial index.
 */
#include "world/doors.h"

#include <algorithm>
#include <cmath>

#include "base/geometry.h"
#include "world/spatial_index.h"
#include "world/world_numbers.h"

namespace yeb {

namespace {

constexpr float NearlyOpen = 0.99f;  // doors that lift or split stop blocking from here on

enum class Leaf { Closed, HingeLeft, HingeRight, TowardLeft, TowardRight, LiftOrSplit, Unknown };

// Styles that differ only in looks share one leaf. A byte that matches no listed style drops out
// of the switch as Unknown.
Leaf leafOf(std::uint8_t style) {
    switch (static_cast<DoorOpenStyle>(style)) {
        case DoorOpenStyle::None:
            return Leaf::Closed;
        case DoorOpenStyle::RotateLeft:
        case DoorOpenStyle::RotateLeftUpOnly:
        case DoorOpenStyle::RotateLeftDownOnly:
            return Leaf::HingeLeft;
        case DoorOpenStyle::RotateRight:
        case DoorOpenStyle::RotateRightUpOnly:
        case DoorOpenStyle::RotateRightDownOnly:
            return Leaf::HingeRight;
        case DoorOpenStyle::SqueezeLeft:
        case DoorOpenStyle::HideLeft:
        case DoorOpenStyle::SlideLeft:
            return Leaf::TowardLeft;
        case DoorOpenStyle::SqueezeRight:
        case DoorOpenStyle::HideRight:
        case DoorOpenStyle::SlideRight:
            return Leaf::TowardRight;
        case DoorOpenStyle::SqueezeUp:
        case DoorOpenStyle::SqueezeDown:
        case DoorOpenStyle::HideUp:
        case DoorOpenStyle::HideDown:
        case DoorOpenStyle::SlideUp:
        case DoorOpenStyle::HideSplitVertical:
        case DoorOpenStyle::HideSplitHorizontal:
        case DoorOpenStyle::SlideSplitHorizontal:
            return Leaf::LiftOrSplit;
    }
    return Leaf::Unknown;
}

Rect edges(float left, float top, float right, float bottom) {
    return makeRect(roundPixel(left), roundPixel(top), roundPixel(right), roundPixel(bottom));
}

}  // namespace

// A sliding leaf is 32 - 32t wide, so t = -1 would stretch it to 64; its range therefore starts at
// 0. The other leaves accept both signs.
OpeningRange openingRange(std::uint8_t style) {
    const Leaf leaf = leafOf(style);
    if (leaf == Leaf::TowardLeft || leaf == Leaf::TowardRight) return {0.0f, 1.0f};
    return {-1.0f, 1.0f};
}

void setDoorMotion(const WorldContext& world, std::int32_t map, std::int32_t door, std::int32_t facing,
                   std::int32_t character) {
    Door& d = element(world.state.maps[map].doors, door);
    // Recorded before the style test, so even a door that never opens remembers who operated it,
    // though no script runs for it.
    d.operatedBy = character;
    const auto style = static_cast<DoorOpenStyle>(d.openStyle);
    if (style == DoorOpenStyle::None) return;
    if (style == DoorOpenStyle::RotateLeftUpOnly || style == DoorOpenStyle::RotateRightUpOnly) {
        d.openFuture = -1.0f;
    } else if (style == DoorOpenStyle::RotateLeft || style == DoorOpenStyle::RotateRight) {
        d.openFuture = facing == FacingSouth ? 1.0f : -1.0f;
    } else {
        // Down-only hinges land here too, as do all sliding, lifting and splitting styles.
        d.openFuture = 1.0f;
    }
    ScriptRun run;
    run.ownerKind = ScriptOwnerKind::door;
    run.ownerIndex = door;
    run.event = DoorOperatedEvent;
    run.map = map;
    run.relateCharacter = character;
    // Runs last, once the target is set: a script may grow the door list, so d must not be used
    // after it.
    world.services.runScript(run);
}

// The key is tested first, so a door with both locks reports Code only once the key is carried. An
// entry with a count of 0 still counts as carrying it.
DoorLock doorLock(const Door& door, const std::vector<InventoryEntry>& keys) {
    if (door.keyItem >= 0) {
        const auto carried = [&door](const InventoryEntry& entry) {
            return entry.itemType == door.keyItem && entry.count >= 0;
        };
        if (std::none_of(keys.begin(), keys.end(), carried)) return DoorLock::Key;
    }
    // An access code that is empty or only spaces is no lock.
    if (door.accessCode.find_first_not_of(u' ') != std::u16string::npos) return DoorLock::Code;
    return DoorLock::None;
}

void computeDoorRect(Maps& maps, std::int32_t map, std::int32_t door, float t, Rect& rect) {
    computeDoorRect(element(maps[map].doors, door), t, rect);
    // Callers pass the door's own rectangle: file it where it now lies.
    notePlaced(maps[map], IndexedKind::Door, door);
}

void computeDoorRect(const Door& d, float t, Rect& rect) {
    const float x = d.x;
    const float y = d.y;
    const auto closed = [x, y] { return edges(x, y + 58.0f, x + 32.0f, y + 64.0f); };
    const float turn = t * QuarterTurn;
    switch (leafOf(d.openStyle)) {
        case Leaf::Closed:
            rect = closed();
            return;
        case Leaf::HingeLeft:
            if (t >= 0.0f) {
                // With x = 100, y = 200 and t = 0.5, the right edge is about 122.6 and the bottom
                // about 286.6 before rounding. A negative t has a negative sine, so the other
                // branch raises the top edge instead.
                rect = edges(x, y + 58.0f, x + 32.0f * std::cos(turn), (y + 64.0f) + 32.0f * std::sin(turn));
            } else {
                rect = edges(x, (y + 58.0f) + 32.0f * std::sin(turn), x + 32.0f * std::cos(turn), y + 64.0f);
            }
            return;
        case Leaf::HingeRight:
            if (t >= 0.0f) {
                // Mirrors the left hinge: cos(turn + HalfTurn) is -cos(turn), so the left edge
                // starts at x and moves toward the fixed right edge, while sin(HalfTurn - turn)
                // equals sin(turn).
                rect = edges((x + 32.0f) + 32.0f * std::cos(turn + HalfTurn), y + 58.0f, x + 32.0f,
                             (y + 64.0f) + 32.0f * std::sin(HalfTurn - turn));
            } else {
                rect = edges((x + 32.0f) + 32.0f * std::cos(turn + HalfTurn),
                             (y + 58.0f) + 32.0f * std::sin(HalfTurn - turn), x + 32.0f, y + 64.0f);
            }
            return;
        case Leaf::TowardLeft:
            rect = edges(x, y + 58.0f, (x + 32.0f) - 32.0f * t, y + 64.0f);
            return;
        case Leaf::TowardRight:
            rect = edges(32.0f * t + x, y + 58.0f, x + 32.0f, y + 64.0f);
            return;
        case Leaf::LiftOrSplit:
            // All or nothing: at t = 0.98 the whole closed strip still blocks, at 0.99 the
            // rectangle is a default one. The absolute value covers openings toward -1.
            rect = std::fabs(t) >= NearlyOpen ? Rect{} : closed();
            return;
        case Leaf::Unknown:
            // Leaves rect as the caller passed it.
            return;
    }
}

}  // namespace yeb
