// Zones: their name, whether they are detected and whether they stop movers, and their rectangle.
#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"
#include "world/spatial_index.h"
#include "world/world_numbers.h"

namespace yeb {
namespace {

void serveZone(const WorldContext& world, MemberCall& call, const ObjectMember<Zone>& member) {
    const std::int32_t map = member.map;
    Zone& zone = member.record;
    const std::int32_t index = member.index;
    const std::u16string_view word = member.word;
    if (word == u"Block") {
        bindFlag(call, zone.block);
    } else if (word == u"Position") {
        // Every edge is converted and checked before the rectangle is written: a refused one leaves the zone
        // where it was, and an inverted one, which the world's tests would never find anything in, is refused.
        std::int32_t edges[4];
        for (std::size_t i = 0; i < 4; ++i)
            edges[i] = checkedPosition(call.argument(i).number(Quantity::Coordinate).toLong());
        const Rect rect = makeRect(edges[0], edges[1], edges[2], edges[3]);
        if (rect.right < rect.left || rect.bottom < rect.top) {
            raise(err::Custom, u"Zone \"" + zone.name +
                                   u"\" cannot have its right edge left of its left edge or its "
                                   u"bottom edge above its top edge.");
        }
        zone.rect = rect;
        notePlaced(world, map, IndexedKind::Zone, index);
    } else {
        unknownMember(call);
    }
}

constexpr NumericInput ZoneInputs[] = {
    {u"Position", 0, Quantity::Coordinate},
    {u"Position", 1, Quantity::Coordinate},
    {u"Position", 2, Quantity::Coordinate},
    {u"Position", 3, Quantity::Coordinate},
};

}  // namespace

void registerZoneMembers(ScriptEngine& engine) {
    const WorldContext& world = engine.context().world;
    engine.members().addObjectTable(ScriptValueKind::zone, [&world](MemberCall& call) {
        serveObject(world, call, &Map::zones,
                    [&](const ObjectMember<Zone>& member) { serveZone(world, call, member); });
    });
    engine.members().declareInputs(ScriptValueKind::zone, ZoneInputs);
}

}  // namespace yeb
