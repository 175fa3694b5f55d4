#include "world/update/weather_items_spawns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "world/map_moves.h"
#include "world/world_testing.h"

namespace yeb::test {
namespace {

// A 320 x 320 map whose cloud look 0 reaches 64 pixels about its origin; look 1 names no type.
struct WeatherTest : WorldFixture {
    void SetUp() override {
        addMap(9, 9);
        DynamicObjectType& look = data.dynamicObjectTypes.emplace_back();
        look.frames.resize(1);
        look.boundsLeft = -64.0f;
        look.boundsTop = -64.0f;
        look.boundsRight = 64.0f;
        look.boundsBottom = 64.0f;
    }
    Map& map() { return state.maps[0]; }
    CloudParticle& addCloud(float x, float y, float speed, std::int32_t look = 0) {
        CloudParticle& c = map().cloudParticles.emplace_back();
        c.x = x;
        c.y = y;
        c.speed = speed;
        c.look = look;
        map().cloudParticlesUpper = static_cast<std::int32_t>(map().cloudParticles.size()) - 1;
        return c;
    }
};

TEST_F(WeatherTest, CloudsDriftWithTheWindAndComeBackOverTheOtherEdge) {
    struct Case {
        const char* what;
        float wind;
        float x, y;
        std::int32_t look;
        float xAfter, yAfter;
    };
    const Case cases[] = {
        {"drifting east within the map", 0.0f, 100.0f, 160.0f, 0, 108.0f, 160.0f},
        {"east past 384", 0.0f, 380.0f, 160.0f, 0, -64.0f, 160.0f},
        {"west past -64", HalfTurn, -60.0f, 160.0f, 0, 384.0f, 160.0f},
        {"south past 384", QuarterTurn, 160.0f, 380.0f, 0, 160.0f, -64.0f},
        {"north past -64", -QuarterTurn, 160.0f, -60.0f, 0, 160.0f, 384.0f},
        {"a look of no type has no extent", 0.0f, 316.0f, 160.0f, 1, 0.0f, 160.0f},
    };
    for (const Case& c : cases) {
        map().cloudParticles.clear();
        map().cloudDirection = c.wind;
        addCloud(c.x, c.y, 0.5f, c.look);
        updateMapWeather(world, 0, 16);
        const CloudParticle& cloud = map().cloudParticles[0];
        EXPECT_NEAR(cloud.x, c.xAfter, 1e-3f) << c.what;
        EXPECT_NEAR(cloud.y, c.yAfter, 1e-3f) << c.what;
        EXPECT_EQ(cloud.animationMs, 16) << c.what;
    }
}

TEST_F(WeatherTest, RainFallsFiftyTimesItsSpeedAndDriftsWithTheWind) {
    struct Case {
        float wind;
        float dx;
    };
    for (const Case& c : {Case{QuarterTurn, 0.0f}, Case{0.0f, 5.0f}, Case{HalfTurn, -5.0f}}) {
        map().rainParticles.assign(1, RainParticle{100.0f, 100.0f, 0.01f, 0, 0});
        map().rainParticlesUpper = 0;
        map().cloudDirection = c.wind;
        updateMapWeather(world, 0, 10);
        EXPECT_NEAR(map().rainParticles[0].x, 100.0f + c.dx, 1e-4f) << c.wind;
        EXPECT_FLOAT_EQ(map().rainParticles[0].y, 105.0f) << c.wind;
    }
    // Drops wrap with the extent of the map's rain look.
    map().rainLook = 0;
    map().rainParticles[0].y = 380.0f;
    updateMapWeather(world, 0, 10);
    EXPECT_FLOAT_EQ(map().rainParticles[0].y, -64.0f);
}

TEST_F(WeatherTest, StillParticlesAgeAndRecordsPastTheUpperBoundRest) {
    addCloud(100.0f, 100.0f, 0.0f);
    addCloud(200.0f, 100.0f, 1.0f);
    map().cloudParticlesUpper = 0;  // the second record is kept but not in use
    map().rainParticles.assign(1, RainParticle{50.0f, 50.0f, 0.0f, 7, 0});
    map().rainParticlesUpper = 0;
    updateMapWeather(world, 0, 30);
    EXPECT_EQ(map().cloudParticles[0].x, 100.0f);
    EXPECT_EQ(map().cloudParticles[0].animationMs, 30);
    EXPECT_EQ(map().cloudParticles[1].x, 200.0f);
    EXPECT_EQ(map().cloudParticles[1].animationMs, 0);
    EXPECT_EQ(map().rainParticles[0].y, 50.0f);
    EXPECT_EQ(map().rainParticles[0].animationMs, 37);
}

// Map items: look 0 plays three cells of 100 ms, look 1 three keyframes 100 ms apart, look 2 has no pictures;
// look 3 plays two cells and look 4 three keyframes of the longest time a file holds.
struct MapItemTest : WorldFixture {
    void SetUp() override {
        addMap(9, 9);
        DynamicObjectType cells;
        cells.frames.resize(1);
        cells.frames[0].cells = 3;
        cells.frames[0].cellMs = 100;
        DynamicObjectType keyed = cells;
        keyed.keyAnimations.resize(3);
        keyed.frameMs = 100;
        DynamicObjectType longCells = cells, longKeyed = keyed;
        longCells.frames[0].cells = 2;
        longCells.frames[0].cellMs = INT32_MAX;
        longKeyed.frameMs = INT32_MAX;
        data.dynamicObjectTypes = {cells, keyed, DynamicObjectType{}, longCells, longKeyed};
        addMapItem(0, {0, 0, 10, 10});
    }
    MapItem& item() { return state.maps[0].mapItems[0]; }
};

TEST_F(MapItemTest, ATakenItemComesBackAfterItsRespawnTime) {
    item().respawnMs = 5000;
    item().respawnCounter = 5000;
    item().look = 0;
    item().lookClock = 1;
    for (std::int32_t t = 0; t < 4992; t += 16) updateMapItems(world, 0, 16);
    EXPECT_EQ(item().respawnCounter, 8);
    EXPECT_EQ(item().lookClock, 299);
    updateMapItems(world, 0, 16);
    EXPECT_LE(item().respawnCounter, 0);
    EXPECT_EQ(item().lookClock, 0);

    // Without a respawn time the item stays taken.
    item().respawnMs = 0;
    item().respawnCounter = Unlimited;
    updateMapItems(world, 0, 250);
    EXPECT_EQ(item().respawnCounter, Unlimited);
}

TEST_F(MapItemTest, AnOpenedLookPlaysOnceAndHoldsItsLastStep) {
    struct Case {
        const char* what;
        std::int32_t look;
        std::int32_t clockBefore;
        std::int32_t elapsedMs;
        std::int32_t clockAfter;
    };
    const Case cases[] = {
        {"cells: still playing", 0, 1, 150, 151},
        {"cells: held on the last cell", 0, 151, 250, 299},
        {"cells: exactly at the end", 0, 100, 200, 300},
        {"keyframes: held at the last key", 1, 151, 250, 200},
        {"at rest it does not start", 0, 0, 100, 0},
        {"drawn as an icon", -1, 5, 100, 5},
        {"a look with no pictures is over", 2, 5, 100, 5},
        {"a look of no type is over", 9, 5, 100, 5},
        {"long cells: still playing", 3, 1, 100, 101},
        {"long cells: stops at the held end", 3, INT32_MAX - 10, 100, INT32_MAX},
        {"long keyframes: stops at the held end", 4, INT32_MAX - 10, 100, INT32_MAX},
    };
    for (const Case& c : cases) {
        item().look = c.look;
        item().lookClock = c.clockBefore;
        updateMapItems(world, 0, c.elapsedMs);
        EXPECT_EQ(item().lookClock, c.clockAfter) << c.what;
    }
}

// One spawn on a 320 x 320 map at (100, 100) with a template character far from it.
struct SpawnTest : WorldFixture {
    std::int32_t templ = -1;
    void SetUp() override {
        addMap(9, 9);
        templ = addCharacter(0, 300.0f, 300.0f);
        character(0, templ).nonExistent = 1;
        Spawn& s = state.maps[0].spawns.emplace_back();
        s.x = 100.0f;
        s.y = 100.0f;
        s.linkedCharacter = templ;
    }
    Spawn& spawn() { return state.maps[0].spawns[0]; }
    std::size_t characters() { return state.maps[0].characters.size(); }
    std::vector<std::int32_t> events() {
        std::vector<std::int32_t> out;
        for (const ScriptRun& run : recorder.scripts) out.push_back(run.event);
        return out;
    }
};

TEST_F(SpawnTest, MakesItsCharactersOnScheduleThenStops) {
    spawn().delay = 1000;
    spawn().interval = 500;
    spawn().count = 3;
    struct Step {
        std::int32_t timeAfter;
        std::size_t characters;
        std::vector<std::int32_t> events;
    };
    std::vector<Step> steps;
    for (std::int32_t frame = 0; frame < 25; ++frame) {
        updateMapSpawns(world, 0, 100);
        if (characters() != (steps.empty() ? 1u : steps.back().characters)) {
            steps.push_back({spawn().time, characters(), events()});
        }
    }
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].timeAfter, 1100);
    EXPECT_EQ(steps[0].events, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(steps[1].timeAfter, 1500);
    EXPECT_EQ(steps[2].timeAfter, 2000);
    EXPECT_EQ(events(), (std::vector<std::int32_t>{0, 1, 1, 1, 2}));
    EXPECT_EQ(spawn().time, 2000);  // the clock stopped for good
    EXPECT_EQ(spawn().born, 3);
    for (const ScriptRun& run : recorder.scripts) {
        EXPECT_EQ(run.ownerKind, ScriptOwnerKind::spawn);
        EXPECT_EQ(run.ownerIndex, 0);
        EXPECT_EQ(run.relateCharacter, templ);  // the template, never the copy
    }
    EXPECT_EQ(character(0, 1).nonExistent, 0);
    EXPECT_EQ(character(0, 1).x, 300.0f);
}

TEST_F(SpawnTest, TheLivingLimitStopsTheClockUntilADeath) {
    spawn().interval = 500;
    spawn().simultaneous = 1;
    updateMapSpawns(world, 0, 100);
    EXPECT_EQ(spawn().born, 1);
    for (std::int32_t frame = 0; frame < 10; ++frame) updateMapSpawns(world, 0, 100);
    EXPECT_EQ(spawn().time, 100);
    spawn().died = 1;
    for (std::int32_t frame = 0; frame < 3; ++frame) updateMapSpawns(world, 0, 100);
    EXPECT_EQ(spawn().born, 1);
    updateMapSpawns(world, 0, 100);  // time reaches delay + interval
    EXPECT_EQ(spawn().time, 500);
    EXPECT_EQ(spawn().born, 2);

    // Without a template the spawn only raises its events, and no living limit holds it.
    spawn().linkedCharacter = -1;
    const std::size_t before = characters();
    updateMapSpawns(world, 0, 500);
    EXPECT_EQ(spawn().born, 3);
    EXPECT_EQ(characters(), before);
}

TEST_F(SpawnTest, ARadiusWaitsForThePlayerOnlyUntilTheClockStarts) {
    spawn().activationRadius = 100;
    spawn().delay = 1000;
    const std::int32_t hero = addCharacter(0, 250.0f, 100.0f);  // 150 pixels away
    addParty(0, {hero});
    updateMapSpawns(world, 0, 100);
    EXPECT_EQ(spawn().time, 0);
    character(0, hero).x = 200.0f;  // exactly at the radius
    state.players[0].mapIndex = 1;  // but the party is elsewhere
    updateMapSpawns(world, 0, 100);
    EXPECT_EQ(spawn().time, 0);
    state.players[0].mapIndex = 0;
    updateMapSpawns(world, 0, 100);
    EXPECT_EQ(spawn().time, 100);
    character(0, hero).x = 900.0f;  // walks away: the spawn keeps counting
    updateMapSpawns(world, 0, 100);
    EXPECT_EQ(spawn().time, 200);
}

TEST_F(SpawnTest, ALongFrameMakesEveryCharacterThatIsDue) {
    spawn().interval = 100;
    updateMapSpawns(world, 0, 250);
    EXPECT_EQ(spawn().born, 3);  // at 0, 100 and 200 ms past the delay
    EXPECT_EQ(characters(), 4u);
    spawn().paused = 1;
    updateMapSpawns(world, 0, 250);
    EXPECT_EQ(spawn().time, 250);
}

TEST_F(SpawnTest, ZeroIntervalNeverDividesByZero) {
    struct Case {
        std::int32_t count;
        std::int32_t bornAfterOneFrame;
    };
    // With a count, all that remain are due at once; without one, a character a frame.
    for (const Case& c : {Case{3, 3}, Case{0, 1}}) {
        spawn() = Spawn{};
        spawn().linkedCharacter = templ;
        spawn().count = c.count;
        updateMapSpawns(world, 0, 250);
        EXPECT_EQ(spawn().born, c.bornAfterOneFrame) << c.count;
    }
    updateMapSpawns(world, 0, 250);
    EXPECT_EQ(spawn().born, 2);
}

// A spawn without a count whose born count a line set at the most a count holds makes no more: the next would
// pass the count's bound, with its clock as far as it runs and every millisecond due.
TEST_F(SpawnTest, ABornCountAtItsBoundMakesNoMore) {
    spawn().interval = 1;
    spawn().born = INT32_MAX;
    spawn().time = INT32_MAX - 10;
    updateMapSpawns(world, 0, 100);
    EXPECT_EQ(spawn().born, INT32_MAX);
    EXPECT_EQ(characters(), 1u);
    EXPECT_TRUE(events().empty());
}

// A line pushed the clock of a spawn without a count far on: every copy its interval brought due comes, but no
// more than a frame's share at a time, so that no frame's work grows with the number the line gave.
TEST_F(SpawnTest, ACatchUpALineMadeComesAFramesShareAtATime) {
    spawn().interval = 1;
    spawn().time = 9'983;  // 10,000 copies due after the next 16 ms
    updateMapSpawns(world, 0, 16);
    EXPECT_EQ(spawn().born, MostCopiesAFrame);
    EXPECT_EQ(characters(), 1u + MostCopiesAFrame);
    updateMapSpawns(world, 0, 16);
    EXPECT_EQ(spawn().born, 2 * MostCopiesAFrame);
}

// A line pushed the clock of a spawn with a count near its end: the copies its frame's share leaves come on the
// frames after although the clock has passed the end, and the count is reached once, never passed.
TEST_F(SpawnTest, ACatchUpThatPassesTheEndStillMakesTheCount) {
    struct Case {
        const char* what;
        std::int32_t count;
        std::int32_t time;
        std::int32_t born;
    };
    const Case cases[] = {
        {"reached within the first share", 100, 90, 0},
        {"reached in the second share", 300, 290, 0},
        {"a line set the born count back", 600, 590, 10},
    };
    for (const Case& c : cases) {
        state.maps[0].characters.resize(1);
        recorder.scripts.clear();
        spawn().interval = 1;
        spawn().count = c.count;
        spawn().time = c.time;
        spawn().born = c.born;
        for (std::int32_t frame = 0; frame < 4; ++frame) updateMapSpawns(world, 0, 16);
        EXPECT_EQ(spawn().born, c.count) << c.what;
        EXPECT_EQ(characters(), 1u + static_cast<std::size_t>(c.count - c.born)) << c.what;
        const std::vector<std::int32_t> raised = events();
        EXPECT_EQ(std::count(raised.begin(), raised.end(), SpawnLastEvent), 1) << c.what;
        EXPECT_EQ(raised.back(), SpawnLastEvent) << c.what;
    }
}

// `Reset` in one of the spawn's own events starts it over from its delay on the next frame: the frame it came in
// makes no more, whatever its share had left.
TEST_F(SpawnTest, AResetInAnEventStartsOverOnTheNextFrame) {
    struct Case {
        const char* what;
        std::int32_t count;
        std::int32_t time;
        std::int32_t event;
        std::vector<std::int32_t> raised;
    };
    const Case cases[] = {
        {"in the event of each copy, amid a catch-up", 0, 9'983, SpawnEachEvent, {0, 1}},
        {"when the count is reached", 3, 0, SpawnLastEvent, {0, 1, 1, 1, 2}},
    };
    for (const Case& c : cases) {
        state.maps[0].characters.resize(1);
        recorder.scripts.clear();
        spawn() = Spawn{};
        spawn().linkedCharacter = templ;
        spawn().interval = 1;
        spawn().count = c.count;
        spawn().time = c.time;
        recorder.onScript = [&](const ScriptRun& run) {
            if (run.event != c.event) return;
            spawn().time = 0;
            spawn().born = 0;
            spawn().died = 0;
        };
        updateMapSpawns(world, 0, 16);
        EXPECT_EQ(events(), c.raised) << c.what;
        EXPECT_EQ(spawn().born, 0) << c.what;
        EXPECT_EQ(spawn().time, 0) << c.what;
    }
}

TEST_F(SpawnTest, CopiesOfARunningTemplateStartNotRunning) {
    character(0, templ).scripts[0].running = ScriptRunning;
    // An event moves the template: the copy made after it stands where the script put it.
    recorder.onScript = [this](const ScriptRun& run) {
        if (run.event == SpawnEachEvent) character(0, templ).x = 42.0f;
    };
    updateMapSpawns(world, 0, 16);
    ASSERT_EQ(characters(), 2u);
    for (const Script& script : character(0, 1).scripts) EXPECT_EQ(script.running, 0);
    EXPECT_EQ(character(0, templ).scripts[0].running, ScriptRunning);
    EXPECT_EQ(character(0, 1).x, 42.0f);
}

// A script took the template to another map: the slot it left is still the spawn's template, and holds the index
// of the copy there, which is no spawn. The characters made from it are the spawn's own.
TEST_F(SpawnTest, ATemplateThatWentToAnotherMapStillMakesCharactersOfItsSpawn) {
    addMap(9, 9);
    addCharacter(1, 20.0f, 20.0f);
    character(0, templ).spawnIndex = 0;
    ASSERT_EQ(moveCharacterToMap(world, templ, 0, 1, false), 1);
    updateMapSpawns(world, 0, 16);
    ASSERT_EQ(characters(), 2u);
    EXPECT_EQ(character(0, 1).spawnIndex, 0);
    EXPECT_EQ(character(0, 1).movedToMap, NotMoved);
    EXPECT_EQ(character(0, templ).spawnIndex, 1) << "the template still names its copy";
}

}  // namespace
}  // namespace yeb::test
