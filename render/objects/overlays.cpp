/*
 * Finds the character the local player controls and, if it stands on the map being drawn, lays
 * markers, dials and damage numbers over that map. One short-lived object holds the frame, the map
 * and the camera offset for the whole pass. It goes through characters first, then vehicles, then
 * turrets. Markers of all kinds land on the same spot beside the controlled character, whatever
 * object caused them, whereas dials and numbers sit at the object they belong to.
 */
#include "render/objects/overlays.h"

#include <cstdlib>
#include <string>

#include "base/text.h"
#include "render/frame/object_steps.h"
#include "render/objects/nearest.h"
#include "render/primitives/quads.h"
#include "render/text/text_drawing.h"
#include "world/object_filters.h"
#include "world/tile_grid.h"
#include "world/update/action_targets.h"
#include "world/update/event_scripts.h"
#include "world/world_numbers.h"
#include "world/world_objects.h"

namespace yeb {

namespace {

constexpr float HurtShowMs = 2500.0f;
constexpr std::int32_t DialRadius = 16;
constexpr std::int32_t DialWedges = 20;

// Marker cells of the first system texture, an 8 x 8 grid.
struct MarkerCell {
    // Texture coordinates of the left, top, right and bottom edges; one cell is an eighth, 0.125,
    // of the texture each way.
    float u1, v1, u2, v2;
};
constexpr MarkerCell LivingMarker{0.75f, 0.125f, 0.875f, 0.25f};
constexpr MarkerCell DeadMarker{0.75f, 0.25f, 0.875f, 0.375f};
constexpr MarkerCell VehicleMarker{0.875f, 0.125f, 1.0f, 0.25f};
constexpr MarkerCell TurretMarker{0.75f, 0.25f, 0.875f, 0.375f};

std::uint32_t argb(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) {
    // Holding each channel within 0 .. 255 keeps a large value from spilling into the next one:
    // 127 + 200 gives 255, not 327.
    const auto byte = [](std::int32_t v) { return static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// Lives for one call of drawOverlays: it holds references into the frame, so it must not outlast
// it or see the map's characters reallocated.
class Overlays {
  public:
    // controlled must already be a valid index into the map's characters, as it is used unchecked
    // here. The members are initialised in the order they are declared, so map_ has to stay before
    // c_, and c_ before canAct_.
    Overlays(FrameContext& frame, std::int32_t mapIndex, const Player& player, std::int32_t controlled)
        : frame_(frame),
          display_(frame.data.display),
          mapIndex_(mapIndex),
          map_(frame.state.maps[mapIndex]),
          player_(player),
          controlledIndex_(controlled),
          c_(map_.characters[static_cast<std::size_t>(controlled)]),
          canAct_(c_.noRect == 0 && c_.vehicleIndex == -1 && c_.state == CharacterNormal),
          cameraX_(static_cast<float>(frame.view.cameraOffsetX)),
          cameraY_(static_cast<float>(frame.view.cameraOffsetY)) {}

    void draw() {
        for (std::size_t i = 0; i < map_.characters.size(); ++i) {
            const Character& other = map_.characters[i];
            if (other.nonExistent != 0) continue;
            // The controlled character gets neither marker nor dial for itself, but its damage
            // numbers are still drawn.
            if (static_cast<std::int32_t>(i) != controlledIndex_) {
                characterMarker(other);
                if (display_.showDials != 0 && other.hurtTimer > 0) {
                    drawCharacterDial(frame_, mapIndex_, static_cast<std::int32_t>(i), nearestInt(other.x - cameraX_),
                                      nearestInt(other.y - 64.0f - cameraY_), DialRadius, DialWedges,
                                      hurtDialColours(other.hurtTimer));
                }
            }
            damageNumber(other);
        }
        for (std::size_t i = 0; i < map_.vehicles.size(); ++i) vehicle(static_cast<std::int32_t>(i));
        for (std::size_t i = 0; i < map_.turrets.size(); ++i) turretMarker(static_cast<std::int32_t>(i));
    }

  private:
    // Dials and numbers don't ask this: they still appear while the controlled character rides a
    // vehicle or is otherwise unable to act.
    bool markersOn() const { return display_.showMarkers != 0 && canAct_; }

    void marker(const MarkerCell& cell) {
        const TextureRef& texture = frame_.data.textures.systemTextures[0];
        drawSprite(frame_.graphics, texture, c_.x - cameraX_ + 16.0f, c_.y - cameraY_ - 80.0f, 32.0f, 32.0f, cell.u1,
                   cell.v1, cell.u2, cell.v2, 0xFFFFFFFFu, 0);
    }

    void characterMarker(const Character& other) {
        const bool dead = other.state == CharacterDead;
        // A corpse passes whatever its noRect and vehicleIndex say; one that isn't dead must have
        // noRect 0 and be outside a vehicle.
        if (!markersOn() || !(dead || (other.noRect == 0 && other.vehicleIndex == -1))) return;
        if (!hasScript(other.scripts, dead ? CorpseActionEvent : CharacterActionEvent)) return;
        const MarkerCell& cell = dead ? DeadMarker : LivingMarker;
        // Either the probe in front or plain contact between the two collision boxes is enough.
        if (rectsMeet(player_.probeRect, other.collisionBox) || rectsMeet(c_.collisionBox, other.collisionBox)) {
            marker(cell);
        }
        // The far probe's rectangle counts only while its flag is set.
        if (player_.farProbeValid != 0 && rectsMeet(player_.farProbeRect, other.collisionBox)) marker(cell);
    }

    void damageNumber(const Character& other) {
        const auto& fonts = frame_.data.glyphTables;
        if (display_.showNumbers == 0 || other.damageNumberTimer <= 0 || fonts.empty()) return;
        // The second font when there is one, otherwise the first.
        const GlyphTable& font = fonts[fonts.size() > 1 ? 1 : 0];
        // The colour brightens as the number climbs: at height 30, v is 60, so a positive number
        // runs from (187, 128, 128) at the top to (187, 60, 60) at the bottom.
        const std::int32_t v = nearestInt(2.0 * other.damageNumberHeight);
        // Widened to 64 bits so that negating the lowest 32-bit value below cannot overflow.
        const std::int64_t value = other.damageNumberValue;
        TextColours colours;
        // The sign is shown by colour alone, reddish from zero up and bluish below, because the
        // text is the bare magnitude.
        if (value >= 0) {
            colours.top = argb(255, 127 + v, 68 + v, 68 + v);
            colours.bottom = argb(255, 127 + v, v, v);
        } else {
            colours.top = argb(255, v, 68 + v, 127 + v);
            colours.bottom = argb(255, v, v, 127 + v);
        }
        drawStringCentred(frame_.graphics, font, toText(value >= 0 ? value : -value), nearestInt(other.x - cameraX_),
                          nearestInt(other.y - other.damageNumberHeight - cameraY_), colours);
    }

    void vehicle(std::int32_t index) {
        const Vehicle& v = map_.vehicles[static_cast<std::size_t>(index)];
        const VehicleType* type = entryOrNull(frame_.data.vehicleTypes, v.vehicleType);
        if (type == nullptr) return;
        // The cheap tests come first, so the outline is placed and intersected only for vehicles
        // near enough in height that have a script for the action.
        if (markersOn() && v.noRect == 0 && v.nonExistent == 0 && v.wrecked != 1 &&
            std::abs(v.z - c_.z) <= VehicleReach && hasScript(v.scripts, VehicleActionEvent)) {
            const PlacedOutline o = placeOutline(*type, v.x, v.y, v.angle);
            // The outline turns with the vehicle, so an upright rectangle test like the one for
            // characters would not do.
            if (frame_.math.intersectPolyRect(o.polygon, o.angle, o.left, o.top, o.width, o.height,
                                              mathRect(player_.probeRect), 0.0f)) {
                marker(VehicleMarker);
            }
        }
        if (display_.showDials != 0 && v.hurtTimer > 0) {
            // Centred half the type's width to the right of v.x, and raised with the vehicle's
            // height.
            drawVehicleDial(
                frame_, mapIndex_, index, nearestInt(v.x + static_cast<float>(type->width) / 2.0f - cameraX_),
                nearestInt(v.y - v.z - 16.0f - cameraY_), DialRadius, DialWedges, hurtDialColours(v.hurtTimer));
        }
    }

    void turretMarker(std::int32_t index) {
        const Turret& t = map_.turrets[static_cast<std::size_t>(index)];
        // The turret whose index the controlled character itself carries gets no marker.
        if (markersOn() && index != c_.turretIndex && t.noRect == 0 && hasScript(t.scripts, TurretActionEvent) &&
            rectsMeet(t.rect, player_.probeRect)) {
            marker(TurretMarker);
        }
    }

    FrameContext& frame_;
    const DisplayOptions& display_;
    std::int32_t mapIndex_;
    const Map& map_;
    const Player& player_;
    std::int32_t controlledIndex_;
    const Character& c_;
    bool canAct_;
    float cameraX_, cameraY_;
};

}  // namespace

DialColours hurtDialColours(std::int32_t hurtTimer) {
    // A timer of 2500 gives alpha 127; 1250 gives 63.5, which rounds to the even 64. Timers long
    // enough to pass 255 are held there by argb.
    const std::int32_t a = nearestInt(static_cast<float>(hurtTimer) / HurtShowMs * 127.0f);
    return {argb(a, 0xAA, 0xAA, 0x99), argb(a, 0, 0, 0x99), argb(a, 0xFF, 0xAA, 0xAA), argb(a, 0xFF, 0, 0)};
}

void drawOverlays(FrameContext& frame, std::int32_t map) {
    const Player* player = entryOrNull(frame.state.players, frame.state.localPlayer);
    if (player == nullptr || player->mapIndex != map) return;
    const PartyMember* member = entryOrNull(player->party, player->controlledMember);
    // These lookups cover the index that the Overlays constructor then uses without a check.
    if (member == nullptr || entryOrNull(frame.state.maps[map].characters, member->character) == nullptr) return;
    Overlays(frame, map, *player, member->character).draw();
}

}  // namespace yeb
