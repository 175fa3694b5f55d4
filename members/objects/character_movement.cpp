// Character members of movement, boarding and the automatic behaviour. Walking, boarding and leaving are the
// world's operations; the members fill the command queue, start jumps and switch the behaviour.
#include "members/namespaces/namespaces.h"
#include "members/object_names.h"
#include "members/objects/character_call.h"
#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"
#include "script/value_words.h"
#include "world/boarding.h"
#include "world/path_requests.h"
#include "world/vehicle_exit.h"

namespace yeb {
namespace {

constexpr double JumpSpeed = 1.68;  // upward pixels per ms at take-off

ObjectNames namesOf(const CharacterCall& c) {
    return ObjectNames(c.context.data, c.context.state, c.context.runtime, c.context.maps);
}

// Pixels to a cell: rounded to a whole pixel, then divided with truncation toward zero.
std::int32_t cellOfPixel(GivenValue pixels) {
    return pixels.number(Quantity::Coordinate).toLong() / CellSize;
}

void walkTo(CharacterCall& c) {
    const std::int32_t to = namesOf(c).resolveMap(c.call.argument(0).text()).value.toLong();
    if (to != c.map) {
        placeCharacter(c);
        return;
    }
    const MemberCall& call = c.call;
    const std::int32_t cellX = cellOfPixel(call.argument(1));
    const std::int32_t cellY = cellOfPixel(call.argument(2));
    // The height is required, and must read as a number, though a walk does not use it.
    static_cast<void>(call.argument(3).number(Quantity::Coordinate).toSingle());
    const std::int32_t facing = parseDirection(call.argument(4).number(Quantity::Angle).toText(), true);
    const bool passAllies = call.argumentCount() > 5 && call.argument(5).flag();
    walkCharacterTo(c.world(), c.map, c.index, false, cellX, cellY, facing, passAllies);
}

// The script waits until the character (on its own map, wherever the script runs) has finished moving. For a
// list only the first character is waited for: the keyword result ends the whole call.
void waitForMove(CharacterCall& c) {
    c.call.finish(
        waitResult({.waitCharacter = Variant::fromLong(c.index), .waitCharacterMap = Variant::fromLong(c.map)}));
}

void boardVehicle(CharacterCall& c) {
    const MemberCall& call = c.call;
    if (!call.assign) {
        const Map& map = c.context.state.maps[c.map];
        const std::int32_t vehicle = c.record().vehicleIndex;
        const bool inside = vehicle >= 0 && static_cast<std::size_t>(vehicle) < map.vehicles.size();
        c.call.pending = Variant::fromString(inside ? map.vehicles[static_cast<std::size_t>(vehicle)].name : u"");
        return;
    }
    const std::u16string text = call.assigned().text();
    if (text.empty()) {
        exitVehicle(c.world(), c.map, c.index, -1, false);
        return;
    }
    const std::int32_t vehicle = namesOf(c).resolveVehicle(text, c.map, true).value.toLong();
    enterVehicle(c.world(), c.map, c.index, vehicle);
}

void manTurret(CharacterCall& c) {
    const MemberCall& call = c.call;
    if (!call.assign) {
        const Map& map = c.context.state.maps[c.map];
        const std::int32_t turret = c.record().turretIndex;
        const bool manning = turret >= 0 && static_cast<std::size_t>(turret) < map.turrets.size();
        c.call.pending = Variant::fromString(manning ? map.turrets[static_cast<std::size_t>(turret)].name : u"");
        return;
    }
    const std::u16string text = call.assigned().text();
    if (text.empty()) {
        exitTurret(c.world(), c.map, c.index, -1);
        return;
    }
    const std::int32_t turret = namesOf(c).resolveTurret(text, c.map, true).value.toLong();
    enterTurret(c.world(), c.map, c.index, turret);
}

constexpr CharacterMemberEntry Members[] = {
    {u"Move",
     [](CharacterCall& c) {
         const std::size_t count = c.call.argumentCount();
         if (count == 0) raise(err::Subscript);
         std::vector<std::int32_t> queue(count);
         for (std::size_t k = 0; k < count; ++k) queue[count - 1 - k] = c.call.argument(k).bits();
         Character& character = c.record();
         character.commandQueue = std::move(queue);
         character.commandQueueTop = static_cast<std::int32_t>(count) - 1;
     }},
    {u"Goto", walkTo},
    {u"WaitMove", waitForMove},
    {u"Jump", [](CharacterCall& c) { c.record().verticalSpeed = JumpSpeed; }},
    {u"InVehicle", boardVehicle},
    {u"InTurret", manTurret},
    {u"AIEnable",
     [](CharacterCall& c) {
         Character& character = c.record();
         if (!c.call.assign) {
             c.call.pending = Variant::fromInteger((character.aiEnabled & AiDrivenBit) != 0 ? 1 : 0);
             return;
         }
         character.aiState = 0;
         if (c.call.assigned().flag()) {
             character.aiEnabled |= AiDrivenBit;
             character.attackTarget = -1;
         } else {
             character.aiEnabled &= ~AiDrivenBit;
         }
         character.aiBehaviour = 0;
     }},
    {u"AIState", [](CharacterCall& c) { bindBits(c.call, c.record().aiState); }},
    {u"AutoMoveStyle", [](CharacterCall& c) { bindBits(c.call, c.record().autoMoveStyle); }},
};

}  // namespace

std::span<const CharacterMemberEntry> movementMembers() {
    return Members;
}

}  // namespace yeb
