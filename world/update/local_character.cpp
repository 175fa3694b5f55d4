/*
 * Decides which character the player at this machine controls on a given map, and re-aims the
 * camera when the character that just moved is the one it follows.
 */
#include "world/update/local_character.h"

#include "world/world_numbers.h"

namespace yeb {

std::int32_t localCharacterOn(const WorldContext& world, std::int32_t map) {
    const GameState& state = world.state;
    const Player* player = entryOrNull(state.players, state.localPlayer);
    if (player == nullptr || player->mapIndex != map || player->controlledMember < 0) return -1;
    const PartyMember* member = entryOrNull(player->party, player->controlledMember);
    if (member == nullptr || entryOrNull(state.maps[map].characters, member->character) == nullptr) return -1;
    return member->character;
}

void updateCameraFor(const WorldContext& world, std::int32_t map, std::int32_t character) {
    const GameState& state = world.state;
    // Each map has its own character list, so an index counts only together with its map:
    // character 3 of another map is not followed here.
    const bool follows = state.cameraFollowKind == FollowCharacter
                             ? state.cameraFollowMap == map && state.cameraFollowIndex == character
                             : localCharacterOn(world, map) == character;
    if (follows) world.services.updateCameraTarget();
}

}  // namespace yeb
