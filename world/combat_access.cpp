#include "world/combat_access.h"

#include <limits>

#include "base/error.h"

namespace yeb {

const Character* memberCharacter(const WorldContext& world, std::int32_t map, std::int32_t character) {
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

std::int32_t wholeOf(std::int64_t value) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
        raise(err::Overflow);
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t addWhole(std::int32_t a, std::int32_t b) {
    return wholeOf(static_cast<std::int64_t>(a) + b);
}
std::int32_t subtractWhole(std::int32_t a, std::int32_t b) {
    return wholeOf(static_cast<std::int64_t>(a) - b);
}
std::int32_t multiplyWhole(std::int32_t a, std::int32_t b) {
    return wholeOf(static_cast<std::int64_t>(a) * b);
}

Currency addMoney(Currency a, Currency b) {
    Currency sum;
    if (__builtin_add_overflow(a.scaled, b.scaled, &sum.scaled)) raise(err::Overflow);
    return sum;
}

}  // namespace yeb
