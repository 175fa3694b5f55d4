#include "world/update/action_targets.h"

#include <functional>
#include <vector>

#include "world/world_testing.h"

namespace yeb::test {
namespace {

template <std::size_t N>
void giveScript(std::array<Script, N>& scripts, std::int32_t event) {
    scripts[static_cast<std::size_t>(event)].lines.emplace_back();
}

struct Call {
    ScriptOwnerKind ownerKind;
    std::int32_t owner;
    std::int32_t event;
    friend bool operator==(const Call&, const Call&) = default;
};

// The controlled character C stands at (100, 100), box {88, 92, 112, 116}, facing east: its probe is the box
// moved 24 pixels east, the far probe 32 further.
struct ActionTargetsTest : WorldFixture {
    std::int32_t c = -1;

    void SetUp() override {
        addMap(19, 19);
        c = addCharacter(0, 100.0f, 100.0f);
        character(0, c).canMove = 1;
        addParty(0, {c});
        Player& p = player();
        p.probeRect = makeRect(112, 92, 136, 116);
        p.farProbeRect = makeRect(144, 92, 168, 116);
        press();
    }
    Map& map() { return state.maps[0]; }
    Player& player() { return state.players[0]; }
    void press() {
        player().actionButton = -1;
        player().actionLatch = 0;
    }
    PlayerFrame frame(bool stepped = false) const {
        return PlayerFrame{0, c, static_cast<std::int16_t>(stepped ? -1 : 0), 0};
    }
    std::vector<Call> calls() const {
        std::vector<Call> out;
        for (const ScriptRun& run : recorder.scripts) out.push_back({run.ownerKind, run.ownerIndex, run.event});
        return out;
    }
    // Zone 0 about C, a character, a vehicle and a turret in front, each with its Action script.
    void buildScene() {
        const std::int32_t zone = addZone(0, makeRect(80, 80, 200, 130), false);
        giveScript(map().zones[zone].scripts, ZoneActionInFrontEvent);
        giveScript(map().zones[zone].scripts, ZoneActionInsideEvent);
        const std::int32_t other = addCharacter(0, 136.0f, 100.0f);
        giveScript(character(0, other).scripts, CharacterActionEvent);
        const std::int32_t v = addVehicle(0, addVehicleType(32, 32), 150.0f, 104.0f);
        giveScript(map().vehicles[v].scripts, VehicleActionEvent);
        const std::int32_t t = addTurret(0, makeRect(120, 96, 140, 110));
        giveScript(map().turrets[t].scripts, TurretActionEvent);
    }
};

TEST_F(ActionTargetsTest, OnePressServesZonesCharactersVehiclesAndTurretsInOrderOnce) {
    buildScene();
    updateActionTargets(world, frame());
    const std::vector<Call> expected{{ScriptOwnerKind::zone, 0, 1},
                                     {ScriptOwnerKind::zone, 0, 0},
                                     {ScriptOwnerKind::character, 1, 0},
                                     {ScriptOwnerKind::vehicle, 0, 0},
                                     {ScriptOwnerKind::turret, 0, 0}};
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(player().actionLatch, -1);
    for (const ScriptRun& run : recorder.scripts) {
        EXPECT_EQ(run.map, 0);
        EXPECT_EQ(run.relateCharacter, c);
        EXPECT_EQ(run.relateVehicle, run.ownerKind == ScriptOwnerKind::vehicle ? 0 : -1);
        EXPECT_EQ(run.relateTurret, run.ownerKind == ScriptOwnerKind::turret ? 0 : -1);
    }

    // Held: nothing more. Released and pressed again: all of it again.
    updateActionTargets(world, frame());
    EXPECT_EQ(recorder.scripts.size(), expected.size());
    press();
    updateActionTargets(world, frame());
    EXPECT_EQ(recorder.scripts.size(), 2 * expected.size());
}

TEST_F(ActionTargetsTest, NothingIsServedWhileTheGateIsShut) {
    buildScene();
    struct Case {
        const char* what;
        std::function<void(ActionTargetsTest&)> shut;
        std::int16_t latchAfter;
    };
    const Case cases[] = {
        {"cannot move", [](ActionTargetsTest& t) { t.character(0, t.c).canMove = 0; }, 0},
        {"dying", [](ActionTargetsTest& t) { t.character(0, t.c).state = 2; }, 0},
        {"dead", [](ActionTargetsTest& t) { t.character(0, t.c).state = 3; }, 0},
        {"driving", [](ActionTargetsTest& t) { t.character(0, t.c).vehicleIndex = 0; }, 0},
        {"manning a turret", [](ActionTargetsTest& t) { t.character(0, t.c).turretIndex = 0; }, 0},
        {"a message box is shown", [](ActionTargetsTest& t) { t.windows[InterfaceWindowId::messageBox].shown = -1; },
         0},
        {"Action not held", [](ActionTargetsTest& t) { t.player().actionButton = 0; }, 0},
        {"the press was served", [](ActionTargetsTest& t) { t.player().actionLatch = -1; }, -1},
        {"the party went to another map", [](ActionTargetsTest& t) { t.player().mapIndex = 1; }, 0},
    };
    for (const Case& k : cases) {
        Character saved = character(0, c);
        press();
        k.shut(*this);
        updateActionTargets(world, frame());
        EXPECT_TRUE(recorder.scripts.empty()) << k.what;
        EXPECT_EQ(player().actionLatch, k.latchAfter) << k.what;
        character(0, c) = saved;
        windows[InterfaceWindowId::messageBox].shown = 0;
        player().mapIndex = 0;
        recorder.scripts.clear();
    }
}

TEST_F(ActionTargetsTest, AScriptThatReleasesActionEndsThePress) {
    buildScene();
    // As moving the party to another map does: the zone's inside script clears the player's buttons.
    recorder.onScript = [this](const ScriptRun& run) {
        if (run.ownerKind == ScriptOwnerKind::zone && run.event == ZoneActionInsideEvent) player().actionButton = 0;
    };
    updateActionTargets(world, frame());
    // The zone's second event still runs: the button is tested before each entry, not between its events.
    EXPECT_EQ(calls(), (std::vector<Call>{{ScriptOwnerKind::zone, 0, 1}, {ScriptOwnerKind::zone, 0, 0}}));
}

TEST_F(ActionTargetsTest, AZoneIsInFrontAsItsInsideScriptLeftIt) {
    struct Case {
        const char* what;
        std::function<void(Zone&)> change;
        bool inFront;
    };
    const Case cases[] = {
        {"left as it was", [](Zone&) {}, true},
        {"moved off the probe", [](Zone& z) { z.rect = makeRect(80, 80, 112, 130); }, false},
        {"switched off", [](Zone& z) { z.noRect = 1; }, false},
        {"its in-front script removed", [](Zone& z) { z.scripts[ZoneActionInFrontEvent].lines.clear(); }, false},
    };
    for (const Case& k : cases) {
        map().zones.clear();
        const std::int32_t zone = addZone(0, makeRect(80, 80, 200, 130), false);
        giveScript(map().zones[zone].scripts, ZoneActionInFrontEvent);
        giveScript(map().zones[zone].scripts, ZoneActionInsideEvent);
        recorder.onScript = [&](const ScriptRun& run) {
            if (run.event == ZoneActionInsideEvent) k.change(map().zones[zone]);
        };
        press();
        recorder.scripts.clear();
        updateActionTargets(world, frame());
        std::vector<Call> expected{{ScriptOwnerKind::zone, zone, ZoneActionInsideEvent}};
        if (k.inFront) expected.push_back({ScriptOwnerKind::zone, zone, ZoneActionInFrontEvent});
        EXPECT_EQ(calls(), expected) << k.what;
    }
}

TEST_F(ActionTargetsTest, APressThatReachesNothingStaysForTheWaits) {
    // Nothing in front, nor a door or a container before: the scripts waiting for Action still get the press.
    updateActionTargets(world, frame());
    EXPECT_EQ(player().actionLatch, 0);
    // A door or a container took it in the player's control: it is used up, as after a target's event.
    PlayerFrame used = frame();
    used.actionUsed = true;
    updateActionTargets(world, used);
    EXPECT_EQ(player().actionLatch, -1);
}

TEST_F(ActionTargetsTest, CharactersAreReachedByTheProbesAndTheBox) {
    struct Case {
        const char* what;
        float x, y;
        std::int32_t state;
        std::uint8_t noRect;
        std::int32_t vehicleIndex;
        std::uint8_t nonExistent;
        std::int16_t farValid;
        std::int32_t event;  // -1: not reached
    };
    const Case cases[] = {
        {"in front", 136.0f, 100.0f, 0, 0, -1, 0, 0, CharacterActionEvent},
        {"under the controlled character", 100.0f, 100.0f, 0, 0, -1, 0, 0, CharacterActionEvent},
        {"behind a counter, far probe valid", 170.0f, 100.0f, 0, 0, -1, 0, -1, CharacterActionEvent},
        {"behind a counter, far probe not valid", 170.0f, 100.0f, 0, 0, -1, 0, 0, -1},
        {"behind C", 60.0f, 100.0f, 0, 0, -1, 0, 0, -1},
        {"switched off", 136.0f, 100.0f, 0, 1, -1, 0, 0, -1},
        {"in a vehicle", 136.0f, 100.0f, 0, 0, 0, 0, 0, -1},
        {"not existing", 136.0f, 100.0f, 0, 0, -1, 1, 0, -1},
        {"a corpse under C", 100.0f, 100.0f, 3, 1, 0, 0, 0, CorpseActionEvent},
    };
    for (const Case& k : cases) {
        map().characters.resize(1);
        const std::int32_t other = addCharacter(0, k.x, k.y);
        Character& o = character(0, other);
        o.state = k.state;
        o.noRect = k.noRect;
        o.vehicleIndex = k.vehicleIndex;
        o.nonExistent = k.nonExistent;
        giveScript(o.scripts, k.state == 3 ? CorpseActionEvent : CharacterActionEvent);
        player().farProbeValid = k.farValid;
        press();
        recorder.scripts.clear();
        updateActionTargets(world, frame());
        const std::vector<Call> expected =
            k.event < 0 ? std::vector<Call>{} : std::vector<Call>{{ScriptOwnerKind::character, other, k.event}};
        EXPECT_EQ(calls(), expected) << k.what;
    }
    // The controlled character is no target of its own press.
    map().characters.resize(1);
    giveScript(character(0, c).scripts, CharacterActionEvent);
    press();
    recorder.scripts.clear();
    updateActionTargets(world, frame());
    EXPECT_TRUE(recorder.scripts.empty());
}

TEST_F(ActionTargetsTest, FarProbeRunsACharactersActionOncePerPress) {
    // Met by the near probe and the far probe alike: a script that hands out an item must pay once.
    const std::int32_t other = addCharacter(0, 136.0f, 100.0f);
    giveScript(character(0, other).scripts, CharacterActionEvent);
    player().farProbeValid = -1;
    updateActionTargets(world, frame());
    EXPECT_EQ(calls(), (std::vector<Call>{{ScriptOwnerKind::character, other, CharacterActionEvent}}));
}

TEST_F(ActionTargetsTest, VehiclesAreReachedWithinTheirHeightByTheirOutline) {
    struct Case {
        const char* what;
        std::int32_t width, height;
        float x, z;
        std::int32_t wrecked;
        bool reached;
    };
    const Case cases[] = {
        {"54 pixels above", 32, 32, 150.0f, 54.0f, 0, true},  {"55 pixels above", 32, 32, 150.0f, 55.0f, 0, false},
        {"54 pixels below", 32, 32, 150.0f, -54.0f, 0, true}, {"wrecked", 32, 32, 150.0f, 0.0f, 1, false},
        {"out of reach", 32, 32, 200.0f, 0.0f, 0, false},
    };
    for (const Case& k : cases) {
        map().vehicles.clear();
        const std::int32_t v = addVehicle(0, addVehicleType(k.width, k.height), k.x, 104.0f);
        map().vehicles[v].z = k.z;
        map().vehicles[v].wrecked = k.wrecked;
        giveScript(map().vehicles[v].scripts, VehicleActionEvent);
        press();
        recorder.scripts.clear();
        updateActionTargets(world, frame());
        EXPECT_EQ(recorder.scripts.size(), k.reached ? 1u : 0u) << k.what;
    }
}

TEST_F(ActionTargetsTest, LargeVehicleHoldingTheProbeIsActioned) {
    // The probe lies wholly inside the outline: no edge crosses, yet the vehicle is in front.
    const std::int32_t v = addVehicle(0, addVehicleType(200, 200), 130.0f, 100.0f);
    giveScript(map().vehicles[v].scripts, VehicleActionEvent);
    updateActionTargets(world, frame());
    EXPECT_EQ(calls(), (std::vector<Call>{{ScriptOwnerKind::vehicle, v, VehicleActionEvent}}));
}

TEST_F(ActionTargetsTest, StepsRaiseZoneEntriesAndExits) {
    // Zones 0 and 1 overlap; C steps through them.
    for (const Rect& r : {makeRect(60, 60, 140, 140), makeRect(120, 60, 200, 140)}) {
        const std::int32_t zone = addZone(0, r, false);
        giveScript(map().zones[zone].scripts, PartyEntersZoneEvent);
        giveScript(map().zones[zone].scripts, PartyLeavesZoneEvent);
    }
    player().actionButton = 0;
    struct Step {
        const char* what;
        float x;
        bool stepped;
        std::vector<Call> events;
        std::int32_t zoneAfter;
    };
    const Step steps[] = {
        {"enters zone 0", 100.0f, true, {{ScriptOwnerKind::zone, 0, 2}}, 0},
        {"standing still raises nothing", 100.0f, false, {}, 0},
        {"into both: zone 1 entered", 125.0f, true, {{ScriptOwnerKind::zone, 1, 2}}, 1},
        {"stepping inside both re-enters each",
         126.0f,
         true,
         {{ScriptOwnerKind::zone, 0, 2}, {ScriptOwnerKind::zone, 1, 2}},
         1},
        {"leaving zone 0 while zone 1 is held: nothing for 0", 160.0f, true, {}, 1},
        {"out of zone 1", 260.0f, true, {{ScriptOwnerKind::zone, 1, 4}}, -1},
    };
    for (const Step& s : steps) {
        character(0, c).x = s.x;
        character(0, c).collisionBox =
            makeRect(static_cast<std::int32_t>(s.x) - 12, 92, static_cast<std::int32_t>(s.x) + 12, 116);
        recorder.scripts.clear();
        updateActionTargets(world, frame(s.stepped));
        EXPECT_EQ(calls(), s.events) << s.what;
        EXPECT_EQ(character(0, c).zoneInside, s.zoneAfter) << s.what;
    }
    // A zone switched off while C stands in it raises no leave event and keeps zoneInside.
    character(0, c).collisionBox = makeRect(88, 92, 112, 116);
    updateActionTargets(world, frame(true));
    map().zones[0].noRect = 1;
    recorder.scripts.clear();
    character(0, c).collisionBox = makeRect(288, 92, 312, 116);
    updateActionTargets(world, frame(true));
    EXPECT_TRUE(recorder.scripts.empty());
    EXPECT_EQ(character(0, c).zoneInside, 0);
}

}  // namespace
}  // namespace yeb::test
