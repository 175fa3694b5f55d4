/*
 * Checks what moving a character, a vehicle or a light does to the map it leaves and the map it
 * reaches. A move to another map puts a copy in the target's list and retires the old slot in
 * place, so the other indices into the old list stay valid and a returning object can take its
 * slot again. Moves change indices, so the tests read the new ones from the return value or the
 * party. Scripts and view recalculations are read from the recorder, the camera from the state.
 * The light tests fill the grids with a marker value and look at which corners were rewritten.
 */
#include "world/map_moves.h"

#include <functional>

#include "world/boarding.h"
#include "world/lighting.h"
#include "world/vehicle_exit.h"
#include "world_testing.h"

namespace yeb::test {
namespace {

// Two maps; on map 0 a party of three (member 0 controlled, 1 follows 0, 2 follows 1) and a stranger.
struct MapMoveTest : WorldFixture {
    // These are slots on map 0, set in SetUp. After a move they name the slots left behind, while
    // the party holds the new ones.
    std::int32_t lead = -1, second = -1, third = -1, stranger = -1, player = -1;
    void SetUp() override {
        addMap(9, 9);
        addMap(9, 9);
        addCharacter(1, 20.0f, 20.0f);  // the target map is not empty: copies land after it
        lead = addCharacter(0, 100.0f, 100.0f);
        second = addCharacter(0, 140.0f, 100.0f);
        third = addCharacter(0, 180.0f, 100.0f);
        stranger = addCharacter(0, 250.0f, 250.0f);
        player = addParty(0, {lead, second, third});
        character(0, second).followTarget = lead;
        character(0, third).followTarget = second;
        // A retired slot loses its name, so the name tells a copy from what it left behind.
        for (auto& c : state.maps[0].characters) c.name = u"someone";
    }
    Player& party() { return state.players[0]; }
};

// The home cell is the position divided by 32 with the fraction dropped: 47.9 gives 1 and 250
// gives 7. The return is 0 although the stranger is in slot 3, so after a move within one map it
// must not be used as an index.
TEST_F(MapMoveTest, MovingWithinItsMapOnlyRenewsHomeAndFloor) {
    character(0, stranger).x = 47.9f;
    character(0, stranger).floorHeight = 9.0f;
    EXPECT_EQ(moveCharacterToMap(world, stranger, 0, 0, false), 0);
    EXPECT_EQ(character(0, stranger).homeCellX, 1);
    EXPECT_EQ(character(0, stranger).homeCellY, 7);
    EXPECT_EQ(character(0, stranger).floorHeight, 0.0f);
    EXPECT_EQ(state.maps[0].characters.size(), 4u);
}

// The error comes before anything is changed: the target list keeps its one character and the
// stranger still exists where it was, so the same call succeeds once the hold is gone. The error
// is caught by hand because its number is checked too.
TEST_F(MapMoveTest, NoCharacterArrivesOnAListAStageHolds) {
    {
        const ListHoldScope hold(state, 1, HeldList::Characters);
        try {
            moveCharacterToMap(world, stranger, 0, 1, false);
            ADD_FAILURE() << "the move went through";
        } catch (const Error& error) {
            EXPECT_EQ(error.number(), err::ArrayLocked);
        }
        EXPECT_EQ(state.maps[1].characters.size(), 1u);
        EXPECT_EQ(character(0, stranger).nonExistent, 0);
    }
    EXPECT_EQ(moveCharacterToMap(world, stranger, 0, 1, false), 1);
}

// A retired slot uses spawnIndex for a second purpose: it holds the index of the copy on the other
// map, here 1. Whoever reads spawnIndex has to know first whether the slot is retired.
TEST_F(MapMoveTest, AStrangerIsCopiedAndItsOldSlotRetiredWithItsForwardIndex) {
    character(0, stranger).zoneInside = 3;
    character(0, stranger).spawnIndex = 0;
    character(0, stranger).state = 1;
    character(0, stranger).z = -5.0f;
    character(0, lead).attackTarget = stranger;
    addTurret(0, makeRect(0, 0, 8, 8));
    addTurret(0, makeRect(0, 0, 8, 8));
    // The second turret holds the target, so clearing it takes a search that goes past the first
    // one.
    state.maps[0].turrets[1].turretTarget = stranger;
    state.cameraFollowKind = FollowCharacter;
    state.cameraFollowMap = 0;
    state.cameraFollowIndex = stranger;

    EXPECT_EQ(moveCharacterToMap(world, stranger, 0, 1, false), 1);
    ASSERT_EQ(recorder.scripts.size(), 1u);
    EXPECT_EQ(recorder.scripts[0].ownerKind, ScriptOwnerKind::zone);
    EXPECT_EQ(recorder.scripts[0].ownerIndex, 3);
    EXPECT_EQ(recorder.scripts[0].event, 5);
    EXPECT_EQ(recorder.scripts[0].map, 0);
    EXPECT_EQ(recorder.scripts[0].relateCharacter, stranger);

    const Character& old = character(0, stranger);
    EXPECT_EQ(state.maps[0].characters.size(), 4u);
    EXPECT_EQ(old.name, u"");
    EXPECT_EQ(old.nonExistent, 1);
    EXPECT_EQ(old.spawnIndex, 1);
    EXPECT_EQ(old.zoneInside, -1);
    const Character& arrived = character(1, 1);
    EXPECT_EQ(arrived.name, u"someone");
    EXPECT_EQ(arrived.zoneInside, -1);
    EXPECT_EQ(arrived.spawnIndex, -1) << "a spawn counts the characters of its own map";
    EXPECT_EQ(arrived.z, 0.0f) << "raised to its floor";
    EXPECT_EQ(arrived.state, 0);
    // Those who stay behind lose the stranger as a target, since an index on map 0 cannot name a
    // character on map 1. The camera follows the copy instead.
    EXPECT_EQ(character(0, lead).attackTarget, -1);
    EXPECT_EQ(state.maps[0].turrets[1].turretTarget, -1);
    EXPECT_EQ(state.cameraFollowMap, 1);
    EXPECT_EQ(state.cameraFollowIndex, 1);
}

// Moving one member brings the whole party. The one named in the call is copied first and gets
// slot 1, after the character already there; the others follow in party order, the lead in 2 and
// the third in 3. The party list itself keeps its order.
TEST_F(MapMoveTest, ThePartyComesAlongGathersWhereItsPlacedMemberStandsAndArrivesOnce) {
    // The buttons start as pressed, and the move releases them.
    party().actionButton = party().menuButton = party().useItemButton = party().remoteMineButton = -1;
    character(0, second).zoneInside = 0;
    const std::int32_t moved = moveCharacterToMap(world, second, 0, 1, false);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(party().mapIndex, 1);
    EXPECT_EQ(party().actionButton, 0);
    EXPECT_EQ(party().remoteMineButton, 0);
    // Party order after the moved member: lead then third.
    const std::vector<std::int32_t> indices{party().party[0].character, party().party[1].character,
                                            party().party[2].character};
    EXPECT_EQ(indices, (std::vector<std::int32_t>{2, 1, 3}));
    // Follow targets are translated to the new slots: the second still follows the lead, now 2,
    // and the third follows the second, now 1.
    EXPECT_EQ(character(1, 1).followTarget, 2);
    EXPECT_EQ(character(1, 3).followTarget, 1);
    EXPECT_EQ(character(1, 1).x, 140.0f) << "the moved member stays where it stood";
    EXPECT_EQ(character(1, 3).x, 140.0f) << "the follower stands on its leader";
    EXPECT_EQ(character(1, 3).collisionBox, character(1, 1).collisionBox);
    // The controlled leader was not placed: where it stood on the map it left means nothing here.
    EXPECT_EQ(character(1, 2).x, 140.0f);
    EXPECT_EQ(character(1, 2).collisionBox, character(1, 1).collisionBox);
    for (const std::int32_t old : {lead, second, third}) EXPECT_EQ(character(0, old).nonExistent, 1);

    ASSERT_EQ(recorder.viewRecalcs.size(), 1u);
    EXPECT_EQ(recorder.viewRecalcs[0], (std::pair{false, true}));
    // Two scripts run for three members: the zone exit of the one member that stood in a zone,
    // then a single arrival. The arrival names the controlled lead, slot 2, and not the member the
    // call was made for.
    ASSERT_EQ(recorder.scripts.size(), 2u);
    EXPECT_EQ(recorder.scripts[0].event, 4) << "a party character leaves its zone";
    const ScriptRun& arrival = recorder.scripts[1];
    EXPECT_EQ(arrival.ownerKind, ScriptOwnerKind::map);
    EXPECT_EQ(arrival.event, ArrivalEvent);
    EXPECT_EQ(arrival.map, 1);
    EXPECT_EQ(arrival.relateCharacter, 2);
    EXPECT_EQ(arrival.relateVehicle, -1);
}

// A member following someone who stayed behind used to be pointed at that character's spawn.
TEST_F(MapMoveTest, FollowersOfCharactersLeftBehindFollowNobody) {
    character(0, third).followTarget = stranger;
    // The stranger is not retired, so its spawnIndex of 0 is a real spawn and not the index of a
    // copy. Reading it as one would make the third follow character 0 of map 1.
    character(0, stranger).spawnIndex = 0;
    moveCharacterToMap(world, lead, 0, 1, false);
    const std::int32_t thirdNow = party().party[2].character;
    EXPECT_EQ(character(1, thirdNow).followTarget, -1);
    EXPECT_EQ(character(1, party().party[1].character).followTarget, party().party[0].character);
}

// The party of player 0 still moves as a whole; what drops out when the local player is another
// one is the view and the arrival script.
TEST_F(MapMoveTest, AnotherPlayersPartyNeitherRecalculatesTheViewNorArrives) {
    state.localPlayer = 1;
    moveCharacterToMap(world, lead, 0, 1, false);
    EXPECT_TRUE(recorder.viewRecalcs.empty());
    EXPECT_TRUE(recorder.scripts.empty());
    EXPECT_EQ(party().mapIndex, 1);
}

// Only the vehicle is moved by the call; the driver and the party come along because of who is
// driving. The copies get new slots, so the driver and the members' vehicleIndex have to be set
// again to match the copy, which is slot 0 on map 1.
TEST_F(MapMoveTest, AVehicleTakesItsDriverAndPartyAlongAndIsBoardedAgain) {
    const std::int32_t car = addVehicle(0, addVehicleType(64, 32), 200.0f, 200.0f);
    enterVehicle(world, 0, lead, car);
    state.maps[0].vehicles[0].vehicleZone = 2;
    state.cameraFollowKind = FollowVehicle;
    state.cameraFollowMap = 0;
    state.cameraFollowIndex = car;
    moveVehicleToMap(world, car, 0, 1);

    EXPECT_EQ(recorder.scripts[0].event, 8) << "the player's vehicle leaves its zone";
    const Vehicle& old = state.maps[0].vehicles[0];
    // A vehicle's old slot stays in the list and is marked by these three flags: not drawn,
    // without a rectangle and wrecked.
    EXPECT_EQ(old.noDraw, 1);
    EXPECT_EQ(old.noRect, 1);
    EXPECT_EQ(old.wrecked, 1);
    ASSERT_EQ(state.maps[1].vehicles.size(), 1u);
    const Vehicle& copy = state.maps[1].vehicles[0];
    EXPECT_EQ(copy.driver, party().party[0].character);
    EXPECT_EQ(copy.vehicleZone, -1);
    for (const PartyMember& m : party().party) EXPECT_EQ(character(1, m.character).vehicleIndex, 0);
    EXPECT_EQ(state.cameraFollowMap, 1);
    EXPECT_EQ(state.cameraFollowIndex, 0);
}

// Without a driver there is no party to bring, so map 1 keeps its one character and not even an
// arrival script runs.
TEST_F(MapMoveTest, AVehicleWithoutADriverMovesAlone) {
    addVehicle(0, addVehicleType(64, 32), 200.0f, 200.0f);
    moveVehicleToMap(world, 0, 0, 1);
    EXPECT_EQ(state.maps[1].vehicles.size(), 1u);
    EXPECT_EQ(state.maps[1].characters.size(), 1u);
    EXPECT_TRUE(recorder.scripts.empty());
}

// Whatever way an object comes back to a map it left (straight back, or round other maps), it takes the slot it
// left there, so an index a script or a record held of that slot names it again and the lists stop growing.
TEST_F(MapMoveTest, AnObjectComingBackTakesTheSlotItLeft) {
    addMap(9, 9);
    const std::int32_t car = addVehicle(0, addVehicleType(64, 32), 200.0f, 200.0f);
    // Lists the characters and then the vehicles of maps 0, 1 and 2, in that order.
    const auto sizes = [this] {
        std::vector<std::size_t> all;
        for (std::int32_t m = 0; m <= 2; ++m) {
            all.push_back(state.maps[m].characters.size());
            all.push_back(state.maps[m].vehicles.size());
        }
        return all;
    };
    // The first round makes the slots, and the later ones have to find them again. If a single
    // move appended, the sizes checked at the end of the round would grow.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The stranger goes from 0 to 1 to 2 and then straight to 0, so its first slot has to be
        // found although the last move did not start on the map it first went to.
        const std::int32_t there = moveCharacterToMap(world, stranger, 0, 1, false);
        const std::int32_t further = moveCharacterToMap(world, there, 1, 2, false);
        EXPECT_EQ(moveCharacterToMap(world, further, 2, 0, false), stranger) << "round the maps";
        EXPECT_EQ(character(0, stranger).name, u"someone");
        EXPECT_EQ(character(0, stranger).nonExistent, 0);

        moveCharacterToMap(world, second, 0, 1, false);
        moveCharacterToMap(world, party().party[0].character, 1, 0, false);
        EXPECT_EQ(party().mapIndex, 0);
        const std::vector<std::int32_t> members{party().party[0].character, party().party[1].character,
                                                party().party[2].character};
        EXPECT_EQ(members, (std::vector<std::int32_t>{lead, second, third})) << "straight back";
        EXPECT_EQ(character(0, second).followTarget, lead);
        EXPECT_EQ(character(0, third).followTarget, second);

        enterVehicle(world, 0, lead, car);
        moveVehicleToMap(world, car, 0, 1);
        // The vehicle's slot on map 1 is read from its driver, since the party's indices changed
        // with the move.
        moveVehicleToMap(world, character(1, party().party[0].character).vehicleIndex, 1, 0);
        EXPECT_EQ(state.maps[0].vehicles[static_cast<std::size_t>(car)].driver, lead) << "driven back";
        EXPECT_EQ(character(0, lead).vehicleIndex, car);
        // The lead gets out so that the next round starts on foot as the first one did.
        exitVehicle(world, 0, lead, -1, true);

        // Map 0 has its 4 characters and the car. Map 1 has the character placed there in SetUp,
        // the stranger and the party of three, which makes 5, and the car. Map 2 has just the
        // stranger.
        const std::vector<std::size_t> once{4, 1, 5, 1, 1, 0};  // a slot for each object on each map it visited
        EXPECT_EQ(sizes(), once);
    }
}

// A slot a script brought back into the world, or named, is an object of its own: nobody's return overwrites it.
TEST_F(MapMoveTest, ASlotAScriptMadeAnObjectAgainIsNotTaken) {
    // Each change alone is enough: a slot counts as left behind only while it is both out of the
    // world and without a name.
    const std::function<void(Character&)> revivals[] = {
        [](Character& ghost) { ghost.nonExistent = 0; },
        [](Character& ghost) { ghost.name = u"ghost"; },
    };
    for (const auto& revive : revivals) {
        // The second pass takes the character that the first one appended, because its old slot is
        // now somebody else's.
        const std::int32_t from = static_cast<std::int32_t>(state.maps[0].characters.size()) - 1;
        const std::int32_t there = moveCharacterToMap(world, from, 0, 1, false);
        revive(character(0, from));
        const std::int32_t back = moveCharacterToMap(world, there, 1, 0, false);
        EXPECT_EQ(back, static_cast<std::int32_t>(state.maps[0].characters.size()) - 1) << "appended";
        EXPECT_NE(back, from);
    }
}

// Event scripts may append to the very lists a move is working on.
TEST_F(MapMoveTest, EventsThatGrowTheListsDoNotDisturbTheMove) {
    character(0, lead).zoneInside = 0;
    recorder.onScript = [&](const ScriptRun&) {
        for (int i = 0; i < 100; ++i) {
            addCharacter(0, 5.0f, 5.0f);
            addCharacter(1, 5.0f, 5.0f);
            addVehicle(0, -1, 5.0f, 5.0f);
            state.maps[1].lights.emplace_back();
        }
    };
    moveCharacterToMap(world, lead, 0, 1, false);
    EXPECT_EQ(character(0, lead).nonExistent, 1);
    const std::int32_t leadNow = party().party[0].character;
    EXPECT_EQ(character(1, leadNow).name, u"someone");
    EXPECT_EQ(character(1, party().party[1].character).followTarget, leadNow);

    // The second half drives the other way, with the vehicle's zone script as the one that grows
    // the lists.
    const std::int32_t type = addVehicleType(64, 32);
    const std::int32_t car = addVehicle(1, type, 200.0f, 200.0f);
    enterVehicle(world, 1, leadNow, car);
    state.maps[1].vehicles[static_cast<std::size_t>(car)].vehicleZone = 0;
    moveVehicleToMap(world, car, 1, 0);
    const std::int32_t driver = party().party[0].character;
    const std::int32_t seat = character(0, driver).vehicleIndex;
    // The slot cannot be known beforehand with so many entries added, so it is read from the
    // driver and has to be valid before it is used as an index.
    ASSERT_GE(seat, 0);
    EXPECT_EQ(state.maps[0].vehicles[static_cast<std::size_t>(seat)].driver, driver);
    // The vehicles added by the script have type -1, so the type shows that the driver sits in the
    // car and not in one of those.
    EXPECT_EQ(state.maps[0].vehicles[static_cast<std::size_t>(seat)].vehicleType, type);
}

// Puts one lamp on map 0 and overwrites both built light grids with Sentinel, so a corner that
// holds another value was relit by the move under test. The whole build has to come first, since
// relighting an area needs a grid that exists. With a radius of 40 the lamp at 48, 48 reaches
// corner (1, 1), at pixel 32, 32, about 23 away.
struct LightMoveTest : WorldFixture {
    static constexpr std::int32_t Sentinel = 0x12345678;
    void SetUp() override {
        addMap(9, 9);
        addMap(9, 9);
        Light light;
        light.name = u"lamp";
        light.on = 1;
        light.x = 48.0f;
        light.y = 48.0f;
        light.radius = 40;
        light.angleEnd = FullTurn;
        light.red = light.green = light.blue = 255;
        light.brightness = 1.0f;
        state.maps[0].lights.push_back(light);
        for (std::int32_t map : {0, 1}) {
            buildLightGrid(world, map, WholeGrid, WholeGrid, WholeGrid, WholeGrid);
            for (auto& corner : state.maps[map].lightGrid.cells) corner = Sentinel;
        }
    }
    std::int32_t corner(std::int32_t map, std::int32_t i, std::int32_t j) { return state.maps[map].lightGrid.at(i, j); }
};

// Positions are compared after rounding: 48.4 and 47.6 both give 48, and 0.3 gives 0, so the light
// falls as before and the grid can stay. The exact position is stored all the same.
TEST_F(LightMoveTest, TheSameWholePixelsRelightNothing) {
    EXPECT_EQ(moveLight(world, 0, 0, 0, 48.4f, 47.6f, 0.3f), 0);
    EXPECT_EQ(state.maps[0].lights[0].x, 48.4f);
    EXPECT_EQ(corner(0, 1, 1), Sentinel);
}

// The old place covers corner (1, 1) and the new one corner (7, 7), at pixel 224, 224. Corner (5,
// 5), at 160, 160, is more than 100 pixels from both, so it shows that the rest of the grid is
// left alone.
TEST_F(LightMoveTest, AnotherPlaceOnTheSameMapRelightsBothAreas) {
    EXPECT_EQ(moveLight(world, 0, 0, 0, 240.0f, 240.0f, 0.0f), 0);
    EXPECT_NE(corner(0, 1, 1), Sentinel);
    EXPECT_NE(corner(0, 7, 7), Sentinel);
    EXPECT_EQ(corner(0, 5, 5), Sentinel);
    EXPECT_EQ(state.maps[0].lights[0].on, 1);
}

TEST_F(LightMoveTest, AnotherMapGetsACopyAndTheOldSlotGoesDark) {
    EXPECT_EQ(moveLight(world, 0, 0, 1, 240.0f, 240.0f, 0.0f), 0);
    ASSERT_EQ(state.maps[1].lights.size(), 1u);
    EXPECT_EQ(state.maps[1].lights[0].name, u"lamp");
    EXPECT_EQ(state.maps[1].lights[0].on, 1);
    EXPECT_EQ(state.maps[0].lights[0].name, u"");
    EXPECT_EQ(state.maps[0].lights[0].on, 0);
    EXPECT_NE(corner(1, 7, 7), Sentinel);
    // The old map's corner is relit without the lamp, so it has to equal a fresh query there and
    // not merely differ from the marker.
    EXPECT_EQ(corner(0, 1, 1), computeLightColor(world, 0, 32, 32, WhiteColour, 255));

    state.maps[1].lights.emplace_back();
    EXPECT_EQ(moveLight(world, 0, 0, 1, 100.0f, 100.0f, 0.0f), 2) << "the appended index";
}

// With a second light on map 0, an appended lamp would get index 2, so a return of 0 can mean just
// its old slot. A slot left behind is recognised by being off; once it is on again, the returning
// lamp is appended and leaves it alone.
TEST_F(LightMoveTest, ALightComingBackTakesTheSlotItLeftUnlessAScriptSwitchedItOn) {
    state.maps[0].lights.emplace_back();  // the lamp's slot is not the last
    EXPECT_EQ(moveLight(world, 0, 0, 1, 240.0f, 240.0f, 0.0f), 0);
    EXPECT_EQ(moveLight(world, 0, 1, 0, 48.0f, 48.0f, 0.0f), 0) << "its old slot";
    EXPECT_EQ(state.maps[0].lights[0].name, u"lamp");
    EXPECT_EQ(state.maps[0].lights[0].on, 1);
    EXPECT_EQ(corner(0, 1, 1), computeLightColor(world, 0, 32, 32, WhiteColour, 255)) << "lit again";
    EXPECT_EQ(state.maps[0].lights.size(), 2u);
    EXPECT_EQ(state.maps[1].lights.size(), 1u);

    EXPECT_EQ(moveLight(world, 0, 0, 1, 240.0f, 240.0f, 0.0f), 0);
    state.maps[0].lights[0].on = 1;  // a script switched the slot left behind on
    EXPECT_EQ(moveLight(world, 0, 1, 0, 48.0f, 48.0f, 0.0f), 2) << "appended";
}

// A light that is off adds nothing on either map, so moving it needs no relighting and both grids
// keep the marker.
TEST_F(LightMoveTest, ASwitchedOffLightArrivesOffAndRelightsNothing) {
    state.maps[0].lights[0].on = 0;
    EXPECT_EQ(moveLight(world, 0, 0, 1, 240.0f, 240.0f, 0.0f), 0);
    EXPECT_EQ(state.maps[1].lights[0].on, 0);
    EXPECT_EQ(corner(1, 7, 7), Sentinel);
    EXPECT_EQ(corner(0, 1, 1), Sentinel);
}

}  // namespace
}  // namespace yeb::test
