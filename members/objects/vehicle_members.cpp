// Vehicles: the shared properties, placement on this or another map, the driver's seat, the held key inputs,
// hit points and fuel, and the turning extension. Every change with consequences goes through the world's
// vehicle operations, so a script and the frame update treat a vehicle alike.
#include <optional>

#include "members/object_names.h"
#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"
#include "script/value_words.h"
#include "world/boarding.h"
#include "world/map_moves.h"
#include "world/spatial_index.h"
#include "world/vehicle_damage.h"
#include "world/vehicle_exit.h"

namespace yeb {
namespace {

// Set at once; the renderer caps the spin on the next frame, so the extension starts at full speed.
constexpr double ExtensionFullSpin = 1.0;

bool argumentTrue(const MemberCall& call, std::size_t i) {
    return call.argument(i).flag();
}

void setDriver(const ScriptContext& context, std::int32_t map, std::int32_t vehicle, const Variant& value) {
    const std::u16string text = value.toText();
    if (text.empty()) {
        exitVehicle(context.world, map, -1, vehicle, false);
        return;
    }
    const ObjectNames names(context.data, context.state, context.runtime, context.maps);
    const std::int32_t character = names.resolveCharacter(text, map, true).value.toLong();
    enterVehicle(context.world, map, character, vehicle);
}

// The new hit points go through a zero-point hit, which floors them, runs the hurt script and wrecks a
// vehicle left without any, just as a hit in play would. A maximum below 0 is refused: nothing could hold it.
void setHitPoints(const WorldContext& world, std::int32_t map, std::int32_t index, bool maximum, GivenValue value) {
    const std::int32_t points = value.number(Quantity::Amount).toLong();
    if (maximum && points < 0) raise(err::InvalidArgument);
    Vehicle& vehicle = world.state.maps[map].vehicles[static_cast<std::size_t>(index)];
    (maximum ? vehicle.maxHp : vehicle.hp) = points;
    if (vehicle.maxHp < vehicle.hp) vehicle.hp = vehicle.maxHp;
    damageVehicle(world, map, index, 0, NoAttacker);
}

// Every given input is converted before any is held.
void changeKeyMove(const MemberCall& call, Vehicle& vehicle) {
    const auto key = [&call](std::size_t i) { return call.argument(i).number(Quantity::Amount).toInteger(); };
    const std::int16_t throttle = key(0);
    const std::size_t given = call.argumentCount();
    const std::int16_t steer = given >= 2 ? key(1) : std::int16_t{0};
    const std::int16_t climb = given >= 3 ? key(2) : given >= 2 ? vehicle.climb : std::int16_t{0};
    vehicle.throttle = throttle;
    vehicle.steer = steer;
    vehicle.climb = climb;
}

// Position, and Position2 (which sets the height and turn only when its flag is true): every argument is
// converted and checked and the named map found before the vehicle is written, so that a refused call leaves
// it where it was. Then it goes to that map (nothing more when it is its own).
void placeVehicle(const ScriptContext& context, const MemberCall& call, std::int32_t map, std::int32_t index,
                  bool second) {
    const float x = positionOf(call.argument(1));
    const float y = positionOf(call.argument(2));
    std::optional<float> z;
    std::optional<float> angle;
    if (!second) {
        angle = call.argument(3).number(Quantity::Angle).toSingle();
    } else if (argumentTrue(call, 3)) {
        z = positionOf(call.argument(4));
        angle = call.argument(5).number(Quantity::Angle).toSingle();
    }
    const std::int32_t to = destinationMap(context, call.argument(0).passOn());
    // Looked up again: finding the map may have loaded one.
    Vehicle& vehicle = context.state.maps[map].vehicles[static_cast<std::size_t>(index)];
    vehicle.x = x;
    vehicle.y = y;
    if (z) vehicle.z = *z;
    if (angle) vehicle.angle = *angle;
    notePlaced(context.world, map, IndexedKind::Vehicle, index);
    moveVehicleToMap(context.world, index, map, to);
}

void serveVehicle(const ScriptContext& context, MemberCall& call, const ObjectMember<Vehicle>& member) {
    const std::int32_t map = member.map;
    const std::int32_t index = member.index;
    const Map& onMap = context.state.maps[map];
    Vehicle& vehicle = member.record;
    const std::u16string_view word = member.word;
    if (word == u"NonExistent") {
        bindFlag(call, vehicle.nonExistent);
    } else if (word == u"Gas") {
        bindSingle(call, vehicle.gas, Quantity::Amount, 0, vehicle.maxGas);
    } else if (word == u"MaxGas") {
        bindSingle(call, vehicle.maxGas, Quantity::Amount, 0);
    } else if (word == u"Velocity") {
        bindSingle(call, vehicle.velocity, Quantity::Speed);
    } else if (word == u"HP" || word == u"MaxHP") {
        const bool maximum = word == u"MaxHP";
        if (call.assign) {
            setHitPoints(context.world, map, index, maximum, call.assigned());
        } else {
            call.pending = Variant::fromLong(maximum ? vehicle.maxHp : vehicle.hp);
        }
    } else if (word == u"Direction") {
        if (call.assign) {
            vehicle.angle = parseRotation(call.assigned().number(Quantity::Angle).toText(), true);
        } else {
            call.pending = Variant::fromSingle(vehicle.angle);
        }
    } else if (word == u"Map") {
        refuseAssignment(call, u"You cannot change the map this way.");
        call.pending = Variant::fromString(onMap.name);
    } else if (word == u"Child") {
        if (call.assign) {
            setDriver(context, map, index, call.assigned().passOn());
            return;
        }
        const std::int32_t driver = vehicle.driver;
        const bool present = driver >= 0 && static_cast<std::size_t>(driver) < onMap.characters.size();
        call.pending = Variant::fromString(present ? onMap.characters[static_cast<std::size_t>(driver)].name : u"");
    } else if (word == u"ChangeKeyMove") {
        changeKeyMove(call, vehicle);
    } else if (word == u"Exit") {
        exitVehicle(context.world, map, -1, index, false);
    } else if (word == u"ExtensionStart" || word == u"ExtensionStop") {
        const bool start = word == u"ExtensionStart";
        const bool atOnce = argumentTrue(call, 0);
        vehicle.extensionActive = start ? 1 : 0;
        if (atOnce) vehicle.extensionSpeed = start ? ExtensionFullSpin : 0.0;
    } else if (word == u"Position" || word == u"Position2") {
        placeVehicle(context, call, map, index, word == u"Position2");
    } else {
        unknownMember(call);
    }
}

constexpr NumericInput VehicleInputs[] = {
    {u"Gas", AssignedValue, Quantity::Amount},
    {u"MaxGas", AssignedValue, Quantity::Amount},
    {u"Velocity", AssignedValue, Quantity::Speed},
    {u"HP", AssignedValue, Quantity::Amount},
    {u"MaxHP", AssignedValue, Quantity::Amount},
    {u"Direction", AssignedValue, Quantity::Angle},
    {u"Position", 1, Quantity::Coordinate},
    {u"Position", 2, Quantity::Coordinate},
    {u"Position", 3, Quantity::Angle},
    {u"Position2", 1, Quantity::Coordinate},
    {u"Position2", 2, Quantity::Coordinate},
    {u"Position2", 4, Quantity::Coordinate},
    {u"Position2", 5, Quantity::Angle},
    {u"ChangeKeyMove", 0, Quantity::Amount},
    {u"ChangeKeyMove", 1, Quantity::Amount},
    {u"ChangeKeyMove", 2, Quantity::Amount},
};

}  // namespace

void registerVehicleMembers(ScriptEngine& engine) {
    const ScriptContext& context = engine.context();
    engine.members().addObjectTable(ScriptValueKind::vehicle, [&context](MemberCall& call) {
        serveObject(context.world, call, &Map::vehicles,
                    [&](const ObjectMember<Vehicle>& member) { serveVehicle(context, call, member); });
        if (!call.assign) return;
        const std::int32_t map = call.object.owner.toLong();
        keepIfChanged(objectRecord(context.state.maps[map].vehicles, call.object));
    });
    engine.members().declareInputs(ScriptValueKind::vehicle, CoordinateInputs);
    engine.members().declareInputs(ScriptValueKind::vehicle, VehicleInputs);
}

}  // namespace yeb
