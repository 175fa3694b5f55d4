// Party members: experience (settled into levels by the world), the next level's threshold, the member's
// name, and whether it is in the active party: a member that joins falls in behind the last of the follow
// chain, one that leaves is released from the chain and leaves the world with its entry kept.

#include "members/objects/object_fields.h"
#include "members/objects/object_members.h"
#include "script/value_words.h"
#include "world/experience.h"
#include "world/party_leadership.h"
#include "world/spatial_index.h"

namespace yeb {
namespace {

// Gives null instead of raising, so chainTail can skip a member without a character while join and
// InParty turn the same case into a subscript error. The pointer leads into the map's character
// list and must not be kept across anything that may resize it.
Character* characterOf(GameState& state, const Player& player, const PartyMember& member) {
    // -1 is an accepted map slot, and upper() is itself a valid index, so both ends of the range
    // are included.
    if (player.mapIndex < -1 || player.mapIndex > state.maps.upper()) return nullptr;
    auto& characters = state.maps[player.mapIndex].characters;
    if (member.character < 0 || static_cast<std::size_t>(member.character) >= characters.size()) return nullptr;
    return &characters[static_cast<std::size_t>(member.character)];
}

// The present member whose character nobody else of the party follows; -1 when there is none.
std::int32_t chainTail(GameState& state, const Player& player, std::size_t joining) {
    // Returns the first match in party order. If character 5 follows character 3 and nobody
    // follows 5, then 3 is passed over and 5 is returned.
    for (std::size_t i = 0; i < player.party.size(); ++i) {
        const Character* candidate = characterOf(state, player, player.party[i]);
        if (i == joining || candidate == nullptr || candidate->nonExistent != 0) continue;
        bool followed = false;
        for (std::size_t j = 0; j < player.party.size() && !followed; ++j) {
            const Character* other = characterOf(state, player, player.party[j]);
            // The joining member's own link is left out, because a target kept from earlier could
            // make the real tail look followed.
            followed = j != joining && other != nullptr && other->followTarget == player.party[i].character;
        }
        if (!followed) return player.party[i].character;
    }
    return -1;
}

void join(GameState& state, Player& player, std::size_t index) {
    Character* joining = characterOf(state, player, player.party[index]);
    if (joining == nullptr) raise(err::Subscript);
    const std::int32_t tail = chainTail(state, player, index);
    // The joiner takes control only when no member has it.
    if (player.controlledMember < 0) player.controlledMember = static_cast<std::int32_t>(index);
    joining->followTarget = tail;
    joining->nonExistent = 0;
    notePlaced(state.maps[player.mapIndex], IndexedKind::Character, player.party[index].character);
    // Without a tail there is nobody to stand beside, so the joiner keeps its own position and its
    // target of -1.
    if (tail < 0) return;
    const Character& last = state.maps[player.mapIndex].characters[static_cast<std::size_t>(tail)];
    joining->x = last.x;
    joining->y = last.y;
    joining->z = last.z;
    joining->direction = last.direction;
}

void servePartyMember(const WorldContext& world, MemberCall& call) {
    GameState& state = world.state;
    // For a party member the owner is a player's index and not a map, and the reference's value is
    // the place in that player's party. That is why this table does its own lookup instead of
    // using serveObject.
    const std::int32_t playerIndex = call.object.owner.toLong();
    if (playerIndex < 0 || static_cast<std::size_t>(playerIndex) >= state.players.size()) raise(err::Subscript);
    Player& player = state.players[static_cast<std::size_t>(playerIndex)];
    PartyMember& member = objectRecord(player.party, call.object);
    const auto index = static_cast<std::size_t>(call.object.value.toLong());
    const std::u16string_view word = call.parts.front();
    if (word == u"Experience") {
        if (!call.assign) {
            call.pending = Variant::fromLong(member.experience);
            return;
        }
        member.experience = call.assigned().number(Quantity::Amount).toLong();
        // Adding 0 points leaves the total just stored as it is and serves only to settle it into
        // levels, so the store has to come first.
        addExperience(world, playerIndex, static_cast<std::int32_t>(index), 0);
    } else if (word == u"ExperienceNextLevel") {
        refuseAssignment(call, u"You cannot alter the experience for next level.");
        // Worked out from the current level on each read; no field holds it.
        call.pending = Variant::fromLong(experienceThreshold(member, member.level));
    } else if (word == u"Name") {
        // Changes the name in the party entry; the name in the character's own record is not
        // touched here.
        textMember(call, member.name);
    } else if (word == u"InParty") {
        if (!call.assign) {
            const Character* character = characterOf(state, player, member);
            // A member without a character is an error on a read too, and is not reported as being
            // outside the party.
            if (character == nullptr) raise(err::Subscript);
            call.pending = Variant::fromInteger(character->nonExistent == 0 ? 1 : 0);
            return;
        }
        if (call.assigned().flag()) {
            join(state, player, index);
            return;
        }
        detachPartyMember(world, playerIndex, static_cast<std::int32_t>(index));
        // The player, entry and character are looked up afresh after the detachment, so nothing
        // below relies on references taken before that call.
        Character* leaving = characterOf(state, state.players[static_cast<std::size_t>(playerIndex)],
                                         state.players[static_cast<std::size_t>(playerIndex)].party[index]);
        if (leaving == nullptr) raise(err::Subscript);
        leaving->nonExistent = 1;
        // Told after nonExistent is set, so that the character's new state is already in the
        // record.
        notePlaced(state.maps[state.players[static_cast<std::size_t>(playerIndex)].mapIndex], IndexedKind::Character,
                   state.players[static_cast<std::size_t>(playerIndex)].party[index].character);
    } else {
        unknownMember(call);
    }
}

constexpr NumericInput PartyMemberInputs[] = {
    {u"Experience", AssignedValue, Quantity::Amount},
};

}  // namespace

void registerPartyMemberMembers(ScriptEngine& engine) {
    const WorldContext& world = engine.context().world;
    // The table keeps a reference to the engine's world context, which therefore has to outlive
    // it.
    engine.members().addObjectTable(ScriptValueKind::partyMember,
                                    [&world](MemberCall& call) { servePartyMember(world, call); });
    engine.members().declareInputs(ScriptValueKind::partyMember, PartyMemberInputs);
}

}  // namespace yeb
