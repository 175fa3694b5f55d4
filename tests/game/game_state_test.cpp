/*
 * Gives a GameState values unlike those of a fresh run, calls resetGameState once, and checks both
 * halves of its contract: what returns to the start and what must be left alone. A field that
 * moves from one group to the other has to move here too.
 */
#include "game/game_state.h"

#include <gtest/gtest.h>

namespace yeb {
namespace {

TEST(ResetGameState, BringsARunBackToItsStartAndKeepsTheRest) {
    GameState state;
    state.players.resize(2);
    state.maps.append().characters.resize(3);
    // The map at index -1 lies outside the appended ones: upper() is -1 when none are left, yet
    // this map can still be reached and must have its lists emptied.
    state.maps[-1].characters.resize(2);
    state.maps[-1].doors.resize(1);
    state.variables.resize(4);
    state.switches.resize(1);
    state.teams.resize(2);
    state.cameraAngle = 1.0f;
    state.cameraDistance = 500.0f;
    state.messageBoxSpeaker = 3;
    state.messageBoxSpeakerMap = 0;
    state.gameClockMs = 9000;
    state.saveCount = 4;
    state.hudWanted = 0;
    state.cameraPanActive = 1;
    state.freeCamera = 1;
    state.cameraPanElapsed = 30;
    state.cameraPanDuration = 60;
    state.cameraPanTargetX = 77;
    state.cameraFollowKind = FollowVehicle;
    state.cameraFollowMap = 0;
    state.cameraFollowIndex = 1;
    state.currentMusic = 5;
    state.fadeKind = -4;
    state.fadeMode = 2;
    state.fadeDuration = 400;
    state.stepsWalked = 123;
    state.saveDisabled = 1;

    resetGameState(state, 4242);

    EXPECT_TRUE(state.players.empty());
    EXPECT_EQ(state.maps.upper(), -1);
    EXPECT_TRUE(state.maps[-1].characters.empty());
    EXPECT_TRUE(state.maps[-1].doors.empty());
    // A quarter of pi, which is 45 degrees.
    EXPECT_EQ(state.cameraAngle, 0.7853982f);
    EXPECT_EQ(state.cameraDistance, 1000.0f);
    // The second argument becomes the tick count that the new run starts from.
    EXPECT_EQ(state.lastTickCount, 4242);
    // For indices the start value is -1, meaning no record, because 0 is a valid index.
    EXPECT_EQ(state.messageBoxSpeaker, -1);
    EXPECT_EQ(state.messageBoxSpeakerMap, -1);
    EXPECT_EQ(state.gameClockMs, 0);
    EXPECT_EQ(state.saveCount, 0);
    EXPECT_EQ(state.hudWanted, 1);
    EXPECT_EQ(state.cameraPanActive, 0);
    EXPECT_EQ(state.freeCamera, 0);
    EXPECT_EQ(state.cameraPanElapsed, 0);
    EXPECT_EQ(state.cameraPanDuration, 0);
    EXPECT_EQ(state.cameraFollowKind, 0);
    EXPECT_EQ(state.cameraFollowMap, -1);
    EXPECT_EQ(state.cameraFollowIndex, -1);
    EXPECT_EQ(state.currentMusic, -1);
    EXPECT_EQ(state.fadeKind, -1);
    // Left for the next game's information to replace, or kept across games.
    EXPECT_EQ(state.variables.size(), 4u);
    EXPECT_EQ(state.switches.size(), 1u);
    EXPECT_EQ(state.teams.size(), 2u);
    EXPECT_EQ(state.cameraPanTargetX, 77);
    EXPECT_EQ(state.fadeMode, 2);
    EXPECT_EQ(state.fadeDuration, 400);
    EXPECT_EQ(state.stepsWalked, 123);
    EXPECT_EQ(state.saveDisabled, 1);
}

}  // namespace
}  // namespace yeb
