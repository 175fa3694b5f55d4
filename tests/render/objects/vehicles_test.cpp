// Vehicles and turrets seen at the default tilt, where a flat quad at height z shows z rows above its place:
// the lift and fade of a vehicle, its extension's steering and spin, what keeps it on screen, and turrets with
// and without a base.
#include <gtest/gtest.h>

#include <cmath>

#include "object_shots.h"
#include "render/frame_fixture.h"
#include "render/objects/vehicles.h"

namespace yeb {
namespace {

using namespace test::colours;
using test::fillRect;

class Vehicles : public test::FrameFixture {
  protected:
    Vehicles() : FrameFixture(128, 128) {
        Map& map = addWorldMap(4, 4);
        map.ambientColour = -1;
        VehicleType& type = data.vehicleTypes.emplace_back();
        type.bodyTexture = texture(Image(32, 32, White));
        type.width = 32;
        type.height = 32;
        type.textureU = 1.0f;
        type.textureV = 1.0f;
        // An extension: a bar 64 x 8 whose right half is green, turning about the body's middle.
        Image bar(64, 8, Red);
        fillRect(bar, 32, 0, 64, 8, Green);
        VehicleType rotor = type;
        rotor.bodyTexture = {};
        rotor.extensionTexture = texture(bar);
        rotor.extensionWidth = 64;
        rotor.extensionHeight = 8;
        rotor.extensionPivotX = 16;
        rotor.extensionPivotY = 16;
        rotor.extensionKind = 1;
        data.vehicleTypes.push_back(rotor);
        rotor.extensionKind = 2;
        data.vehicleTypes.push_back(rotor);
        view.frameElapsedMs = 16;
    }
    Vehicle& addVehicle(std::int32_t type, float x = 64.0f, float y = 64.0f) {
        Vehicle& v = state.maps[0].vehicles.emplace_back();
        v.vehicleType = type;
        v.x = x;
        v.y = y;
        v.face = 1;
        v.color = -1;
        return v;
    }
    Image drawn() {
        cameraOn(0);
        drawVehicles(frame, 0);
        return shot();
    }
    std::uint64_t drawsOf() {
        cameraOn(0);
        const std::uint64_t before = device().primitiveCalls();
        drawVehicles(frame, 0);
        drawTurrets(frame, 0);
        return device().primitiveCalls() - before;
    }
};

TEST_F(Vehicles, AVehicleIsLiftedTenPixelsAndFadesAsItSinks) {
    struct Case {
        float z;
        int rowsUp;
        std::uint32_t grey;
    };
    // At -30 the alpha of 15 is below the alpha test's 32: nothing shows.
    const Case cases[] = {{0.0f, 10, 255},   {2.5f, 12, 255},  {3.5f, 14, 255},
                          {-10.0f, 10, 155}, {-20.0f, 10, 55}, {-30.0f, 10, 0}};
    for (const Case& c : cases) {
        state.maps[0].vehicles.clear();
        addVehicle(0).z = c.z;
        Image expected(128, 128, Black);
        fillRect(expected, 48, 48 - c.rowsUp, 80, 80 - c.rowsUp, 0xFF000000u | 0x010101u * c.grey);
        EXPECT_TRUE(test::imagesMatch(drawn(), expected, 1, "vehicle-lift")) << "case " << &c - cases;
    }
}

TEST_F(Vehicles, ASteeredExtensionTurnsAnEighthOfHalfATurnPerStep) {
    // The bar's green half reaches 32 pixels east of the pivot, 10 rows above it on screen.
    Vehicle& v = addVehicle(1);
    const int pivotRow = 54;
    for (std::int16_t steer : {0, 1, -1}) {
        v.steer = steer;
        const Image image = drawn();
        if (steer == 1) test::keepShot(image, "vehicle-steered-extension");
        // Turned by steer x pi/8, the bar's far end moves 30 x sin(pi/8) = 11.5 rows off the pivot's row.
        const int row = pivotRow + static_cast<int>(std::lround(steer * 30.0 * std::sin(0.39269909)));
        EXPECT_EQ(image.at(64 + 28, row), Green) << "steer " << steer;
        if (steer != 0) {
            EXPECT_EQ(image.at(64 + 30, pivotRow), Black) << "steer " << steer;
        }
        EXPECT_EQ(image.at(64 - 20, pivotRow - (row - pivotRow) * 20 / 28), Red) << "steer " << steer;
    }
}

TEST_F(Vehicles, ASpinningExtensionGainsSpeedWhileDrivenAndRunsDownAfter) {
    Vehicle& v = addVehicle(2);
    v.driver = 0;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) drawn();
    };
    frames(62);
    EXPECT_LT(v.extensionSpeed, 0.06);
    frames(1);
    EXPECT_EQ(v.extensionSpeed, static_cast<double>(0.06f));  // full speed after 63 frames of 16 ms
    v.driver = -1;
    frames(374);
    EXPECT_GT(v.extensionSpeed, 0.0);
    frames(2);
    EXPECT_EQ(v.extensionSpeed, 0.0);  // at rest 6000 ms after the driver left
    EXPECT_GE(v.extensionAngle, 0.0);
    EXPECT_LT(v.extensionAngle, 6.2831855);

    // Hours of spinning keep the angle within one turn, where a float still has fine steps.
    v.extensionActive = 1;
    v.extensionSpeed = 0.06;
    v.extensionAngle = 6.2;
    frames(2);
    EXPECT_NEAR(v.extensionAngle, 6.2 + 2 * 16 * 0.06 - 6.2831855, 1e-4);

    // A vehicle that is not drawn keeps its spin.
    for (int hide = 0; hide < 3; ++hide) {
        const double speed = v.extensionSpeed, angle = v.extensionAngle;
        v.noDraw = hide == 0 ? 1 : 0;
        v.wrecked = hide == 1 ? 1 : 0;
        v.x = hide == 2 ? 1000.0f : 64.0f;
        frames(1);
        EXPECT_EQ(v.extensionSpeed, speed) << hide;
        EXPECT_EQ(v.extensionAngle, angle) << hide;
    }
}

TEST_F(Vehicles, AVehicleStaysWhileAnyOfItIsOnScreen) {
    VehicleType wide = data.vehicleTypes[0];
    wide.width = 300;
    wide.height = 20;
    VehicleType tall = wide;
    tall.width = 20;
    tall.height = 300;
    data.vehicleTypes.push_back(wide);  // 3
    data.vehicleTypes.push_back(tall);  // 4
    struct Case {
        std::int32_t type;
        float x, y, angle;
        std::uint64_t draws;
    };
    const Case cases[] = {
        {3, -299, 64, 0, 1},
        {3, -300, 64, 0, 0},
        {3, 427, 64, 0, 1},
        {3, 428, 64, 0, 0},
        // Long north to south: the fixed square of its width would drop it while half of it still shows.
        {4, 64, -140, 0, 1},
        {4, 64, 250, 0, 1},
        {4, 64, 300, 0, 0},
        {0, 64, 64, 0, 1},
        {5, 64, 64, 0, 0},
        {-1, 64, 64, 0, 0},
    };
    for (const Case& c : cases) {
        state.maps[0].vehicles.clear();
        Vehicle& v = addVehicle(c.type, c.x, c.y);
        v.angle = c.angle;
        EXPECT_EQ(drawsOf(), c.draws) << "case " << &c - cases;
    }
    state.maps[0].vehicles.clear();
    for (int skip = 0; skip < 3; ++skip) {
        Vehicle& v = addVehicle(0);
        v.nonExistent = skip == 0 ? 1 : 0;
        v.noDraw = skip == 1 ? 1 : 0;
        v.wrecked = skip == 2 ? 1 : 0;
    }
    EXPECT_EQ(drawsOf(), 0u);
}

TEST_F(Vehicles, TurretsLieFlatOrStandOnABase) {
    Image top(32, 16, Magenta);
    fillRect(top, 0, 0, 32, 16, Blue);
    TurretType flat;
    flat.topTexture = texture(top);
    flat.topWidth = 32;
    flat.topHeight = 16;
    TurretType based = flat;
    based.baseTexture = texture(Image(32, 32, Red));
    based.width = 32;
    based.height = 32;
    based.textureU = 1.0f;
    based.textureV = 1.0f;
    data.turretTypes = {flat, based};
    Turret& turret = state.maps[0].turrets.emplace_back();
    turret.turretType = 0;
    turret.x = 48;
    turret.y = 56;
    turret.face = 1;
    turret.color = -1;
    cameraOn(0);
    drawTurrets(frame, 0);
    Image expected(128, 128, Black);
    fillRect(expected, 48, 56, 80, 72, Blue);
    EXPECT_TRUE(test::imagesMatch(shot(), expected, 0, "turret-flat"));

    turret.turretType = 1;
    cameraOn(0);
    drawTurrets(frame, 0);
    const Image image = shot();
    test::keepShot(image, "turret-on-base");
    EXPECT_EQ(image.at(64, 80), Red);  // the base stands on row 88, 32 high

    struct Case {
        std::int32_t type, x;
        std::uint8_t noDraw;
        std::uint64_t draws;
    };
    const Case cases[] = {{0, 48, 0, 1},  {1, 48, 0, 2},  {0, 48, 1, 0},   {-1, 48, 0, 0}, {2, 48, 0, 0},
                          {0, 255, 0, 1}, {0, 256, 0, 0}, {0, -511, 0, 1}, {0, -512, 0, 0}};
    for (const Case& c : cases) {
        turret.turretType = c.type;
        turret.x = c.x;
        turret.noDraw = c.noDraw;
        EXPECT_EQ(drawsOf(), c.draws) << "case " << &c - cases;
    }
}

}  // namespace
}  // namespace yeb
