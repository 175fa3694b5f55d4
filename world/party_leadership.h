#pragma once
// The follow chain of a party: the controlled member leads, the others follow one another under AI.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

// A character that can take the lead: in play, neither dying nor dead, with hit points (or no statistics). Every change
// of the controlled member asks this one test, so that the lead never goes to a character who cannot act.
bool ableToLead(const Character* c);

// Hands control to member: the old leader, put on its cell centre, follows the new one under AI; the new
// leader's followers take over whom it followed; the new leader follows nobody and has no AI.
void setPartyLeader(const WorldContext& world, std::int32_t player, std::int32_t member);

// Takes member out of the chain: its followers, under AI, follow whom it followed, and the first of them
// still in play takes control when member had it (else the party has no controlled member).
void detachPartyMember(const WorldContext& world, std::int32_t player, std::int32_t member);

// A member standing again after a fall follows the controlled member under AI, as a follower does.
void rejoinParty(const WorldContext& world, std::int32_t player, std::int32_t member);

}  // namespace yeb
