// Zones: their name, whether they are detected and whether they stop movers, and their rectangle.
#include "script/members/objects/object_fields.h"
#include "script/members/objects/object_members.h"
#include "world/spatial_index.h"

namespace yeb {
namespace {

void serveZone(const WorldContext& world, MemberCall& call) {
    const std::int32_t map = call.object.owner.toLong();
    Zone& zone = objectRecord(world.state.maps[map].zones, call.object);
    const std::int32_t index = call.object.value.toLong();
    const std::u16string_view word = call.parts.empty() ? std::u16string_view() : call.parts.front();
    if (word == u"Name") {
        textMember(call, zone.name);
    } else if (word == u"NoRect") {
        bindFlag(call, zone.noRect);
    } else if (word == u"Block") {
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
    engine.members().addObjectTable(ScriptValueKind::zone, [&world](MemberCall& call) { serveZone(world, call); });
}

}  // namespace yeb
