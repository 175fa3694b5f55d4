/*
 * Turns a short fixture into the bytes of one character entry by filling the map writer's plan and
 * letting that writer store it.
 */
#include "party_character_fixture.h"

#include "support/map_writer.h"

namespace yeb::test {

Bytes writePartyCharacter(const PartyCharacterFixture& fixture, std::int32_t version) {
    CharacterSpec plan;
    plan.nonExistent = fixture.nonExistent;
    for (const auto& [id, value] : fixture.stats) plan.stats.push_back({id, value, value});
    for (std::size_t kind = 0; kind < fixture.pieceIds.size(); ++kind)
        plan.pieces[kind] = refTo(fixture.pieceIds[kind]);
    for (const auto& [id, count] : fixture.inventory) plan.inventory.push_back({refTo(id), count, 0});
    plan.equipment = fixture.equipment;
    BufferWriter out;
    writeCharacterEntry(out, plan, {version, false});
    // Returned by value, so the bytes outlast the local writer.
    return out.data();
}

}  // namespace yeb::test
