#pragma once
// Party members' characters for game information fixtures, written by the map writer. Kept in a file of its
// own: the map writer's and the data-file writer's statistic specs share a name.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "support/buffer_writer.h"
#include "support/container_writer.h"

namespace yeb::test {

struct PartyCharacterFixture {
    std::uint8_t nonExistent = 0;
    std::vector<std::pair<Identifier, std::int32_t>> stats;      // identifier, current = maximum
    std::array<Identifier, 12> pieceIds{};                       // by piece kind
    std::vector<std::pair<Identifier, std::int32_t>> inventory;  // item, count
    std::vector<std::array<Identifier, 2>> equipment;            // area, item
};

// The stored character in the form of the given game information version.
Bytes writePartyCharacter(const PartyCharacterFixture& fixture, std::int32_t version);

}  // namespace yeb::test
