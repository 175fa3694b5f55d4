#include "world/update/weather_items_spawns.h"

#include <algorithm>
#include <cmath>

#include "data/held_sums.h"
#include "game/name_index.h"
#include "script/run_budget.h"
#include "world/map_moves.h"
#include "world/spatial_index.h"
#include "world/update/local_character.h"
#include "world/update/looks.h"

namespace yeb {
namespace {

struct Extent {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

Extent extentOf(const DynamicObjectType* type) {
    if (type == nullptr) return {};
    return {type->boundsLeft, type->boundsTop, type->boundsRight, type->boundsBottom};
}

// The particles in use: those up to the list's upper bound, as far as records were kept for them.
template <class Particle>
std::size_t inUse(const std::vector<Particle>& list, std::int32_t upper) {
    return std::min(list.size(), static_cast<std::size_t>(std::max(upper + 1, 0)));
}

// A particle that has wholly left one edge comes back in just beyond the opposite one.
void wrap(float& x, float& y, const Extent& e, float width, float height) {
    if (x + e.right < 0.0f) {
        x = width - e.left;
    } else if (x + e.left > width) {
        x = -e.right;
    }
    if (y + e.bottom < 0.0f) {
        y = height - e.top;
    } else if (y + e.top > height) {
        y = -e.bottom;
    }
}

void advanceLook(const WorldContext& world, MapItem& item, std::int32_t elapsedMs) {
    if (item.lookClock < 1 || item.look < 0) return;
    const DynamicObjectType* type = lookOf(world, item.look);
    if (type == nullptr) return;  // nothing to play: the animation is over as it starts
    item.lookClock = addHeld(item.lookClock, elapsedMs);
    // The clock stays at the end of the look's animation until the item returns. A look of cells runs one
    // millisecond past its span before it is set back there.
    const std::int32_t last = lookSpan(*type);
    const bool keyed = !type->keyAnimations.empty();
    if (item.lookClock > wholeSum(last, keyed ? 0 : 1)) item.lookClock = last;
}

bool playerNear(const WorldContext& world, std::int32_t map, const Spawn& spawn) {
    const std::int32_t c = localCharacterOn(world, map);
    if (c < 0) return false;
    const Character& player = world.state.maps[map].characters[static_cast<std::size_t>(c)];
    const double dx = static_cast<double>(player.x) - spawn.x;
    const double dy = static_cast<double>(player.y) - spawn.y;
    const double radius = spawn.activationRadius;
    return dx * dx + dy * dy <= radius * radius;
}

// Every interval below a millisecond is one: an interval of 0 would leave no schedule to follow.
std::int32_t intervalOf(const Spawn& spawn) {
    return std::max(spawn.interval, 1);
}

// Whether the spawn counts this frame: not paused, activated, below its living limit, not finished. A spawn with a
// count has finished once its clock reached its last copy's time and it has made its count: the copies a catch-up
// left for the frames after still come when the clock has passed that time.
bool counting(const WorldContext& world, std::int32_t map, const Spawn& spawn) {
    if (spawn.paused != 0) return false;
    if (spawn.activationRadius != 0 && spawn.time <= 0 && !playerNear(world, map, spawn)) return false;
    if (spawn.simultaneous != 0 && spawn.linkedCharacter != -1 &&
        static_cast<std::int64_t>(spawn.born) - spawn.died >= spawn.simultaneous) {
        return false;
    }
    const std::int64_t end =
        static_cast<std::int64_t>(spawn.delay) + (static_cast<std::int64_t>(spawn.count) - 1) * intervalOf(spawn);
    return spawn.count == 0 || spawn.time < end || spawn.born < spawn.count;
}

Spawn* spawnAt(const WorldContext& world, std::int32_t map, std::int32_t index) {
    auto& spawns = world.state.maps[map].spawns;
    return static_cast<std::size_t>(index) < spawns.size() ? &spawns[static_cast<std::size_t>(index)] : nullptr;
}

void raise(const WorldContext& world, std::int32_t map, std::int32_t index, std::int32_t event) {
    const Spawn* spawn = spawnAt(world, map, index);
    if (spawn == nullptr) return;
    ScriptRun run;
    run.ownerKind = ScriptOwnerKind::spawn;
    run.ownerIndex = index;
    run.event = event;
    run.map = map;
    run.relateCharacter = spawn->linkedCharacter;
    world.services.runScript(run);
}

// Appends a copy of the template as it is now, after the events that may have changed it.
void copyTemplate(const WorldContext& world, std::int32_t map, std::int32_t child) {
    auto& characters = world.state.maps[map].characters;
    if (child < 0 || static_cast<std::size_t>(child) >= characters.size()) return;
    Character copy = characters[static_cast<std::size_t>(child)];
    copy.nonExistent = 0;
    standAlone(world.state.maps[map], child, copy);
    for (Script& script : copy.scripts) script.running = 0;
    characters.push_back(std::move(copy));
    world.state.workDone += ObjectCopyUnits;
    const auto added = static_cast<std::int32_t>(characters.size()) - 1;
    notePlaced(world, map, IndexedKind::Character, added);
    noteNamed(world.state.maps[map], NamedKind::Character, added);
}

// A copy is due only once the clock has passed the delay: an event that set the clock back (a `Reset`) ends the
// frame's copies. A spawn without a count whose born count a line set at the most a count holds makes no more: its
// next would pass the bound.
bool due(const Spawn& spawn) {
    if (spawn.time <= spawn.delay) return false;
    const std::int64_t dueCount = (static_cast<std::int64_t>(spawn.time) - spawn.delay) / intervalOf(spawn) + 1;
    return spawn.born < dueCount && spawn.born < LargestWhole && (spawn.count == 0 || spawn.born < spawn.count);
}

void runSpawn(const WorldContext& world, std::int32_t map, std::int32_t index, std::int32_t elapsedMs) {
    Spawn* spawn = spawnAt(world, map, index);
    if (!counting(world, map, *spawn)) return;
    spawn->time = addHeld(spawn->time, elapsedMs);
    const std::int32_t most = spawn->interval < 1 && spawn->count == 0 ? 1 : MostCopiesAFrame;
    for (std::int32_t made = 0; made < most; ++made) {
        if (!due(*spawn)) return;
        ++spawn->born;
        if (spawn->born == 1) raise(world, map, index, SpawnFirstEvent);
        raise(world, map, index, SpawnEachEvent);
        // The scripts may have changed the spawn or the map's lists: everything is read anew.
        spawn = spawnAt(world, map, index);
        if (spawn == nullptr) return;
        copyTemplate(world, map, spawn->linkedCharacter);
        if (spawn->count != 0 && spawn->born == spawn->count) {
            raise(world, map, index, SpawnLastEvent);
            spawn = spawnAt(world, map, index);
            if (spawn == nullptr) return;
        }
    }
}

}  // namespace

void updateMapWeather(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs) {
    Map& m = world.state.maps[map];
    const float width = static_cast<float>((m.gridWidth + 1) * CellSize);
    const float height = static_cast<float>((m.gridHeight + 1) * CellSize);
    const float elapsed = static_cast<float>(frameElapsedMs);
    const float cosWind = std::cos(m.cloudDirection);
    const float sinWind = std::sin(m.cloudDirection);
    for (std::size_t i = 0; i < inUse(m.cloudParticles, m.cloudParticlesUpper); ++i) {
        CloudParticle& cloud = m.cloudParticles[i];
        cloud.animationMs = addHeld(cloud.animationMs, frameElapsedMs);
        if (cloud.speed == 0.0f) continue;
        cloud.x += cosWind * cloud.speed * elapsed;
        cloud.y += sinWind * cloud.speed * elapsed;
        wrap(cloud.x, cloud.y, extentOf(lookOf(world, cloud.look)), width, height);
    }
    const Extent drop = extentOf(lookOf(world, m.rainLook));
    for (std::size_t i = 0; i < inUse(m.rainParticles, m.rainParticlesUpper); ++i) {
        RainParticle& rain = m.rainParticles[i];
        rain.animationMs = addHeld(rain.animationMs, frameElapsedMs);
        if (rain.speed == 0.0f) continue;
        rain.x += cosWind * rain.speed * RainFallFactor * elapsed;
        rain.y += rain.speed * RainFallFactor * elapsed;
        wrap(rain.x, rain.y, drop, width, height);
    }
}

void updateMapItems(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs) {
    auto& items = world.state.maps[map].mapItems;
    for (std::size_t i = 0; i < items.size(); ++i) {
        MapItem& item = items[i];
        if (item.respawnMs != 0 && item.respawnCounter >= 1) {
            item.respawnCounter -= frameElapsedMs;
            if (item.respawnCounter <= 0) {
                item.lookClock = 0;  // the container is closed again
                notePlaced(world, map, IndexedKind::MapItem, static_cast<std::int32_t>(i));
            }
        }
        advanceLook(world, item, frameElapsedMs);
    }
}

void updateMapSpawns(const WorldContext& world, std::int32_t map, std::int32_t frameElapsedMs) {
    const auto count = static_cast<std::int32_t>(world.state.maps[map].spawns.size());
    for (std::int32_t s = 0; s < count && spawnAt(world, map, s) != nullptr; ++s) {
        runSpawn(world, map, s, frameElapsedMs);
    }
}

}  // namespace yeb
