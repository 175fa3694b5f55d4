/*
 * Draws the vehicles and the turrets of a map through two separate entry points, each of which
 * skips hidden entries and hands the others to a function for one object. A vehicle gets its
 * height and alpha first, because the screen test needs the height; then come its lights, its
 * body, and its overlay with any extension on top. Vehicles are passed as changeable references,
 * since drawing one with a spinning extension also moves its spin forward; turrets are only read.
 */
#include "render/objects/vehicles.h"

#include <algorithm>
#include <cmath>

#include "base/geometry.h"
#include "render/objects/nearest.h"
#include "render/objects/object_view.h"
#include "render/primitives/quads.h"
#include "world/lighting.h"

namespace yeb {

namespace {

// Angle for one step of steer: a steer of 2 turns the extension by an eighth of a turn, a negative
// one the other way.
constexpr float SteerTurn = SixteenthTurn;
// Speeds are angle per millisecond, and the first two are the change of speed per millisecond.
// From rest to full speed takes 0.06 / 0.00006 = 1000 ms, and running down again 6000 ms.
constexpr float SpinUp = 0.00006f, SpinDown = 0.00001f, FullSpin = 0.06f;
constexpr float Lift = 10.0f;
constexpr float FaintestAlpha = 15.0f;
constexpr std::int32_t TurretBoxBefore = 128, TurretBoxAfter = 512;
// Matched against the type's extensionKind. With a value outside these three a vehicle shows its
// body alone, without even the overlay.
enum ExtensionKind : std::int32_t { NoExtension = 0, SteeredExtension = 1, SpinningExtension = 2 };

// Lights a colour at a point and gives it the alpha passed in. With a negative map the position
// has no meaning and goes in as 0, 0.
std::uint32_t lightColour(const FrameContext& frame, std::int32_t map, float x, float y, std::uint32_t colour,
                          std::int32_t alpha) {
    const WorldContext world{frame.data, frame.state, frame.math, readOnlyWorld(), frame.view, noWindows()};
    const std::int32_t px = map < 0 ? 0 : nearestInt(x), py = map < 0 ? 0 : nearestInt(y);
    return static_cast<std::uint32_t>(computeLightColor(world, map, px, py, static_cast<std::int32_t>(colour), alpha));
}

// Advances the spin by this frame: up to full speed while driven or switched on, else down to rest. Worked in
// single precision, stored wide; the angle is kept within one turn so that it never loses its fine steps.
void advanceSpin(Vehicle& v, std::int32_t elapsedMs) {
    const auto elapsed = static_cast<float>(elapsedMs);
    auto speed = static_cast<float>(v.extensionSpeed);
    if (v.driver >= 0 || v.extensionActive == 1) {
        // A frame of 16 ms adds 0.00096. The limits here and below keep a long frame from
        // overshooting full speed or turning the spin backwards.
        speed = std::min(speed + elapsed * SpinUp, FullSpin);
    } else {
        speed = std::max(speed - elapsed * SpinDown, 0.0f);
    }
    // Uses the speed just updated, so a vehicle that has started to spin already moves in its
    // first frame.
    const float angle = std::fmod(static_cast<float>(v.extensionAngle) + elapsed * speed, FullTurn);
    v.extensionSpeed = speed;
    v.extensionAngle = angle;
}

// The square the vehicle is drawn for: its full width each way around the centre, widened to what the turned
// body and its extension reach and raised by the lift, so that nothing drawn is cut while on screen.
bool vehicleOnScreen(const View& view, const Vehicle& v, const VehicleType& t, float drawZ) {
    const auto w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    // Half the diagonal is the farthest a body gets from its centre at any angle: 60 by 80 pixels
    // reach 50.
    float reach = std::hypot(w / 2.0f, h / 2.0f);
    if (t.extensionKind == SteeredExtension || t.extensionKind == SpinningExtension) {
        // Distance of the pivot from the body's centre. Adding the extension's half diagonal
        // bounds it whatever the two angles are.
        const float pivot = std::hypot(static_cast<float>(t.extensionPivotX) - w / 2.0f,
                                       static_cast<float>(t.extensionPivotY) - h / 2.0f);
        reach = std::max(reach, pivot + std::hypot(static_cast<float>(t.extensionWidth) / 2.0f,
                                                   static_cast<float>(t.extensionHeight) / 2.0f));
    }
    const float side = std::max(w, reach), above = std::max(w, reach + std::max(drawZ, 0.0f));
    return boxOnScreen(view, v.x - side, v.y - above, v.x + side, v.y + side);
}

void drawVehicle(FrameContext& frame, std::int32_t map, Vehicle& v) {
    const auto& types = frame.data.vehicleTypes;
    if (v.vehicleType < 0 || static_cast<std::size_t>(v.vehicleType) >= types.size()) return;
    const VehicleType& t = types[static_cast<std::size_t>(v.vehicleType)];
    // Lifted 10 pixels; below the floor it stays at the lift and fades, never below 15 of 255.
    float drawZ = Lift, alpha = 255.0f;
    if (v.z >= 0.0f) {
        drawZ = std::nearbyint(v.z + Lift);
    } else {
        alpha = std::nearbyint(v.z * 10.0f + 255.0f);
        // At z -10 alpha is 155, and from z -24 down it stays at 15. The test is written as a
        // negation so that a NaN also ends up at the limit.
        if (!(alpha >= FaintestAlpha)) alpha = FaintestAlpha;
    }
    if (!vehicleOnScreen(frame.view, v, t, drawZ)) return;
    const auto colour = static_cast<std::uint32_t>(v.color);
    // Keeps the alpha byte and sets red, green and blue to full, so the overlay takes the light
    // but not the vehicle's tint.
    const std::uint32_t white = colour | 0x00FFFFFFu;
    // A vehicle with face set is lit without a map, and so not by its place.
    const std::int32_t lightMap = v.face != 0 ? -1 : map;
    const auto a = static_cast<std::int32_t>(alpha);
    const std::uint32_t bodyColour = lightColour(frame, lightMap, v.x, v.y, colour, a);
    const std::uint32_t overlayColour = lightColour(frame, lightMap, v.x, v.y, white, a);
    // A flip swaps the two edges of the texture and leaves the shape on the floor as it is.
    const float uLeft = v.flipX == 1 ? t.textureU : 0.0f, uRight = v.flipX == 0 ? t.textureU : 0.0f;
    const float vTop = v.flipY == 1 ? t.textureV : 0.0f, vBottom = v.flipY == 0 ? t.textureV : 0.0f;
    const auto w = static_cast<float>(t.width), h = static_cast<float>(t.height);
    const float left = v.x - w / 2.0f, top = v.y - h / 2.0f;
    const auto specular = static_cast<std::uint32_t>(v.specular);
    Graphics& g = frame.graphics;
    if (t.bodyTexture) {
        drawSprite3DRotated(g, t.bodyTexture, left, top, drawZ, w, h, 0.0f, uLeft, vTop, uRight, vBottom, bodyColour,
                            specular, v.angle);
    }
    // Draws overlay and extension in one call, with the pivot given in the body's own pixels. Both
    // kinds of extension use it and differ only in the angle.
    const auto withExtension = [&](float topAngle) {
        drawSprite3DWithTop(g, t.overlayTexture, left, top, drawZ, w, h, 0.0f, t.extensionTexture,
                            static_cast<float>(t.extensionPivotX), static_cast<float>(t.extensionPivotY), 0.0f,
                            static_cast<float>(t.extensionWidth), static_cast<float>(t.extensionHeight), 0.0f, uLeft,
                            vTop, uRight, vBottom, overlayColour, specular, v.angle, topAngle);
    };
    switch (t.extensionKind) {
        case NoExtension:
            if (t.overlayTexture) {
                drawSprite3DRotated(g, t.overlayTexture, left, top, drawZ, w, h, 0.0f, uLeft, vTop, uRight, vBottom,
                                    overlayColour, specular, v.angle);
            }
            break;
        case SteeredExtension:
            withExtension(static_cast<float>(v.steer) * SteerTurn);
            break;
        case SpinningExtension:
            // Has to come before the drawing, which reads the new angle. As the screen test above
            // returns early, the spin stands still while the vehicle is off screen.
            advanceSpin(v, frame.view.frameElapsedMs);
            withExtension(static_cast<float>(v.extensionAngle));
            break;
        default:
            break;
    }
}

void drawTurret(FrameContext& frame, std::int32_t map, const Turret& turret) {
    const auto& types = frame.data.turretTypes;
    if (turret.turretType < 0 || static_cast<std::size_t>(turret.turretType) >= types.size()) return;
    const TurretType& t = types[static_cast<std::size_t>(turret.turretType)];
    const auto x = static_cast<float>(turret.x), y = static_cast<float>(turret.y), z = static_cast<float>(turret.z);
    if (!boxOnScreen(frame.view, x - TurretBoxBefore, y - TurretBoxBefore, x + TurretBoxAfter, y + TurretBoxAfter))
        return;
    auto colour = static_cast<std::uint32_t>(turret.color);
    if (turret.face == 0) {
        const Rect& r = turret.rect;
        // The light is taken at the middle of the turret's rectangle: left 10 and right 50 give
        // 30. The subtraction is done in double, so far apart edges cannot overflow an integer.
        const double middleX = r.left + (static_cast<double>(r.right) - r.left) / 2.0;
        const double middleY = r.top + (static_cast<double>(r.bottom) - r.top) / 2.0;
        colour = litColour(frame, map, static_cast<float>(middleX), static_cast<float>(middleY), colour);
    }
    const auto specular = static_cast<std::uint32_t>(turret.specular);
    const auto topW = static_cast<float>(t.topWidth), topH = static_cast<float>(t.topHeight);
    // Without a base, the whole top texture is laid flat from x, y and turned to the aim.
    if (!t.baseTexture) {
        drawSprite3DRotated(frame.graphics, t.topTexture, x, y, z, topW, topH, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, colour,
                            specular, turret.direction);
        return;
    }
    // The base stands on the line y + its height and never turns; the top lies flat, half the collision
    // rectangle's depth back from that line, and turns with the aim.
    const auto baseW = static_cast<float>(t.width), baseH = static_cast<float>(t.height);
    const float pivotY = static_cast<float>(t.rect.bottom - t.rect.top) / -2.0f;
    drawSprite3DWithTop(frame.graphics, t.baseTexture, x, y + baseH, z + baseH, baseW, 0.0f, baseH, t.topTexture,
                        static_cast<float>(t.pivotX), pivotY, static_cast<float>(t.pivotZ), topW, topH, 0.0f, 0.0f,
                        0.0f, t.textureU, t.textureV, colour, specular, 0.0f, turret.direction);
}

}  // namespace

void drawVehicles(FrameContext& frame, std::int32_t map) {
    // The reference is needed: with a copy the advanced spin would be lost after each frame.
    for (Vehicle& v : frame.state.maps[map].vehicles) {
        if (v.nonExistent == 1 || v.noDraw == 1 || v.wrecked == 1) continue;
        drawVehicle(frame, map, v);
    }
}

void drawTurrets(FrameContext& frame, std::int32_t map) {
    for (const Turret& turret : frame.state.maps[map].turrets) {
        if (turret.noDraw == 1) continue;
        drawTurret(frame, map, turret);
    }
}

}  // namespace yeb
