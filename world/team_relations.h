#pragma once
// Whether one team regards another as hostile. A team number outside the game's teams (a script or a
// damaged file may store any number) regards no one as hostile and is regarded as hostile by no one.
#include <cstdint>
#include <vector>

#include "data/game/game_state.h"
#include "world/world_numbers.h"

namespace yeb {

inline bool hostileTowards(const std::vector<Team>& teams, std::int32_t team, std::int32_t towards) {
    const Team* own = entryOrNull(teams, team);
    if (own == nullptr || entryOrNull(teams, towards) == nullptr) return false;
    const std::int32_t* relation = entryOrNull(own->relations, towards);
    return relation != nullptr && *relation < 0;
}

}  // namespace yeb
