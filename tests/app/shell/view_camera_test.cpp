// The view's metrics and where the camera looks.
#include <gtest/gtest.h>

#include "app/shell/view_camera.h"
#include "base/error.h"
#include "support/recording_shell.h"

namespace yeb {
namespace {

// Each test builds a GameState by hand, then checks what recalcView and updateCameraTarget write
// into the View. recalcView lays out the screen and aims the camera as well, while
// updateCameraTarget only aims it again after a test has moved a character or set a pan. An offset
// is the point looked at minus half the screen, 400 by 300 at the 800 by 600 the tests start from.
// map must run before controlled, which puts its character on map 0.
struct Camera : ::testing::Test {
    GameState state;
    View view;
    test::RecordingShell services;

    Camera() { state.players.emplace_back().mapIndex = 0; }
    // The arguments are the last column and row, one less than the count of tiles: map(399, 399)
    // is 400 tiles of 32 pixels, 12800 pixels a side.
    Map& map(std::int32_t lastColumn, std::int32_t lastRow) {
        Map& m = state.maps.append();
        m.gridWidth = lastColumn;
        m.gridHeight = lastRow;
        return m;
    }
    // Party member 0 is given character 0 whatever the list already holds, so the returned
    // character is the controlled one only if it is the first on map 0.
    Character& controlled(float x, float y) {
        Character& character = state.maps[0].characters.emplace_back();
        character.x = x;
        character.y = y;
        state.players[0].party.emplace_back().character = 0;
        state.players[0].controlledMember = 0;
        return character;
    }
    // The pans' scene: the controlled character well inside a large map, the view laid out.
    void panningScene() {
        map(399, 399);
        // Lifted by 16 pixels, the point looked at is (4400, 1000), which gives a resting offset
        // of 4000 by 700.
        controlled(4400, 1016);
        recalcView(state, view, services, false, false);
    }
};

TEST_F(Camera, MetricsOf800By600) {
    map(399, 399);
    recalcView(state, view, services, false, false);
    EXPECT_EQ(view.viewTilesX, 25.0f);
    EXPECT_EQ(view.viewTilesY, 18.75f);
    EXPECT_EQ(view.viewCellsX, 25);
    // 600 / 32 is 18.75 tiles, and the partly seen row counts as a whole cell.
    EXPECT_EQ(view.viewCellsY, 19);
    EXPECT_EQ(view.viewLastCellX, 24);
    EXPECT_EQ(view.cameraClampRect.left, 400);
    EXPECT_EQ(view.cameraClampRect.top, 300);
    // 12800 - 800 - 1 = 11999; half a screen more gives the clamp rectangle's right edge, 12399.
    EXPECT_EQ(view.cameraLimitX, 11999);
    EXPECT_EQ(view.cameraClampRect.right, 12399);
    EXPECT_EQ(view.screenRect, makeRect(0, 0, 800, 600));
    EXPECT_EQ(services.windowLayouts.size(), 1u);
}

TEST_F(Camera, FollowsTheControlledCharacterInsideTheMap) {
    map(399, 399);
    Character& character = controlled(0, 1000);
    recalcView(state, view, services, false, false);
    // 100 - 400 is held at 0, 12500 - 400 = 12100 is held at the limit 11999, and 5000 is followed
    // exactly.
    for (const auto& [x, offset] : {std::pair{100.0f, 0}, {12500.0f, 11999}, {5000.0f, 4600}}) {
        character.x = x;
        updateCameraTarget(state, view);
        EXPECT_EQ(view.cameraOffsetX, offset) << x;
    }
    EXPECT_EQ(view.cameraOffsetY, 984 - 300);  // characters are looked at 16 pixels up
}

TEST_F(Camera, ANarrowMapIsCentred) {
    map(19, 19);
    controlled(5000, 100);
    recalcView(state, view, services, false, false);
    // 20 tiles are 640 pixels, and 640 - 800 - 1 = -161. Half of that, cut toward zero, is the
    // offset -80, and the character at 5000 has no say in it.
    EXPECT_EQ(view.cameraLimitX, -161);
    EXPECT_EQ(view.cameraOffsetX, -80);
}

TEST_F(Camera, ACharacterInAVehicleIsFollowedAtTheVehicle) {
    map(399, 399);
    controlled(0, 0).vehicleIndex = 0;
    Vehicle& vehicle = state.maps[0].vehicles.emplace_back();
    vehicle.x = 5000;
    vehicle.y = 5000;
    recalcView(state, view, services, false, false);
    EXPECT_EQ(view.cameraOffsetX, 4600);
    // A vehicle gets no 16-pixel lift: 5000 - 300 = 4700, where a character on foot would give
    // 4684.
    EXPECT_EQ(view.cameraOffsetY, 4700);
}

TEST_F(Camera, WithNobodyToFollowTheCameraLooksAtTheMapCentre) {
    map(99, 99);
    recalcView(state, view, services, false, false);
    EXPECT_EQ(view.cameraOffsetX, 1600 - 400);
    EXPECT_EQ(view.cameraOffsetY, 1600 - 300);
}

TEST_F(Camera, AFollowedIndexOutsideTheListLeavesTheCamera) {
    map(99, 99);
    // Looking at the map centre would give 1200, so 123 shows that the offset was not written.
    view.cameraOffsetX = 123;
    state.cameraFollowIndex = 4;
    state.cameraFollowKind = FollowCharacter;
    recalcView(state, view, services, false, false);
    EXPECT_EQ(view.cameraOffsetX, 123);
}

TEST_F(Camera, PansToTheFollowedTargetEndByThemselves) {
    panningScene();
    state.cameraPanActive = 1;
    state.cameraPanStartX = 400;
    state.cameraPanStartY = 1000;
    state.cameraPanTargetX = state.cameraPanTargetY = PanToFollowed;
    state.cameraPanDuration = 1000;
    state.cameraPanElapsed = 250;
    updateCameraTarget(state, view);
    // A quarter of the way from 400 to 4400 is 1400.
    EXPECT_EQ(view.cameraOffsetX, 1400 - 400);
    EXPECT_EQ(state.cameraPanActive, 1);
    state.cameraPanElapsed = 1000;
    updateCameraTarget(state, view);
    EXPECT_EQ(view.cameraOffsetX, 4000);
    EXPECT_EQ(state.cameraPanActive, 0);
}

// A saved game may hold an elapsed time the frame never makes: the camera stays between the pan's ends.
TEST_F(Camera, ASavedPanElapsedOutsideThePanCountsAsTheNearerEnd) {
    panningScene();
    state.cameraPanStartX = 1000;
    state.cameraPanTargetX = 3000;
    state.cameraPanTargetY = 1000;
    state.cameraPanDuration = 1000;
    for (const auto& [elapsed, offset] : {std::pair{2'000'000'000, 3000 - 400},
                                          {INT32_MAX, 3000 - 400},
                                          {-2'000'000'000, 1000 - 400},
                                          {INT32_MIN, 1000 - 400}}) {
        // Set again for each case, so that none depends on how the one before left the pan.
        state.cameraPanActive = 1;
        state.cameraPanElapsed = elapsed;
        updateCameraTarget(state, view);
        EXPECT_EQ(view.cameraOffsetX, offset) << elapsed;
    }
}

TEST_F(Camera, APanOfNoTimeToAPointJumpsAndHolds) {
    panningScene();
    state.cameraPanActive = 1;
    state.cameraPanTargetX = 2000;
    state.cameraPanTargetY = 2000;
    updateCameraTarget(state, view);
    EXPECT_EQ(view.cameraOffsetX, 1600);
    // A pan to a fixed point stays active at its end and keeps the camera there; a pan to the
    // followed target clears the flag instead.
    EXPECT_EQ(state.cameraPanActive, 1);
}

TEST_F(Camera, TheFreeCameraIsNeverClampedAndSeesWider) {
    map(399, 399);
    controlled(100, 100);
    state.freeCamera = 1;
    recalcView(state, view, services, false, false);
    // 100 - 400 = -300 would be held at 0 for the ordinary camera.
    EXPECT_EQ(view.cameraOffsetX, -300);
    EXPECT_EQ(view.screenRect, makeRect(-256, -256, 1056, 600));
}

TEST_F(Camera, MusicStartsOnlyWhenAskedAndAFailureStillLaysOutTheScreen) {
    map(399, 399).musicIndex = 3;
    recalcView(state, view, services, false, false);
    recalcView(state, view, services, true, true);
    EXPECT_EQ(services.music, std::vector<std::int32_t>{3});

    services.onMusic = [](std::int32_t) { raise(err::Custom, u"not music"); };
    // A new width proves that the rectangle comes from the call that throws, not from an earlier
    // layout.
    view.screenWidth = 1024;
    services.windowLayouts.clear();
    EXPECT_THROW(recalcView(state, view, services, false, true), Error);
    EXPECT_EQ(view.screenRect, makeRect(0, 0, 1024, 600));
    EXPECT_EQ(services.windowLayouts.size(), 1u);
}

}  // namespace
}  // namespace yeb
