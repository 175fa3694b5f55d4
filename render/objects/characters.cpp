/*
 * Draws a map's characters in two separate passes over the same list, one for the dead and one for
 * the living. A dead character is laid down piece by piece in its south-facing plain pose. For a
 * living one a short-lived LivingCharacter picks the pose and hand frame from the held item, then
 * walks the drawing order of its facing. Piece slots and the held item share one depth-bias
 * counter on that walk, so the order of the calls decides what shows in front.
 */
#include "render/objects/characters.h"

#include <array>
#include <cmath>

#include "base/geometry.h"
#include "render/objects/object_view.h"
#include "render/primitives/quads.h"

namespace yeb {

namespace {

// A facing is the direction halved: 0 and 2 are the sides, 1 is north and 3 is south.
constexpr int SouthFacing = 3;
constexpr int PlainPose = 0, AimingPose = 1, SwingingPose = 2;
// raiseBias stops here; pieces drawn after that share the last step.
constexpr std::int32_t MaxDepthBias = 16;
// A character this far below the floor shows its held item dark and faint.
constexpr float SunkenItemDepth = -38.0f;
constexpr std::uint32_t SunkenItemColour = 0x45000000u, White = 0xFFFFFFFFu;
// Area 1 is neither held nor worn here, since the loops over worn items start at 2.
constexpr std::int32_t HeldArea = 0, FirstWornArea = 2;

// The piece of kind slot with index piece; null outside the table.
const CharacterPiece* pieceOf(const GameData& data, int slot, std::int32_t piece) {
    // Only piece is range-checked; slot must be a real piece kind, so HeldItem (-1) must not be
    // passed in.
    const auto& kind = data.characterPieces[static_cast<std::size_t>(slot)];
    if (piece < 0 || static_cast<std::size_t>(piece) >= kind.size()) return nullptr;
    return &kind[static_cast<std::size_t>(piece)];
}

const ItemType* itemOf(const GameData& data, std::int32_t item) {
    if (item < 0 || static_cast<std::size_t>(item) >= data.itemTypes.size()) return nullptr;
    return &data.itemTypes[static_cast<std::size_t>(item)];
}

std::int32_t equipped(const Character& c, std::int32_t area) {
    // The table of equipment areas may be longer than a character's own list; an area past the end
    // counts as empty, and itemOf then gives null.
    return static_cast<std::size_t>(area) < c.equipment.size() ? c.equipment[static_cast<std::size_t>(area)].itemType
                                                               : NoRecord;
}

// The piece an item puts in slot on a wearer of body; -1 when it puts none.
std::int32_t wornPiece(const ItemType& item, std::int32_t body, int slot) {
    if (body < 0 || static_cast<std::size_t>(body) >= item.bodyPieces.size()) return NoRecord;
    return item.bodyPieces[static_cast<std::size_t>(body)].pieceIndex[static_cast<std::size_t>(slot)];
}

bool isWeapon(const ItemType* item) {
    return item != nullptr && item->kind == 0;
}

bool isMelee(const ItemType* item) {
    return isWeapon(item) && item->weaponKind == 0;
}

// Draws only the character's own pieces, in slot order; worn and held items are not looked up for
// the dead.
void drawDead(FrameContext& frame, std::int32_t map, const Character& c) {
    const float uLeft = c.flipX == 1 ? 1.0f / 8.0f : 0.0f, uRight = c.flipX == 1 ? 0.0f : 1.0f / 8.0f;
    // Unflipped, v runs from 1 to 0, the reverse of the upright drawing in drawLayer.
    const float vTop = c.flipY == 0 ? 1.0f : 0.0f, vBottom = c.flipY == 1 ? 1.0f : 0.0f;
    for (int slot = 0; slot < PieceKindCount; ++slot) {
        const CharacterPiece* piece = pieceOf(frame.data, slot, c.pieces[static_cast<std::size_t>(slot)]);
        if (piece == nullptr) continue;
        const PieceFrame& pose = piece->directions[SouthFacing].frames[PlainPose];
        if (!pose.texture) continue;
        const std::int32_t w = pose.sliceWidth, h = pose.sliceHeight;
        auto colour = static_cast<std::uint32_t>(c.pieceColors[static_cast<std::size_t>(slot)]);
        // Only face 0 takes the light and the fading below the floor; any other value keeps the
        // stored colour.
        if (c.face == 0) {
            // A body under the floor shows half transparent.
            if (c.z < 0.0f) colour = (colour & 0x00FFFFFFu) | 0x7F000000u;
            colour = litColour(frame, map, c.x, c.y, colour);
        }
        // The sizes are given along x, y and z, and a z size of 0 is what lays the picture flat.
        // The halves and quarters are whole-number divisions: a 64 by 64 slice starts at x - 48
        // and y - 32.
        drawSprite3DRotated(frame.graphics, pose.texture, c.x - static_cast<float>(w / 2) - static_cast<float>(h / 4),
                            c.y - static_cast<float>(h / 2), c.z + 4.0f, static_cast<float>(w), static_cast<float>(h),
                            0.0f, uLeft, vTop, uRight, vBottom, colour, static_cast<std::uint32_t>(c.specular),
                            QuarterTurn);
    }
}

// What stands in one place of the drawing order: a piece slot, or the held item.
constexpr int HeldItem = -1;
using DrawOrder = std::array<int, 13>;
// Each order names the twelve piece slots and the held item once, and later places show over
// earlier ones. Facing south, the item comes after the sleeves and so lies in front of the body.
constexpr DrawOrder SouthOrder{BodyPiece, FacePiece,  HairPiece, MaskPiece,    HatPiece, ShoesPiece,    PantsPiece,
                               BeltPiece, ShirtPiece, ArmsPiece, SleevesPiece, HeldItem, AccessoryPiece};
// From the side the item sits between shirt and arms, so the near arm covers it, and the hair
// moves to the end.
constexpr DrawOrder SideOrder{BodyPiece,  FacePiece, MaskPiece, HatPiece,     ShoesPiece,     PantsPiece, BeltPiece,
                              ShirtPiece, HeldItem,  ArmsPiece, SleevesPiece, AccessoryPiece, HairPiece};
// From behind the item comes first, so that the whole body covers it.
constexpr DrawOrder NorthOrder{HeldItem,  BodyPiece,  FacePiece, MaskPiece,    HatPiece,       ShoesPiece, PantsPiece,
                               BeltPiece, ShirtPiece, ArmsPiece, SleevesPiece, AccessoryPiece, HairPiece};

const DrawOrder& orderFor(int facing) {
    if (facing == SouthFacing) return SouthOrder;
    return facing == 1 ? NorthOrder : SideOrder;
}

// One living character being drawn: its facing, pose and frames, and the depth-bias steps between pieces.
class LivingCharacter {
  public:
    // Keeps references to the frame and the character, so it must not outlive either. The pose
    // chosen here applies to every slot; handFrame_ applies only to the slots leavesWalk names.
    LivingCharacter(FrameContext& frame, std::int32_t map, const Character& c, int facing)
        : frame_(frame), map_(map), c_(c), facing_(facing), held_(itemOf(frame.data, equipped(c, HeldArea))) {
        // Weapon kinds 1 and 2 hold the arms still on frame 4 while the legs go on walking.
        if (isWeapon(held_) && (held_->weaponKind == 1 || held_->weaponKind == 2)) {
            pose_ = AimingPose;
            handFrame_ = 4;
        } else if (isMelee(held_) && c.weaponCooldown > 0) {
            pose_ = SwingingPose;
            const auto interval = static_cast<float>(held_->interval);
            // The swing spreads eight frames over the interval: with an interval of 800 and 300
            // left on the cooldown, 500 / 800 * 8 gives frame 5.
            const float swung = std::floor((interval - static_cast<float>(c.weaponCooldown)) / interval * 8.0f);
            // The limits are applied before the cast to int. A cooldown longer than the interval
            // comes out negative and an interval of 0 comes out as minus infinity; both give frame
            // 0.
            handFrame_ = swung > 0.0f ? (swung < 8.0f ? static_cast<int>(swung) : 8) : 0;
        } else {
            handFrame_ = c.walkFrame;
        }
        // The previous character left its own bias on the device; this brings it back in step with
        // depthBias_, which starts at 0.
        frame_.device().setRenderState(RenderState::ZBias, 0);
    }

    void draw() {
        // Hair is left out under a hat, whether the hat is the character's own piece or comes from
        // a worn item.
        const bool hatWorn = wearsHat();
        for (int place : orderFor(facing_)) {
            if (place == HeldItem) {
                drawHeldItem();
            } else if (!(place == HairPiece && hatWorn)) {
                drawSlot(place);
            }
        }
    }

  private:
    bool wearsHat() const {
        if (c_.pieces[HatPiece] >= 0) return true;
        const std::int32_t body = c_.pieces[BodyPiece];
        // What a worn item puts in a slot depends on the body, so without one no item can supply a
        // hat.
        if (body < 0) return false;
        for (std::int32_t area = FirstWornArea; area <= upperOf(frame_.data.equipmentAreas); ++area) {
            const ItemType* item = itemOf(frame_.data, equipped(c_, area));
            if (item != nullptr && wornPiece(*item, body, HatPiece) >= 0) return true;
        }
        return false;
    }

    static std::int32_t upperOf(const std::vector<EquipmentArea>& areas) {
        // Signed, so that an empty table gives -1 and the loops over the areas do not run.
        return static_cast<std::int32_t>(areas.size()) - 1;
    }

    bool leavesWalk(int slot) const { return slot == ArmsPiece || slot == SleevesPiece || slot == AccessoryPiece; }
    int frameOf(int slot) const { return leavesWalk(slot) ? handFrame_ : c_.walkFrame; }

    // Draws the character's own piece first, then what each worn item puts in the same slot, in
    // area order, so later areas cover earlier ones.
    void drawSlot(int slot) {
        const auto s = static_cast<std::size_t>(slot);
        drawLayer(slot, c_.pieces[s], static_cast<std::uint32_t>(c_.pieceColors[s]),
                  static_cast<std::uint32_t>(c_.specular));
        const std::int32_t body = c_.pieces[BodyPiece];
        // The body and the arms take no layers from worn items, and a character without a body
        // piece shows none at all.
        if (body < 0 || slot == BodyPiece || slot == ArmsPiece) return;
        for (std::int32_t area = FirstWornArea; area <= upperOf(frame_.data.equipmentAreas); ++area) {
            const ItemType* item = itemOf(frame_.data, equipped(c_, area));
            if (item == nullptr) continue;
            drawLayer(slot, wornPiece(*item, body, slot), static_cast<std::uint32_t>(item->pieceColours[s]), 0);
        }
    }

    // Sets block only when it returns a pose, so callers must test the result before reading
    // block. The pose may still lack a texture.
    const PieceFrame* poseOf(int slot, std::int32_t piece, const PieceDirection** block = nullptr) const {
        const CharacterPiece* p = pieceOf(frame_.data, slot, piece);
        if (p == nullptr) return nullptr;
        const PieceDirection& direction = p->directions[static_cast<std::size_t>(facing_)];
        if (block != nullptr) *block = &direction;
        return &direction.frames[static_cast<std::size_t>(pose_)];
    }

    void drawLayer(int slot, std::int32_t piece, std::uint32_t colour, std::uint32_t specular) {
        const PieceDirection* block = nullptr;
        const PieceFrame* pose = poseOf(slot, piece, &block);
        const int f = frameOf(slot);
        // The sheet holds eight frames side by side. Leaving here keeps the remembered size and
        // the bias as they were, as if the layer did not exist.
        if (pose == nullptr || !pose->texture || f < 0 || f > 7) return;
        const std::int32_t hw = pose->sliceWidth / 2, ch = pose->sliceHeight;
        // Pictures of equal size share their corners and therefore their depths; another size on
        // the same plane may round differently, so it gets its own step. Sizes 32x64, 32x64 and
        // 48x64 raise the bias once. A remembered size of 0 by 0 means there is nothing to compare
        // with.
        if ((lastHalfWidth_ != 0 || lastHeight_ != 0) && (lastHalfWidth_ != hw || lastHeight_ != ch)) raiseBias();
        lastHalfWidth_ = hw;
        lastHeight_ = ch;
        // A flipped character using a mirrored block comes out unmirrored, as the two cancel.
        const bool mirror = (c_.flipX == 1) != (block->mirrored != 0);
        const float left = static_cast<float>(f) / 8.0f, right = static_cast<float>(f + 1) / 8.0f;
        const float vTop = c_.flipY == 1 ? 1.0f : 0.0f, vBottom = c_.flipY == 0 ? 1.0f : 0.0f;
        if (c_.face == 0) colour = litColour(frame_, map_, c_.x, c_.y, colour);
        // The width is twice the halved slice width, so an odd slice loses a pixel. The plane lies
        // 16 south of the position, the same one the held item uses.
        drawSprite3D(frame_.graphics, pose->texture, std::floor(c_.x) - static_cast<float>(hw),
                     std::floor(c_.y) + 16.0f, c_.z, static_cast<float>(2 * hw), 0.0f, static_cast<float>(ch),
                     mirror ? right : left, vTop, mirror ? left : right, vBottom, colour, specular);
    }

    // Steps the bias before and after the item, even when no picture is drawn. Clearing the
    // remembered size keeps the next piece from adding a further step.
    void drawHeldItem() {
        if (c_.pieces[ArmsPiece] < 0 || held_ == nullptr) return;
        raiseBias();
        drawItemInHand();
        raiseBias();
        lastHalfWidth_ = 0;
        lastHeight_ = 0;
    }

    void drawItemInHand() {
        const PieceFrame* arms = poseOf(ArmsPiece, c_.pieces[ArmsPiece]);
        const int f = handFrame_;
        if (arms == nullptr || f < 0 || f > 7) return;
        const FramePoint& hand = arms->points[static_cast<std::size_t>(f)];
        // A hand point with either coordinate 0 counts as not set, and the item is not drawn.
        if (hand.x == 0 || hand.y == 0) return;
        const auto& holds = frame_.data.textures.weaponHoldTextures;
        // held_ is not null here, so the item number is not negative and the cast keeps its value.
        const auto item = static_cast<std::size_t>(equipped(c_, HeldArea));
        if (item >= holds.size() || !holds[item]) return;
        const TextureRef& hold = holds[item];
        const auto width = static_cast<float>(hold->width()), height = static_cast<float>(hold->height());
        const std::uint32_t colour = c_.z < SunkenItemDepth ? SunkenItemColour : White;
        const float handX = c_.x - 16.0f + static_cast<float>(hand.x), planeY = std::floor(c_.y) + 16.0f;
        // Hand points are measured down from the top of the slice: in a slice 64 high, a y of 40
        // lies 24 above the character's z.
        const float handZ = c_.z + static_cast<float>(arms->sliceHeight) - static_cast<float>(hand.y);
        const auto d = static_cast<float>(facing_);
        if (isMelee(held_)) {
            // A melee picture holds its four facings side by side, each a quarter of the width;
            // the other branch reads them stacked, each a quarter of the height.
            drawSprite3DRotated(frame_.graphics, hold, handX - width / 8.0f, planeY, handZ + height / 2.0f,
                                width / 4.0f, 0.0f, height, d / 4.0f, 0.0f, (d + 1.0f) / 4.0f, 1.0f, colour, 0,
                                hand.angle);
        } else {
            // The picture lies along the arm; facing north or south it turns a further quarter.
            const float angle = facing_ == 1 || facing_ == SouthFacing ? hand.angle - QuarterTurn : hand.angle;
            drawSprite3DRotated(frame_.graphics, hold, handX - width / 2.0f, planeY, handZ + height / 8.0f, width, 0.0f,
                                height / 4.0f, 0.0f, d / 4.0f, 1.0f, (d + 1.0f) / 4.0f, colour, 0, angle);
        }
    }

    // Counts and sets the bias together; setting it elsewhere while a character is being drawn
    // would break the order of the pieces.
    void raiseBias() {
        if (depthBias_ >= MaxDepthBias) return;
        ++depthBias_;
        frame_.device().setRenderState(RenderState::ZBias, static_cast<std::uint32_t>(depthBias_));
    }

    FrameContext& frame_;
    std::int32_t map_;
    const Character& c_;
    int facing_;
    const ItemType* held_;
    int pose_ = PlainPose;
    int handFrame_ = 0;  // the frame of the arms, sleeves and accessory
    std::int32_t depthBias_ = 0;
    std::int32_t lastHalfWidth_ = 0, lastHeight_ = 0;
};

void drawCanopy(FrameContext& frame, const Character& c) {
    const CharacterPiece* body = pieceOf(frame.data, BodyPiece, c.pieces[BodyPiece]);
    const TextureRef& canopy = frame.data.textures.systemTextures[1];
    if (body == nullptr || !canopy) return;
    const PieceFrame& b = body->directions[SouthFacing].frames[PlainPose];
    // A new tilt every frame from the drawing's own generator, so that the game's sequence does not move.
    const float r = frame.services.drawSway();
    // The body slice sets the place: with a width of 32 the canopy starts at x - 64 and its 128
    // are centred on the character. Only the upper left quarter of the texture is used. A sway of
    // 0.5 hangs straight; 0 and 1 tilt it by 1/64 of a half turn either way.
    drawSprite3DRotated(frame.graphics, canopy, c.x - 80.0f + static_cast<float>(b.sliceWidth / 2), c.y,
                        c.z + static_cast<float>(b.sliceHeight) + 24.0f, 128.0f, 0.0f, 128.0f, 0.0f, 0.0f, 0.5f, 0.5f,
                        White, 0, r * HalfTurn / 32.0f - HalfTurn / 64.0f);
}

}  // namespace

void drawDeadCharacters(FrameContext& frame, std::int32_t map) {
    for (const Character& c : frame.state.maps[map].characters) {
        if (c.state != CharacterDead || c.noDraw != 0 || c.nonExistent != 0 || c.vehicleIndex != -1) continue;
        // Characters outside the view are dropped before any piece is looked up.
        if (!boxOnScreen(frame.view, c.x - 32.0f, c.y + 6.0f, c.x + 32.0f, c.y + 70.0f)) continue;
        drawDead(frame, map, c);
    }
}

void drawCharacters(FrameContext& frame, std::int32_t map) {
    for (const Character& c : frame.state.maps[map].characters) {
        if (c.state == CharacterDead || c.noDraw == 1 || c.nonExistent == 1 || c.vehicleIndex >= 0) continue;
        // The box is wider and reaches much further north than for the dead, leaving room for
        // upright pictures and the canopy; its south edge is the plane the pieces stand on.
        if (!boxOnScreen(frame.view, c.x - 128.0f, c.y - 208.0f, c.x + 128.0f, c.y + 16.0f)) continue;
        if (c.state == CharacterSoftFall) drawCanopy(frame, c);
        // Under a canopy a character faces south whatever its direction; otherwise two directions
        // share a facing, so 4 and 5 both give 2.
        const int facing = c.state == CharacterSoftFall ? SouthFacing : c.direction / 2;
        // A facing from outside 0 to 7 names no picture block.
        if (facing < 0 || facing > SouthFacing) continue;
        LivingCharacter(frame, map, c, facing).draw();
    }
}

}  // namespace yeb
