/*
 * Guards the lookup of a character by map index and hands script runs, random draws and error text
 * to the world's services.
 */
#include "world/combat_access.h"

namespace yeb {

const Character* memberCharacter(const WorldContext& world, std::int32_t map, std::int32_t character) {
    // Map -1 passes; anything lower or past upper() gives nullptr.
    if (map < -1 || map > world.state.maps.upper()) return nullptr;
    return entryOrNull(world.state.maps[map].characters, character);
}

Variant raiseEvent(const WorldContext& world, const ScriptRun& run) {
    return world.services.runScript(run);
}

float drawRandom(const WorldContext& world) {
    return world.services.random();
}

void logWorldError(const WorldContext& world, std::u16string_view text) {
    world.services.logError(text);
}

}  // namespace yeb
