/*
 * Turns the dynamic objects, vehicles, turrets, spawns and weather of a map's JSON into the specs
 * the map writer takes. Names are resolved through DemoSources, so looks, types, items and teams
 * must be declared before a map is packed. Headings are written in degrees and stored in radians;
 * positions are map pixels, except a turret's, which is a cell. A spawn is built from one JSON
 * record by two functions, spawnSpec for its timing and spawnTemplate for the character, and
 * packWeather fills in a header that the caller owns.
 */
#include "pack_map_objects.h"

#include "base/geometry.h"
#include "game/map_records.h"
#include "pack_characters.h"

namespace yeb::demo {
namespace {

using namespace test;

// A heading of 90 becomes a quarter of FullTurn.
constexpr float RadiansPerDegree = FullTurn / 360.0f;

// The point must be present, unlike a character's position, which falls back to 0, 0.
std::array<float, 2> pointField(const Json& record, const char* key, const std::string& file) {
    const auto point = required<std::vector<float>>(record, key);
    if (point.size() != 2) throw SourceError(file + ": \"" + key + "\" is x and y in map pixels");
    return {point[0], point[1]};
}

// A density of particles per cell, 0 to 4: more would only hit the runtime's cap.
float densityField(const Json& record, const std::string& file) {
    const float density = field(record, "density", 0.0f);
    // Written as a negated range so that a value for which every comparison is false is refused as
    // well.
    if (!(density >= 0.0f && density <= 4.0f)) throw SourceError(file + ": a weather density is 0 to 4 per cell");
    return density;
}

// A speed range [least, most] in map pixels per millisecond.
std::array<float, 2> speedField(const Json& record, const std::string& file) {
    const auto speed = field(record, "speed", std::vector<float>{0.0f, 0.0f});
    // The size is tested first because the rest reads both elements. Least being 0 or more and not
    // above most also keeps most from being negative; equal ends give one fixed speed.
    if (speed.size() != 2 || !(speed[0] >= 0.0f && speed[0] <= speed[1]))
        throw SourceError(file + ": a weather speed is [least, most], 0 or more");
    return {speed[0], speed[1]};
}

std::array<std::uint8_t, 2> alphaField(const Json& record, const std::string& file) {
    const auto alpha = field(record, "alpha", std::vector<int>{255, 255});
    // Together the three comparisons keep both numbers within 0 to 255, so the casts below lose
    // nothing. [200, 100] is refused for its order. Without "alpha" both ends are 255, fully
    // opaque.
    if (alpha.size() != 2 || alpha[0] < 0 || alpha[1] > 255 || alpha[0] > alpha[1])
        throw SourceError(file + ": a weather alpha is [least, most], 0 to 255");
    return {static_cast<std::uint8_t>(alpha[0]), static_cast<std::uint8_t>(alpha[1])};
}

}  // namespace

// A look standing on the map, centred on its position and lit as the ground under it.
DynamicObjectSpec dynamicObjectSpec(const DemoSources& sources, const Json& record, const std::string& file) {
    DynamicObjectSpec plan;
    plan.name = utf16(required<std::string>(record, "name"));
    plan.look = refTo(sources.idOf("look", required<std::string>(record, "look"), file));
    const auto [x, y] = pointField(record, "position", file);
    plan.x = x;
    plan.y = y;
    // The event table has no words for this owner, so its scripts are keyed by number, "0" to "7".
    plan.scripts = ownerScripts<8>(sources, record, "dynamic object", file);
    return plan;
}

VehicleSpec vehicleSpec(const DemoSources& sources, const Json& record, const std::string& file) {
    VehicleSpec plan;
    plan.name = utf16(required<std::string>(record, "name"));
    plan.vehicleType = refTo(sources.idOf("vehicle", required<std::string>(record, "type"), file));
    const auto [x, y] = pointField(record, "position", file);  // the middle of the vehicle
    plan.x = x;
    plan.y = y;
    plan.angle = field(record, "angle", 0.0f) * RadiansPerDegree;
    // One number sets both, so a vehicle starts with its full hit points, 50 when none are given.
    plan.hp = plan.maxHp = field(record, "hp", 50);
    plan.shadow = 1;
    plan.shadowColor = static_cast<std::int32_t>(0x80000000u);
    // Only "action" has a word for vehicles; the other slots, up to 8, are given as numbers.
    plan.scripts = ownerScripts<9>(sources, record, "vehicle", file);
    return plan;
}

TurretSpec turretSpec(const DemoSources& sources, const Json& record, const std::string& file) {
    TurretSpec plan;
    plan.name = utf16(required<std::string>(record, "name"));
    plan.turretType = refTo(sources.idOf("turret", required<std::string>(record, "type"), file));
    plan.weapon = refTo(sources.idOf("item", required<std::string>(record, "weapon"), file));
    const auto cell = required<std::vector<std::int32_t>>(record, "cell");
    if (cell.size() != 2) throw SourceError(file + ": a cell is a column and a row");
    // The result is the corner of the cell where it begins, not its middle: column 3 gives 3 *
    // CellSize.
    plan.x = cell[0] * CellSize;
    plan.y = cell[1] * CellSize;
    plan.direction = field(record, "facing", 0.0f) * RadiansPerDegree;
    // Taken as written and not converted from degrees, unlike the headings around it.
    plan.rotationSpeed = field(record, "turnSpeed", 0.003f);
    // No limits on where it turns, unless the map gives the two headings it sweeps between.
    plan.angleMin = UnlimitedTurnFrom;
    plan.angleMax = UnlimitedTurnTo;
    // The two headings keep their written order and are neither sorted nor wrapped: [350, 10] puts
    // 350 degrees in angleMin and 10 in angleMax.
    if (record.contains("limits")) {
        const auto limits = required<std::vector<float>>(record, "limits");
        if (limits.size() != 2) throw SourceError(file + ": a turret's limits are two headings");
        plan.angleMin = limits[0] * RadiansPerDegree;
        plan.angleMax = limits[1] * RadiansPerDegree;
    }
    // The same for every turret; the map cannot set it.
    plan.trackTolerance = 0.05f;
    const bool automatic = field(record, "automatic", false);
    const bool manned = field(record, "manned", true);
    // The fourth byte is automatic and the fifth manned, each read on its own, so a turret may be
    // both or neither. With neither field given, the bytes are 0, 0, 0, 0, 1.
    plan.flags = {0, 0, 0, static_cast<std::uint8_t>(automatic ? 1 : 0), static_cast<std::uint8_t>(manned ? 1 : 0)};
    // Stored as the index of the team; without the field the spec keeps its own default.
    if (record.contains("team")) plan.team = sources.indexOf("team", record.at("team").get<std::string>(), file);
    plan.range = field(record, "range", 400);
    plan.shadow = 1;
    plan.shadowColor = static_cast<std::int32_t>(0x80000000u);
    plan.scripts = ownerScripts<10>(sources, record, "turret", file);
    return plan;
}

// A spawn waits until the party comes within its radius, then brings out a copy of its character after its delay
// and one more each interval, up to its count (0: without end), never more living at once than simultaneous
// (0: no limit). Times are in ms.
SpawnSpec spawnSpec(const DemoSources& sources, const Json& record, const std::string& file) {
    SpawnSpec plan;
    plan.name = utf16(required<std::string>(record, "name"));
    const auto [x, y] = pointField(record, "position", file);
    plan.x = x;
    plan.y = y;
    // With none of these fields given, the spawn has no delay, a count of 1, no limit on living
    // copies and a radius of 0.
    plan.delay = field(record, "delay", 0);
    plan.interval = field(record, "interval", 1000);
    plan.count = field(record, "count", 1);
    plan.simultaneous = field(record, "simultaneous", 0);
    plan.radius = field(record, "radius", 0);
    if (plan.delay < 0 || plan.interval < 0 || plan.count < 0 || plan.simultaneous < 0 || plan.radius < 0)
        throw SourceError(file + ": a spawn's delay, interval, count, simultaneous and radius are 0 or more");
    // Spawn events have no words either, so the keys are the numbers "0" to "3".
    plan.scripts = ownerScripts<4>(sources, record, "spawn", file);
    return plan;
}

// Builds the character a spawn copies, from the same JSON record that spawnSpec reads.
CharacterSpec spawnTemplate(const DemoSources& sources, const Json& record, const std::string& file) {
    const Json& character = objectField(record, "character");
    // objectField gives an empty object when the key is missing, so this catches both a missing
    // character and an empty one.
    if (character.empty()) throw SourceError(file + ": a spawn names the \"character\" it brings out");
    // Refused because the spawn's own position is written over it below, and a second one would be
    // lost without notice.
    if (character.contains("position")) throw SourceError(file + ": a spawn's character stands on the spawn");
    CharacterSpec plan = characterSpec(sources, character, file);
    const auto [x, y] = pointField(record, "position", file);
    plan.x = x;
    plan.y = y;
    return plan;
}

// Clouds and rain are independent. A part that is missing or empty leaves its header fields as the
// caller had them.
void packWeather(const DemoSources& sources, const Json& map, MapHeaderSpec& header, const std::string& file) {
    const Json& weather = objectField(map, "weather");
    const Json& clouds = objectField(weather, "clouds");
    if (!clouds.empty()) {
        const auto looks = required<std::vector<std::string>>(clouds, "looks");
        // The upper limit is the size of the header's array, which the message gives in words, so
        // the two must change together.
        if (looks.empty() || looks.size() > header.cloudLooks.size())
            throw SourceError(file + ": clouds have one to three looks");
        // Every slot is filled by going round the list again: looks a and b give a, b, a, and a
        // single look fills all three.
        for (std::size_t i = 0; i < header.cloudLooks.size(); ++i)
            header.cloudLooks[i] = refTo(sources.idOf("look", looks[i % looks.size()], file));
        header.cloudDensity = densityField(clouds, file);
        header.cloudDirection = field(clouds, "direction", 0.0f) * RadiansPerDegree;
        const auto [least, most] = speedField(clouds, file);
        header.cloudSpeedMin = least;
        header.cloudSpeedMax = most;
        const auto [alphaLeast, alphaMost] = alphaField(clouds, file);
        // Flipped at random so no two look alike; a look lit from above may keep its way up.
        header.cloudBytes = {alphaLeast, alphaMost, static_cast<std::uint8_t>(field(clouds, "flipDown", true) ? 1 : 0),
                             static_cast<std::uint8_t>(field(clouds, "flipAcross", true) ? 1 : 0)};
    }
    const Json& rain = objectField(weather, "rain");
    if (!rain.empty()) {
        // Rain has one look, stored as a bare identifier, whereas the cloud looks go through
        // refTo.
        header.rainLook = sources.idOf("look", required<std::string>(rain, "look"), file);
        header.rainDensity = densityField(rain, file);
        const auto [least, most] = speedField(rain, file);
        header.rainSpeedMin = least;
        header.rainSpeedMax = most;
        // The pair from alphaField is stored whole, least first; rain has no direction or flips to
        // set.
        header.rainAlpha = alphaField(rain, file);
    }
}

}  // namespace yeb::demo
