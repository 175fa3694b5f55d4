/*
 * Turns a party fixture into the bytes of a character entry by copying its fields into a
 * CharacterSpec and leaving the layout to the shared map writer.
 */
#include "party_character_fixture.h"

#include "support/map_writer.h"

namespace yeb::test {

Bytes writePartyCharacter(const PartyCharacterFixture& fixture, std::int32_t version) {
    CharacterSpec spec;
    spec.nonExistent = fixture.nonExistent;
    // The one fixture value fills both numbers of the statistic.
    for (const auto& [id, value] : fixture.stats) spec.stats.push_back({id, value, value});
    for (std::size_t kind = 0; kind < fixture.pieceIds.size(); ++kind)
        spec.pieces[kind] = refTo(fixture.pieceIds[kind]);
    for (const auto& [id, count] : fixture.inventory) spec.inventory.push_back({refTo(id), count, 0});
    spec.equipment = fixture.equipment;
    BufferWriter out;
    // The false flag selects a different form from the one the map writer tests use, which pass
    // true.
    writeCharacterEntry(out, spec, {version, false});
    return out.data();
}

}  // namespace yeb::test
