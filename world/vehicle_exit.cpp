#include "world/vehicle_exit.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "base/geometry.h"
#include "world/character_steps.h"
#include "world/collision_queries.h"
#include "world/world_numbers.h"
#include "world/world_objects.h"

namespace yeb {

namespace {

constexpr float SideClearance = 29.0f;  // from the vehicle's edge to the exit point
constexpr float HighVehicle = 32.0f;    // above this a normal exit may drop its occupants
constexpr float DropNorth = 96.0f;
constexpr float DropSpeed = 0.16f;
constexpr std::int32_t DropFromHeight = 16;  // bit of exitSides

struct Side {
    std::int32_t bit;
    float turn;        // added to the vehicle's angle
    bool acrossWidth;  // the distance is half the width (back, front), else half the height
};
constexpr std::array<Side, 4> Sides{
    {{1, -QuarterTurn, false}, {4, QuarterTurn, false}, {8, HalfTurn, true}, {2, 0.0f, true}}};

struct Point {
    float x;
    float y;
};

// Whether occupants can stand at (px, py): nothing fixed under the character box there, and no other
// vehicle across the way from the vehicle's centre.
bool sideIsFree(const WorldContext& world, std::int32_t map, std::int32_t driver, std::int32_t vehicle,
                const Vehicle& v, std::int32_t px, std::int32_t py) {
    const QueryIgnore aboard{.character = driver, .vehicle = vehicle};
    if (findRectCollision(world, map, makeRect(px - 12, py - 8, px + 12, py + 16), 0.0f, aboard).hit) return false;
    const MathYebLineSegment way{roundPixel(v.x), roundPixel(v.y), px + 12, py + 12};
    return findLineCollision(world, map, way, 0.0f, aboard).vehicle < 0;
}

std::optional<Point> findExit(const WorldContext& world, std::int32_t map, std::int32_t driver, std::int32_t vehicle,
                              const VehicleType& type) {
    const Vehicle& v = world.state.maps[map].vehicles[static_cast<std::size_t>(vehicle)];
    for (const Side& side : Sides) {
        if ((type.exitSides & side.bit) == 0) continue;
        const float reach = static_cast<float>(side.acrossWidth ? type.width : type.height) / 2.0f + SideClearance;
        const float t = v.angle + side.turn;
        const float rawX = v.x + reach * std::cos(t);
        const float rawY = (v.y - 4.0f) + reach * std::sin(t);
        // A type's file may give any size: a side whose exit lies past the world's bound is no way out, since
        // nothing may stand there (and its cell would have no 32-bit whole).
        if (!withinWorld(rawX, rawY, 0.0) || !withinWorld(cellCentreOf(rawX), cellCentreOf(rawY), 0.0)) continue;
        const auto px = static_cast<std::int32_t>(cellCentreOf(rawX));
        const auto py = static_cast<std::int32_t>(cellCentreOf(rawY));
        if (sideIsFree(world, map, driver, vehicle, v, px, py)) {
            return Point{static_cast<float>(px), static_cast<float>(py)};
        }
    }
    return std::nullopt;
}

void latchAction(const WorldContext& world, std::int32_t driver) {
    for (Player& p : world.state.players) {
        if (p.controlledMember >= 0 && element(p.party, p.controlledMember).character == driver) p.actionLatch = -1;
    }
}

bool controlledByLocalPlayer(const WorldContext& world, std::int32_t character) {
    const GameState& state = world.state;
    const Player* local = entryOrNull(state.players, state.localPlayer);
    return local != nullptr && local->controlledMember >= 0 &&
           element(local->party, local->controlledMember).character == character;
}

}  // namespace

void exitVehicle(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t vehicle,
                 bool atVehicle) {
    Maps& maps = world.state.maps;
    std::int32_t driver = -1;
    if (character >= 0) {
        vehicle = element(maps[map].characters, character).vehicleIndex;
        driver = character;
    } else if (vehicle >= 0) {
        driver = element(maps[map].vehicles, vehicle).driver;
    }
    if (vehicle < 0 || driver < 0) return;
    const Vehicle& v = element(maps[map].vehicles, vehicle);
    const std::int32_t player = element(maps[map].characters, driver).playerIndex;
    latchAction(world, driver);

    const VehicleType* type = entryOrNull(world.data.vehicleTypes, v.vehicleType);
    Point exit{v.x, v.y};
    if (type != nullptr && !atVehicle) {
        const std::optional<Point> side = findExit(world, map, driver, vehicle, *type);
        if (!side) {
            // Said on the screen too: with the voice off (its default) the press would seem to do nothing.
            constexpr std::u16string_view NoWayOut = u"There's no way I can get out!";
            world.services.postMessage(NoWayOut);
            if (world.services.voiceEnabled()) world.services.speak(NoWayOut, SpeakInterrupting);
            return;
        }
        exit = *side;
    }

    Map& m = maps[map];
    Vehicle& left = m.vehicles[static_cast<std::size_t>(vehicle)];
    left.throttle = 0;
    left.steer = 0;
    left.driver = -1;
    std::vector<std::int32_t> occupants;
    if (player < 0) {
        occupants.push_back(driver);
    } else {
        for (const PartyMember& member : element(world.state.players, player).party) {
            if (element(m.characters, member.character).vehicleIndex == vehicle) occupants.push_back(member.character);
        }
    }
    const bool drops = type != nullptr && !atVehicle && left.z > HighVehicle;
    for (const std::int32_t index : occupants) {
        Character& c = m.characters[static_cast<std::size_t>(index)];
        c.vehicleIndex = -1;
        c.x = exit.x;
        c.y = exit.y;
        c.direction = FacingSouth;
        updateCharacterFloor(maps, map, index);
        c.z = left.z;
        if (!drops) {
            const CharacterPiece* body = bodyPieceOf(world.data, c);
            const bool floats = body != nullptr && (body->bodyFlags & FloatingBody) != 0;
            if (left.hp <= 0 && c.state == CharacterNormal && !floats) c.state = CharacterSoftFall;
        } else if ((type->exitSides & DropFromHeight) != 0) {
            c.x = left.x;
            c.y = left.y - DropNorth;
            c.verticalSpeed = static_cast<double>(DropSpeed);
            c.state = CharacterSoftFall;
            // The floor and boxes belong where the occupant now is, not at the exit point far below.
            updateCharacterFloor(maps, map, index);
        }
    }
    if (controlledByLocalPlayer(world, driver)) world.services.updateCameraTarget();
}

}  // namespace yeb
