/*
 * Draws the shadows of a map in eight passes, one for each kind of object, between one set-up of
 * the depth and stencil state and its reset. Each pass walks its own list or grid, drops what
 * casts nothing or lies off screen, and draws the rest flat at height 0. The order of the passes
 * matters twice: where shadows overlap the earlier pass gives the colour, and the door, object and
 * vehicle passes set a cull mode that they do not put back, so a pass that sets none depends on
 * those before it.
 */
#include "render/objects/shadows.h"

#include <algorithm>
#include <cmath>

#include "render/map/tile_pictures.h"
#include "render/objects/doors.h"
#include "render/objects/dynamic_objects.h"
#include "render/objects/object_view.h"
#include "render/objects/scenery.h"
#include "render/primitives/quads.h"

namespace yeb {

namespace {

// Black with alpha 32 of 255, about an eighth, for the passes that read no shadow colour from
// their object: sceneries, wall blocks and tiles.
constexpr std::uint32_t FaintBlack = 0x20000000u;
// A tile's shadow lies up to 255 pixels below its cell: rows this far above the screen still cast onto it.
constexpr std::int32_t TileShadowRowsAbove = 8;

float nearest(float v) {
    return std::nearbyint(v);
}

// Lays one shadow for each piece the character wears, all from the same direction and walk frame.
// The body is looked up first because its shadowOffset moves every piece alike; without a valid
// body there is no shadow at all.
void drawCharacterShadow(FrameContext& frame, const Character& c) {
    const auto& bodies = frame.data.characterPieces[BodyPiece];
    if (c.pieces[BodyPiece] < 0 || static_cast<std::size_t>(c.pieces[BodyPiece]) >= bodies.size()) return;
    if (!boxOnScreen(frame.view, c.x - 128.0f, c.y + 16.0f, c.x + 128.0f, c.y + 256.0f)) return;
    // Two directions share one block of pictures: 4 and 5 both give 2. The floor matters for
    // negative values: -1 gives -1 and is refused below, where an integer division would give 0.
    const int d =
        c.state == CharacterSoftFall ? 3 : static_cast<int>(std::floor(static_cast<float>(c.direction) / 2.0f));
    const std::int32_t f = c.walkFrame;
    // Both become indices or texture columns below: four direction blocks, and eight walk frames
    // side by side in a picture.
    if (d < 0 || d > 3 || f < 0 || f > 7) return;
    const auto off = static_cast<float>(bodies[static_cast<std::size_t>(c.pieces[BodyPiece])].shadowOffset);
    const auto colour = static_cast<std::uint32_t>(c.shadowColor),
               specular = static_cast<std::uint32_t>(c.shadowSecondColour);
    for (int slot = 0; slot < PieceKindCount; ++slot) {
        const std::int32_t index = c.pieces[static_cast<std::size_t>(slot)];
        const auto& kind = frame.data.characterPieces[static_cast<std::size_t>(slot)];
        if (index < 0 || static_cast<std::size_t>(index) >= kind.size()) continue;
        const CharacterPiece& piece = kind[static_cast<std::size_t>(index)];
        const PieceDirection& block = piece.directions[static_cast<std::size_t>(d)];
        const PieceFrame& pose = block.frames[0];
        // Half the width and a quarter of the height, in whole pixels: a 64 by 96 slice gives 32
        // and 24, so its shadow is 64 wide and 48 (short) or 96 (long) deep.
        const float hw = nearest(static_cast<float>(pose.sliceWidth) / 2.0f);
        const float qh = nearest(static_cast<float>(pose.sliceHeight) / 4.0f);
        // A quarter height of at least 1 also keeps the division by 2 * qh further down away from
        // zero.
        if (!pose.texture || hw < 1.0f || qh < 1.0f) continue;
        // Rising, the shadow shrinks from all sides; sinking, it loses the feet.
        float lift = 0.0f, shrink = 0.0f;
        // At z -20 the lift is 10 pixels. At z 75 half of the quarter height goes from each side,
        // 12 pixels for a qh of 24; the higher the character, the closer the shrink comes to qh.
        if (c.z < 0.0f) {
            lift = nearest(-c.z / 2.0f);
        } else {
            shrink = (1.0f - 75.0f / (c.z + 75.0f)) * qh;
        }
        // The lift as a share of the short shadow's depth: 10 of 48 pixels is about 0.21. The
        // short shadow gives up the same share of its picture as of its depth, so the rest is cut
        // and not squeezed.
        const float r = lift / (2.0f * qh);
        // A flipped character in an already mirrored block comes out unmirrored, as the two cancel
        // out.
        const bool mirror = (c.flipX == 1) != (block.mirrored != 0);
        const float left = static_cast<float>(f) / 8.0f, right = static_cast<float>(f + 1) / 8.0f;
        const float u1 = mirror ? right : left, u2 = mirror ? left : right;
        // The shrink is taken off both sides, so the shadow stays centred on c.x.
        const float x = c.x - hw + shrink, w = 2.0f * hw - 2.0f * shrink;
        // Decided for each piece by its own flags, so one character can cast long and short
        // shadows together.
        if ((piece.bodyFlags & LongShadowBit) != 0) {
            // Toward the north at full length, the right way up, the feet at the south edge.
            const bool upsideDown = c.flipY == 1;
            // With c.y 100, qh 24 and no offset, lift or shrink, this covers y 20 to 116.
            drawSprite3D(frame.graphics, pose.texture, x, c.y + 16.0f - 4.0f * qh + shrink + off, 0.0f, w,
                         4.0f * qh - lift - 2.0f * shrink, 0.0f, u1, upsideDown ? 1.0f - r : r, u2,
                         upsideDown ? 0.0f : 1.0f, colour, specular);
        } else {
            // Toward the south at half length, mirrored top-bottom, the feet at the north edge.
            const bool upright = c.flipY == 0;
            // With the same numbers this covers y 84 to 132. The texture starts at 1 - r on the
            // north edge, which is where the sunk feet are cut away.
            drawSprite3D(frame.graphics, pose.texture, x, c.y - 16.0f + shrink + off, 0.0f, w,
                         2.0f * qh - lift - 2.0f * shrink, 0.0f, u1, upright ? 1.0f - r : r, u2, upright ? 0.0f : 1.0f,
                         colour, specular);
        }
    }
}

// A character that has a vehicle index casts no shadow of its own; only -1 lets it through.
void drawCharacterShadows(FrameContext& frame, const Map& map) {
    for (const Character& c : map.characters) {
        if (c.state == CharacterDead || c.noDraw != 0 || c.nonExistent != 0 || c.vehicleIndex != -1 || c.shadow == 0)
            continue;
        drawCharacterShadow(frame, c);
    }
}

void drawDoorShadows(FrameContext& frame, const Map& map) {
    frame.device().setRenderState(RenderState::CullMode, rs::CullCw);
    for (const Door& door : map.doors) {
        if (door.shadow == 0 || door.doorType < 0 || door.noDraw != 0) continue;
        // The box starts 64 pixels below the door because the shadow is drawn that far south of
        // it.
        if (!boxOnScreen(frame.view, door.x - 32.0f, door.y + 64.0f, door.x + 64.0f, door.y + 192.0f)) continue;
        // The look is built as for the door itself and then recoloured. It is a local copy, so the
        // colours set here do not reach the door.
        DoorLook look = doorLook(frame, map, door);
        look.colour = static_cast<std::uint32_t>(door.shadowColor);
        look.colour2 = 0;
        look.specular = static_cast<std::uint32_t>(door.shadowSecondColour);
        drawDoor(frame, look, door.x, door.y + 64.0f, door.z, true);
    }
}

// Returns a pointer into the type table, or null for an index outside it. The pointer holds only
// while the table is not resized.
const DynamicObjectType* lookOf(const FrameContext& frame, std::int32_t look) {
    const auto& looks = frame.data.dynamicObjectTypes;
    if (look < 0 || static_cast<std::size_t>(look) >= looks.size()) return nullptr;
    return &looks[static_cast<std::size_t>(look)];
}

// Each object's current frame flat on the floor; with its floor bit the shadow lies z pixels further south.
void drawObjectShadows(FrameContext& frame, const Map& map) {
    // With culling off, a picture whose winding is reversed by a flip is still drawn.
    frame.device().setRenderState(RenderState::CullMode, rs::CullNone);
    for (const DynamicObject& object : map.dynamicObjects) {
        if (object.shadow == 0 || object.noDraw != 0) continue;
        const DynamicObjectType* look = lookOf(frame, object.look);
        if (look == nullptr) continue;
        float dx = 0.0f, dy = 0.0f;
        // This placement bit puts the top left corner of the look's box, instead of its origin, on
        // the object's position: a boundsLeft of -24 moves the shadow 24 pixels east.
        if ((object.placement & 1) != 0) {
            dx = nearest(-look->boundsLeft);
            dy = nearest(-look->boundsTop);
        }
        if ((object.placement & 2) != 0) dy = nearest(dy + object.z);
        LookPose pose;
        pose.timeMs = object.animationTime;
        pose.x = object.x + dx;
        pose.y = object.y + dy;
        pose.scaleX = object.scaleX;
        pose.scaleY = object.scaleY;
        pose.scaleZ = object.scaleZ;
        pose.flipX = object.flipX != 0;
        pose.flipY = object.flipY != 0;
        pose.colour = object.shadowColor;
        pose.specular = object.shadowSecondColour;
        pose.angle = object.rotation;
        pose.mode = LookMode::Floor;
        drawDynamicObject(frame, object.look, pose);
    }
}

// A container's look squashed to half its length, mirrored top-bottom, 24 pixels south.
void drawLookedItemShadow(FrameContext& frame, const MapItem& item) {
    // The caller has ruled out negative looks; this refuses those past the end of the table.
    if (lookOf(frame, item.look) == nullptr) return;
    LookPose pose;
    pose.timeMs = item.lookClock;
    pose.x = static_cast<float>(item.x);
    pose.y = static_cast<float>(item.y) + 24.0f;
    pose.scaleY = 0.5f;
    pose.flipX = item.flipX != 0;
    pose.colour = item.shadowColor;
    pose.specular = item.shadowSecondColour;
    pose.mode = LookMode::Floor;
    drawDynamicObject(frame, item.look, pose);
}

// Draws up to three pictures into the same 48 pixel square around the item: its first content, the
// mark for experience and the mark for money. An item with a look of its own goes another way and
// uses neither its contents nor its respawn counter.
void drawItemShadows(FrameContext& frame, const Map& map) {
    const auto& large = frame.data.textures.largeItemTextures;
    const TextureRef& system = frame.data.textures.systemTextures[1];
    for (const MapItem& item : map.mapItems) {
        if (item.shadow == 0 || item.noDraw != 0) continue;
        if (item.look >= 0) {
            drawLookedItemShadow(frame, item);
            continue;
        }
        // While the counter is above zero the item casts no shadow.
        if (item.respawnCounter > 0) continue;
        // Texture offsets of the near edges (fx, fy) and far edges (gx, gy) in a half-texture
        // cell. Unflipped they run from 0 to 0.5, flipped from 0.5 to 0, which mirrors the
        // picture.
        const float fx = item.flipX == 1 ? 0.5f : 0.0f, gx = item.flipX == 0 ? 0.5f : 0.0f;
        const float fy = item.flipY == 1 ? 0.5f : 0.0f, gy = item.flipY == 0 ? 0.5f : 0.0f;
        const auto x = static_cast<float>(item.x) - 24.0f, y = static_cast<float>(item.y) - 24.0f;
        const auto colour = static_cast<std::uint32_t>(item.shadowColor);
        const auto specular = static_cast<std::uint32_t>(item.shadowSecondColour);
        // The scale sizes the cell: 1 takes half the texture each way, 0.5 a quarter. The
        // experience mark at 0.75 with scale 0.5 thus covers u 0.75 to 1 and v 0 to 0.25.
        const auto picture = [&](const TextureRef& texture, float a, float b, float scale) {
            if (!texture) return;
            drawSprite3D(frame.graphics, texture, x, y, 0.0f, 48.0f, 48.0f, 0.0f, a + fx * scale, b + fy * scale,
                         a + gx * scale, b + gy * scale, colour, specular);
        };
        const std::int32_t type = item.items[0].itemType;
        // Four item types share a texture, two by two: type 6 is in texture 1 with k 2, so its
        // cell starts at u 0, v 0.5.
        if (type >= 0 && static_cast<std::size_t>(type / 4) < large.size()) {
            const std::int32_t k = type % 4;
            picture(large[static_cast<std::size_t>(type / 4)], static_cast<float>(k % 2) / 2.0f,
                    static_cast<float>(k / 2) / 2.0f, 1.0f);
        }
        if (item.experience > 0) picture(system, 0.75f, 0.0f, 0.5f);
        if (item.money.scaled > 0) picture(system, 0.5f, 0.0f, 0.5f);
    }
}

void drawVehicleShadows(FrameContext& frame, const Map& map) {
    // The scenery, wall and tile passes that follow set no cull mode themselves.
    frame.device().setRenderState(RenderState::CullMode, rs::CullCcw);
    const auto& types = frame.data.vehicleTypes;
    for (const Vehicle& v : map.vehicles) {
        // Leaving out vehicles below the floor also keeps v.z + 75 at 75 or more for the division
        // below.
        if (v.z < 0.0f || v.shadow == 0 || v.noDraw != 0 || v.nonExistent != 0 || v.wrecked == 1) continue;
        if (v.vehicleType < 0 || static_cast<std::size_t>(v.vehicleType) >= types.size()) continue;
        const VehicleType& t = types[static_cast<std::size_t>(v.vehicleType)];
        if (!t.shadowTexture) continue;
        const auto width = static_cast<float>(t.width), height = static_cast<float>(t.height);
        // The square of its height, widened to the turned picture so that no shadow on screen is dropped.
        const float c = std::abs(std::cos(v.angle)), s = std::abs(std::sin(v.angle));
        // Half the sides of the upright box around the turned picture: 100 by 40 pixels after a
        // quarter turn reach 20 to each side and 50 up and down.
        const float ex = width / 2.0f * c + height / 2.0f * s, ey = width / 2.0f * s + height / 2.0f * c;
        if (!boxOnScreen(frame.view, std::min(v.x - height / 2.0f, v.x - ex),
                         std::min(v.y + 10.0f - height / 2.0f, v.y - ey), std::max(v.x + height, v.x + ex),
                         std::max(v.y + 10.0f + height, v.y + ey)))
            continue;
        // Zero on the floor and nearing 1 with height. At z 75 it is 0.5: a picture 100 wide loses
        // 25 pixels at each side and is drawn 50 wide around the same centre.
        const float shrink = 1.0f - 75.0f / (v.z + 75.0f);
        const float sw = shrink * width / 2.0f, sh = shrink * height / 2.0f;
        drawSprite3DRotated(frame.graphics, t.shadowTexture, v.x - width / 2.0f + sw, v.y - height / 2.0f + sh, 0.0f,
                            width - 2.0f * sw, height - 2.0f * sh, 0.0f, 0.0f, 0.0f, t.textureU, t.textureV,
                            static_cast<std::uint32_t>(v.shadowColor), static_cast<std::uint32_t>(v.shadowSecondColour),
                            v.angle);
    }
}

void drawSceneryShadows(FrameContext& frame, const Map& map) {
    const auto& types = frame.data.sceneryTypes;
    for (const Scenery& s : map.sceneries) {
        if (s.sceneryType < 0 || static_cast<std::size_t>(s.sceneryType) >= types.size()) continue;
        const SceneryType& t = types[static_cast<std::size_t>(s.sceneryType)];
        // The shadow starts at the top of the type's rectangle, not at the top of the picture:
        // with y 200, rect.top 60 and height 96 it covers y 260 to 356.
        const auto x = static_cast<float>(s.x), y = static_cast<float>(s.y) + static_cast<float>(t.rect.top);
        const auto w = static_cast<float>(t.width), h = static_cast<float>(t.height);
        if (!t.texture || !boxOnScreen(frame.view, x, y, x + w, y + h)) continue;
        // The v coordinates run from textureV to 0, so the foot of the picture lies at the north
        // edge and its top points south.
        drawSprite3D(frame.graphics, t.texture, x, y, 0.0f, w, h, 0.0f, 0.0f, t.textureV, t.textureU, 0.0f, FaintBlack,
                     0);
    }
}

void drawWallShadows(FrameContext& frame, const Map& map) {
    // drawQuad3D takes no texture argument, so the texture is unbound here to leave the squares
    // plain, and the tile pass binds its own again.
    frame.device().setTexture(0, {});
    for (const WallBlock& b : map.wallBlocks) {
        // Counts the same storeys as the block's south faces. With height 3 and drawnHeight 2 the
        // squares lie 96 and 64 pixels south of the block's y; a drawnHeight of zero or less draws
        // none.
        const std::int32_t squares = std::min(b.drawnHeight, MaxWallStoreys);
        for (std::int32_t j = 1; j <= squares; ++j) {
            const auto x = static_cast<float>(b.x);
            const float y = static_cast<float>(b.y) + static_cast<float>(b.height - j + 1) * 32.0f;
            if (!boxOnScreen(frame.view, x, y, x + 32.0f, y + 32.0f)) continue;
            drawQuad3D(frame.graphics, x, y, 0.0f, 32.0f, 32.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, FaintBlack, 0);
        }
    }
}

void drawTileShadows(FrameContext& frame, const Map& map) {
    const TileLayer& layer = map.layers[1];
    const auto& tilesets = frame.data.tilesets[1];
    // The ranges are clamped to the map, and gridWidth is itself the last column, hence the
    // inclusive loops below.
    const std::int32_t firstColumn = std::max(frame.cameraTileX, 0);
    const std::int32_t lastColumn = std::min(frame.cameraTileX + frame.view.viewCellsX, map.gridWidth);
    const std::int32_t firstRow = std::max(frame.cameraTileY - TileShadowRowsAbove, 0);
    // The map's last row casts none.
    const std::int32_t lastRow = std::min(frame.cameraTileY + frame.view.viewCellsY, map.gridHeight - 1);
    // Going slot by slot binds each tileset's texture once instead of once for each cell. Slots
    // count from 1, so cells holding 0 cast nothing. The counter is wider than a slot number
    // because an 8-bit one could never pass a slotCount of 255.
    for (std::uint32_t slot = 1; slot <= layer.slotCount; ++slot) {
        const Tileset* tileset = slotTileset(layer, static_cast<std::uint8_t>(slot), tilesets);
        if (tileset == nullptr) continue;
        frame.device().setTexture(0, tileset->texture);
        for (std::int32_t cx = firstColumn; cx <= lastColumn; ++cx) {
            for (std::int32_t cy = firstRow; cy <= lastRow; ++cy) {
                // The layer's grid may be smaller than the map, so its own size is tested before a
                // cell is read.
                if (cx >= layer.slotGrid.columns || cy >= layer.slotGrid.rows) continue;
                if (layer.slotGrid.at(cx, cy) != slot) continue;
                const std::uint8_t stored = layer.tileGrid.at(cx, cy);
                // Taken from the stored tile, not the animated one, so the shadow keeps its place
                // while the picture changes.
                const std::uint8_t offset = tileset->tiles[stored & TileNumberBits].wallHeight;
                if (offset == 0) continue;
                const std::uint8_t t = animatedTile(*tileset, stored, frame.state.lastTickCount);
                const auto c = static_cast<float>(t % 8), r = static_cast<float>((t & TileNumberBits) / 8);
                // A set bit swaps two texture edges. In column 2, u runs from 0.25 to 0.375, or
                // back from 0.375 to 0.25 with 0x40. Rows start out swapped, so the shadow is
                // mirrored top-bottom unless 0x80 is set.
                const float mu = (t & 0x40) != 0 ? 1.0f : 0.0f, mv = (t & 0x80) != 0 ? 1.0f : 0.0f;
                drawQuad3D(frame.graphics, static_cast<float>(CellSize * cx),
                           static_cast<float>(CellSize * cy + offset), 0.0f, 32.0f, 16.0f, 0.0f, (c + mu) / 8.0f,
                           (r + 1.0f - mv) / 8.0f, (c + 1.0f - mu) / 8.0f, (r + mv) / 8.0f, FaintBlack, 0);
            }
        }
    }
}

}  // namespace

void drawShadows(FrameContext& frame, std::int32_t map) {
    const Map& m = frame.state.maps[map];
    // Only the value -1 means that shadows are on.
    if (frame.data.display.showShadows != -1 || m.isInterface != 0) return;
    GraphicsDevice& device = frame.device();
    device.setRenderState(RenderState::ZBias, 2);
    device.setRenderState(RenderState::ZWriteEnable, 0);
    device.setRenderState(RenderState::StencilEnable, 1);
    device.setRenderState(RenderState::StencilRef, 1);
    // A pixel passes while its stencil value is not 1 and then becomes 1. Shadows therefore need a
    // stencil that does not hold 1 from earlier drawing.
    device.setRenderState(RenderState::StencilFunc, rs::CmpNotEqual);
    device.setRenderState(RenderState::StencilPass, rs::StencilReplace);
    drawCharacterShadows(frame, m);
    drawDoorShadows(frame, m);
    drawObjectShadows(frame, m);
    drawItemShadows(frame, m);
    drawVehicleShadows(frame, m);
    drawSceneryShadows(frame, m);
    drawWallShadows(frame, m);
    drawTileShadows(frame, m);
    // The stencil function, reference and operation may stay as they are, since they have no
    // effect while the stencil is off. The cull mode is not put back here.
    device.setRenderState(RenderState::ZBias, 0);
    device.setRenderState(RenderState::ZWriteEnable, 1);
    device.setRenderState(RenderState::StencilEnable, 0);
}

}  // namespace yeb
