// Zones: their name, whether they are detected and whether they stop movers, and their rectangle.
#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"
#include "world/spatial_index.h"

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
        // Edges are written one by one, as given: a missing one leaves those before it written.
        std::int32_t* edges[] = {&zone.rect.left, &zone.rect.top, &zone.rect.right, &zone.rect.bottom};
        for (std::size_t edge = 0; edge < 4; ++edge) {
            const std::int32_t value = call.argument(edge).toLong();
            *edges[edge] = value;
            notePlaced(world, map, IndexedKind::Zone, index);
        }
    }
}

}  // namespace

void registerZoneMembers(ScriptEngine& engine) {
    const WorldContext& world = engine.context().world;
    engine.members().addObjectTable(ScriptValueKind::zone, [&world](MemberCall& call) {
        serveObject(world, call, &Map::zones,
                    [&](const ObjectMember<Zone>& member) { serveZone(world, call, member); });
    });
}

}  // namespace yeb
