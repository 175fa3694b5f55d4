/*
 * Keeps the order in which a party's members follow one another and which of them the player
 * controls. A link is a character's followTarget, an index into the characters of the player's map
 * or -1, while controlledMember is a position in the party list, so the functions translate
 * between the two. Links and AI fields change together, because the leader has no AI and the
 * followers walk by it.
 */
#include "world/party_leadership.h"

#include "world/character_steps.h"
#include "world/command_word.h"
#include "world/world_numbers.h"

namespace yeb {

namespace {

struct Party {
    Player& player;
    Map& map;
    Character& characterOf(std::int32_t member) {
        return element(map.characters, element(player.party, member).character);
    }
};

Party partyOf(const WorldContext& world, std::int32_t player) {
    Player& p = element(world.state.players, player);
    return Party{p, world.state.maps[p.mapIndex]};
}

void stopAi(Character& c) {
    c.aiBehaviour = 0;
    c.autoMoveStyle = 0;
    c.aiEnabled = 0;
}

void startFollowing(Character& c) {
    c.autoMoveStyle = command::Follow;
    c.aiEnabled = AiDrivenBit;
}

}  // namespace

bool ableToLead(const Character* c) {
    if (c == nullptr || c->nonExistent != 0 || c->state == CharacterDying || c->state == CharacterDead) return false;
    // A character without statistics has no hit points to lose: it never falls.
    return c->stats.empty() || c->stats[HitPoints].current > 0;
}

void setPartyLeader(const WorldContext& world, std::int32_t player, std::int32_t member) {
    Party party = partyOf(world, player);
    const std::int32_t newLeader = element(party.player.party, member).character;
    Character& n = party.characterOf(member);
    if (party.player.controlledMember >= 0) {
        const std::int32_t oldLeader = element(party.player.party, party.player.controlledMember).character;
        startFollowing(party.characterOf(party.player.controlledMember));
        centreOnCell(world, party.player.mapIndex, oldLeader);
        Character& o = party.characterOf(party.player.controlledMember);
        // With A leading, B behind A and C behind B, giving B the lead makes C follow A here and A
        // follow B below, so the line becomes B, A, C.
        if (n.followTarget >= 0) {
            const std::int32_t above = n.followTarget;
            for (std::int32_t i = 0; i < static_cast<std::int32_t>(party.player.party.size()); ++i) {
                Character& c = party.characterOf(i);
                if (c.followTarget == newLeader) c.followTarget = above;
            }
        }
        // Set after the loop, which would otherwise take this new link for one of the new leader's
        // followers and turn the old leader to itself.
        o.followTarget = newLeader;
    }
    // Comes after the old leader was set to follow: when member already leads, this undoes it on
    // the same character.
    stopAi(n);
    n.followTarget = -1;
    n.aiState = 0;
    party.player.controlledMember = member;
}

void detachPartyMember(const WorldContext& world, std::int32_t player, std::int32_t member) {
    Party party = partyOf(world, player);
    const std::int32_t detached = element(party.player.party, member).character;
    Character& d = party.characterOf(member);
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(party.player.party.size()); ++i) {
        Character& c = party.characterOf(i);
        if (c.followTarget != detached) continue;
        // True until a follower in play takes control; followers found after that are only
        // relinked.
        if (party.player.controlledMember == member) {
            stopAi(party.characterOf(party.player.controlledMember));
            startFollowing(c);
            if (c.nonExistent == 0) party.player.controlledMember = i;
        }
        c.followTarget = d.followTarget;
    }
    if (party.player.controlledMember == member) {
        party.player.controlledMember = -1;
    } else if (party.player.controlledMember >= 0) {
        // Also ends the AI the loop gave a follower just before it took control.
        stopAi(party.characterOf(party.player.controlledMember));
    }
    // Cleared last, as the loop hands this link on.
    d.followTarget = -1;
}

void rejoinParty(const WorldContext& world, std::int32_t player, std::int32_t member) {
    Party party = partyOf(world, player);
    if (party.player.controlledMember == member) return;
    const std::int32_t leader = party.player.controlledMember;
    const std::int32_t followed = leader >= 0 ? element(party.player.party, leader).character : -1;
    Character& c = party.characterOf(member);
    startFollowing(c);
    c.aiBehaviour = 0;  // what it was doing when it fell would outrank the following
    c.followTarget = followed;
    c.aiState = 0;
}

}  // namespace yeb
