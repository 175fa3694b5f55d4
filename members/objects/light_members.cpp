// Lights: switching, colour and placement. The map's light grid is recomputed around the light only where
// the change shows: a colour closer than a distance of 5 to the stored one is dropped, so an interpolated
// colour relights the map in steps rather than every frame.
#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"
#include "world/lighting.h"
#include "world/map_moves.h"

namespace yeb {
namespace {

// Serves a light's colour, switch and position to scripts and keeps the map's light grid in step
// with them. Colour and switch changes are written to the record first and the grid is rebuilt
// afterwards, while a move is handed whole to moveLight. After an assignment the registered
// handler also passes the record to keepIfChanged.
constexpr std::int32_t SmallestColourStep = 25;  // squared distance of the three channels
constexpr std::uint32_t Opaque = 0xFF000000u;

void relight(const WorldContext& world, std::int32_t map, const Light& light) {
    const Rect area = relightArea(light);
    buildLightGrid(world, map, area.left, area.top, area.right, area.bottom);
}

// The top byte is always 0xFF, whatever was assigned, since a light stores three channels only.
// Red 255, green 128, blue 0 reads as 0xFFFF8000, which is -32768 as a signed Long.
std::int32_t colourOf(const Light& light) {
    return static_cast<std::int32_t>(Opaque | static_cast<std::uint32_t>(light.red) << 16 |
                                     static_cast<std::uint32_t>(light.green) << 8 | light.blue);
}

void setColour(const WorldContext& world, std::int32_t map, Light& light, std::int32_t colour) {
    const auto channel = [colour](int shift) { return static_cast<std::uint8_t>((colour >> shift) & 0xFF); };
    const std::uint8_t red = channel(16), green = channel(8), blue = channel(0);
    const auto square = [](int from, int to) { return (to - from) * (to - from); };
    // The distance is taken from the stored colour, not from the last one asked for, so small
    // steps add up: a grey rising from 100 by 1 per call gives 3, then 12, then 27, and is stored
    // at 103. Until then a read still returns the old colour.
    if (square(light.red, red) + square(light.green, green) + square(light.blue, blue) < SmallestColourStep) return;
    light.red = red;
    light.green = green;
    light.blue = blue;
    // An unlit light just keeps its new colour; switching it on relights the area with it.
    if (light.on != 0) relight(world, map, light);
}

void serveLight(const ScriptContext& context, MemberCall& call) {
    const WorldContext& world = context.world;
    const std::int32_t map = call.object.owner.toLong();
    Light& light = objectRecord(world.state.maps[map].lights, call.object);
    const std::u16string_view word = call.parts.front();
    if (word == u"Color") {
        if (call.assign) {
            setColour(world, map, light, call.assigned().bits());
        } else {
            call.pending = Variant::fromLong(colourOf(light));
        }
    } else if (word == u"On") {
        if (!call.assign) {
            call.pending = Variant::fromByte(light.on);
            return;
        }
        const std::uint8_t was = light.on;
        light.on = call.assigned().number(Quantity::Count).toByte();
        // The bytes are compared, not their truth, so going from 1 to 2 relights as well.
        // Switching off needs the rebuild too, to take the light's share out of the grid.
        if (light.on != was) relight(world, map, light);
    } else if (word == u"Position") {
        const float x = positionOf(call.argument(1));
        const float y = positionOf(call.argument(2));
        const float z = positionOf(call.argument(3));
        // The coordinates and the destination map are all resolved before moveLight runs, so an
        // argument that raises an error leaves the light where it was.
        const std::int32_t to = destinationMap(context, call.argument(0).passOn());
        moveLight(world, call.object.value.toLong(), map, to, x, y, z);
    } else {
        unknownMember(call);
    }
}

// Position starts at argument 1 because argument 0 names the map.
constexpr NumericInput LightInputs[] = {
    {u"On", AssignedValue, Quantity::Count},
    {u"Position", 1, Quantity::Coordinate},
    {u"Position", 2, Quantity::Coordinate},
    {u"Position", 3, Quantity::Coordinate},
};

}  // namespace

void registerLightMembers(ScriptEngine& engine) {
    const ScriptContext& context = engine.context();
    engine.members().addObjectTable(ScriptValueKind::light, [&context](MemberCall& call) {
        serveLight(context, call);
        if (!call.assign) return;
        const std::int32_t map = call.object.owner.toLong();
        keepIfChanged(objectRecord(context.state.maps[map].lights, call.object));
    });
    engine.members().declareInputs(ScriptValueKind::light, LightInputs);
}

}  // namespace yeb
