/*
 * Walks every player's party in index order, only reading the state, and raises on the first
 * experience outside the Amount range. A state with no players or empty parties passes.
 */
#include "save/saved_quantities.h"

#include <string>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "data/quantities.h"

namespace yeb {

void checkSavedQuantities(const GameState& state) {
    for (std::size_t p = 0; p < state.players.size(); ++p) {
        const std::vector<PartyMember>& party = state.players[p].party;
        for (std::size_t i = 0; i < party.size(); ++i) {
            if (withinQuantity(Quantity::Amount, party[i].experience)) continue;
            // Both indices count from 0, as the loops do.
            raise(err::Overflow, u"Saved game: players[" + toText(static_cast<long long>(p)) + u"].party[" +
                                     toText(static_cast<long long>(i)) + u"].experience is out of range");
        }
    }
}

}  // namespace yeb
