#pragma once
// How one team regards another. A team number that names no entry of the team table (a character without a
// team, a corrupt map) regards nobody as hostile and is regarded so by nobody, rather than ending the game.
#include <cstdint>
#include <vector>

#include "game/game_state.h"
#include "world/world_numbers.h"

namespace yeb {

inline bool hostileTowards(const std::vector<Team>& teams, std::int32_t team, std::int32_t towards) {
    const Team* own = entryOrNull(teams, team);
    if (own == nullptr || entryOrNull(teams, towards) == nullptr) return false;
    const std::int32_t* relation = entryOrNull(own->relations, towards);
    return relation != nullptr && *relation < 0;
}

}  // namespace yeb
