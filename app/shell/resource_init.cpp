/*
 * Turns the picture bytes in the game's tables into device textures and loads the walls, system
 * pictures and sounds, naming each step on the loading screen. initResources sets the render
 * states, prepares the loading picture and then runs the groups of Steps in order; an Error that
 * reaches it ends the load with a message box. Table pictures mostly go through textureOf, which
 * frees the bytes, so they can be converted only once. The icons go through keptTextureOf, which
 * leaves the bytes in place for makeIconTextures to use again later.
 */
#include "app/shell/resource_init.h"

#include "base/error.h"
#include "base/text.h"
#include "render/device/image_decoding.h"
#include "render/device/texture_loading.h"

namespace yeb {
namespace {

// The background of the large item pictures. It has to agree with ColourKeyMagenta, or
// applyColourKey would not clear the parts no item covers.
constexpr std::uint32_t Magenta = 0xFFFF00FFu;
constexpr int LargeCell = 128;
constexpr int LargePicture = 256;

// Swapping with an empty temporary frees the storage when the temporary dies; a plain clear could
// keep the memory reserved.
void release(ImageBytes& image) {
    ImageBytes().swap(image);
}

// A texture from a table's picture, which is given back; an empty or unreadable picture makes none.
TextureRef textureOf(GraphicsDevice& device, ImageBytes& image) {
    TextureRef texture = image.empty() ? nullptr : loadTextureFromBytes(device, image, 0, 0, ColourKeyMagenta, 0);
    release(image);
    return texture;
}

// A texture from a picture that is kept: the icons of the statistics and equipment areas are saved with the
// game, and a loaded game's textures are made again from them.
TextureRef keptTextureOf(GraphicsDevice& device, const ImageBytes& image) {
    return image.empty() ? nullptr : loadTextureFromBytes(device, image, 0, 0, ColourKeyMagenta, 0);
}

// The steps of a game start. It holds references only, so the ResourceInit and the device must
// outlive it, and its const methods still change the game data behind them.
struct Steps {
    const ResourceInit& init;
    GraphicsDevice& device;

    // Called ahead of the work it names: the text stays in the LoadingScreen, where the error box
    // finds it if that work throws.
    void progress(const std::u16string& text) const {
        drawLoadingScreen(init.screen, init.graphics, init.view, init.data, text);
    }

    // Fills a missing frame from the opposite direction. The copy takes the same texture
    // reference, so no second texture is made; the flag records that the direction is mirrored.
    // The points are reflected across a width of 32: x 10 becomes 22, and an angle of a quarter
    // turn becomes three quarters.
    void mirrorInto(PieceDirection& to, std::size_t frame, PieceFrame& from) const {
        PieceFrame& copy = to.frames[frame];
        copy = from;
        copy.image.clear();
        to.mirrored = 1;
        for (FramePoint& point : copy.points) {
            point.x = 32 - point.x;
            point.angle = FullTurn - point.angle;
        }
    }

    // For each pose the order matters: first the direction's own textures, then mirroring, then
    // the fallback to pose 0, then the slice sizes. If the fallback ran before the mirroring, a
    // missing frame would already have a texture and the mirrored picture of that pose would not
    // be used.
    void piece(CharacterPiece& piece) const {
        piece.portrait.texture = textureOf(device, piece.portrait.image);
        piece.portraitOverlay.texture = textureOf(device, piece.portraitOverlay.image);
        const bool squareOnly = (init.graphics.deviceCaps.textureCaps & DeviceCaps::TextureSquareOnly) != 0;
        auto& directions = piece.directions;
        for (std::size_t f = 0; f < PiecePoseCount; ++f) {
            for (PieceDirection& direction : directions) {
                PieceFrame& frame = direction.frames[f];
                frame.texture = textureOf(device, frame.image);
            }
            // West and east are mirror images: a piece drawn facing one way only serves both.
            if (!directions[2].frames[f].texture && directions[0].frames[f].texture) {
                mirrorInto(directions[2], f, directions[0].frames[f]);
            } else if (!directions[0].frames[f].texture && directions[2].frames[f].texture) {
                mirrorInto(directions[0], f, directions[2].frames[f]);
            }
            for (PieceDirection& direction : directions) {
                PieceFrame& frame = direction.frames[f];
                // Pose 0 is finished first, mirroring included, so later poses can borrow its
                // texture. If pose 0 has none either, the frame stays without a texture and its
                // slice sizes are not touched.
                if (f > 0 && !frame.texture) frame.texture = direction.frames[0].texture;
                if (!frame.texture) continue;
                // A texture holds eight slices side by side, so one 256 wide gives slices 32 wide
                // and as tall as the texture. Where the device takes only square textures, the
                // size is fixed at 32 x 64 and not read from the texture.
                frame.sliceWidth = squareOnly ? 32 : frame.texture->width() / 8;
                frame.sliceHeight = squareOnly ? 64 : frame.texture->height();
            }
        }
    }

    // Fonts come first because the loading text needs the texture of font 0; once that is made,
    // later progress steps can show their text.
    void tables() const {
        GameData& data = init.data;
        for (std::size_t i = 0; i < data.fonts.size(); ++i) {
            progress(u"Loading font texture " + toText(static_cast<long long>(i)) + u"...");
            if (i < data.glyphTables.size()) {
                data.glyphTables[i].texture = textureOf(device, data.fonts[i].image);
            } else {
                // A font with no glyph table has nowhere to keep a texture, so its bytes are just
                // freed.
                release(data.fonts[i].image);
            }
        }
        for (std::size_t kind = 0; kind < data.characterPieces.size(); ++kind) {
            progress(u"Loading character textures " + toText(static_cast<long long>(kind)) + u"...");
            for (CharacterPiece& each : data.characterPieces[kind]) piece(each);
        }
        for (std::size_t i = 0; i < data.dynamicObjectTypes.size(); ++i) {
            progress(u"Loading dynamic object texture " + toText(static_cast<long long>(i)) + u"...");
            for (DynamicObjectFrame& frame : data.dynamicObjectTypes[i].frames) {
                frame.texture = textureOf(device, frame.image);
            }
        }
        for (std::size_t kind = 0; kind < data.tilesets.size(); ++kind) {
            for (std::size_t j = 0; j < data.tilesets[kind].size(); ++j) {
                progress(u"Loading layer texture (" + toText(static_cast<long long>(kind)) + u", " +
                         toText(static_cast<long long>(j)) + u")...");
                Tileset& tileset = data.tilesets[kind][j];
                tileset.texture = textureOf(device, tileset.image);
                for (TilePicture& own : tileset.ownPictures()) own.texture = textureOf(device, own.image);
            }
        }
        for (std::size_t i = 0; i < data.doorTypes.size(); ++i) {
            progress(u"Loading door texture " + toText(static_cast<long long>(i)) + u"...");
            DoorType& door = data.doorTypes[i];
            door.shadowTexture = textureOf(device, door.shadowImage);
            door.bodyTexture = textureOf(device, door.bodyImage);
            door.overlayTexture = textureOf(device, door.overlayImage);
        }
        for (std::size_t i = 0; i < data.vehicleTypes.size(); ++i) {
            progress(u"Loading vehicle texture " + toText(static_cast<long long>(i)) + u"...");
            VehicleType& vehicle = data.vehicleTypes[i];
            vehicle.shadowTexture = textureOf(device, vehicle.shadowImage);
            vehicle.bodyTexture = textureOf(device, vehicle.bodyImage);
            vehicle.overlayTexture = textureOf(device, vehicle.overlayImage);
            if (vehicle.extensionKind != 0) {
                vehicle.extensionTexture = textureOf(device, vehicle.extensionImage);
                if (!vehicle.extensionTexture) {
                    // Without a texture the extension is switched off, so after this step a kind
                    // other than 0 comes with a texture and its measured size.
                    vehicle.extensionKind = 0;
                } else {
                    vehicle.extensionWidth = vehicle.extensionTexture->width();
                    vehicle.extensionHeight = vehicle.extensionTexture->height();
                }
            }
        }
        for (std::size_t i = 0; i < data.sceneryTypes.size(); ++i) {
            progress(u"Loading nature texture and information " + toText(static_cast<long long>(i)) + u"...");
            data.sceneryTypes[i].texture = textureOf(device, data.sceneryTypes[i].image);
        }
    }

    // Walls are appended in number order, so the texture of Th5.bmp sits at index 5. The count
    // returned is the last number, and -1 leaves the list empty.
    void walls() const {
        auto& walls = init.data.textures.wallTextures;
        walls.clear();
        const std::int32_t last = init.resources.countNumberedResources(u"Th*.bmp");
        for (std::int32_t i = 0; i <= last; ++i) {
            progress(u"Loading wall texture " + toText(i) + u"...");
            walls.push_back(loadTextureFromResource(device, init.resources, u"Th" + toText(i) + u".bmp", 0, 0,
                                                    ColourKeyMagenta, 0));
        }
    }

    void turretsAndItems() const {
        GameData& data = init.data;
        for (std::size_t i = 0; i < data.turretTypes.size(); ++i) {
            progress(u"Loading turret texture " + toText(static_cast<long long>(i)) + u"...");
            TurretType& turret = data.turretTypes[i];
            turret.topTexture = textureOf(device, turret.topImage);
            turret.baseTexture = textureOf(device, turret.baseImage);
            // Only the top picture sets the sizes; without it the values already in the table
            // stay.
            if (turret.topTexture) {
                turret.topWidth = turret.topTexture->width();
                turret.topHeight = turret.topTexture->height();
            }
        }
        auto& holds = data.textures.weaponHoldTextures;
        holds.clear();
        for (std::size_t i = 0; i < data.itemTypes.size(); ++i) {
            progress(u"Loading weapon hold texture " + toText(static_cast<long long>(i)) + u"...");
            // An entry is added even when there is no texture, which keeps the list index equal to
            // the item type's index.
            holds.push_back(textureOf(device, data.itemTypes[i].secondImage));
        }
        auto& large = data.textures.largeItemTextures;
        large.clear();
        const std::size_t items = data.itemTypes.size();
        // Rounds up to whole groups of four: 9 items give (9 - 1) / 4 = 2, so textures 0 to 2. The
        // test for items above 0 is needed because 0 - 1 wraps round in an unsigned type.
        for (std::size_t i = 0; items > 0 && i <= (items - 1) / 4; ++i) {
            // Every third texture goes without a progress frame: 1, 2, 4 and 5 are announced, 0, 3
            // and 6 are not.
            if (i % 3 != 0) progress(u"Building large item texture " + toText(static_cast<long long>(i)) + u"...");
            std::vector<const ImageBytes*> pictures;
            // Item n goes to texture n / 4, cell n % 4. With 9 items the last texture holds item 8
            // alone.
            for (std::size_t c = 0; c < 4 && 4 * i + c < items; ++c)
                pictures.push_back(&data.itemTypes[4 * i + c].image);
            Image picture = composeLargeItemPicture(pictures);
            // The bytes may go only now, since the list above points straight into the item table
            // while the picture is composed.
            for (std::size_t c = 0; c < 4 && 4 * i + c < items; ++c) release(data.itemTypes[4 * i + c].image);
            applyColourKey(picture, ColourKeyMagenta);
            large.push_back(device.createTexture(picture));
        }
    }

    void soundsAndIcons() const {
        GameData& data = init.data;
        for (std::size_t i = 0; i < data.soundResources.size(); ++i) {
            progress(u"Loading sound " + toText(static_cast<long long>(i)) + u"...");
            init.sounds.loadSound(static_cast<std::int32_t>(i));
        }
        progress(u"Loading system textures...");
        for (int i = 0; i < 2; ++i) {
            data.textures.systemTextures[static_cast<std::size_t>(i)] =
                loadTextureFromResource(device, init.resources, u"S" + toText(i) + u".bmp", 0, 0, ColourKeyMagenta, 0);
        }
        progress(u"Loading icon statistics...");
        for (StatDefinition& statistic : data.statDefinitions)
            statistic.iconTexture = keptTextureOf(device, statistic.icon);
        progress(u"Loading icon equipment...");
        for (EquipmentArea& area : data.equipmentAreas) area.iconTexture = keptTextureOf(device, area.icon);
    }
};

}  // namespace

// Cell c starts at column c % 2 and row c / 2, so picture 3 starts at (128, 128). Drawing is cut
// off at the edge of the whole picture, not of the cell: one 150 wide in cell 0 reaches x 149, and
// picture 1, drawn later, paints over the part they share. Entries past the fourth are ignored.
Image composeLargeItemPicture(const std::vector<const ImageBytes*>& pictures) {
    Image large(LargePicture, LargePicture, Magenta);
    for (std::size_t c = 0; c < pictures.size() && c < 4; ++c) {
        Image picture;
        try {
            picture = decodeImage(*pictures[c]);
        } catch (const Error&) {
            continue;
        }
        const int left = LargeCell * static_cast<int>(c % 2);
        const int top = LargeCell * static_cast<int>(c / 2);
        for (int y = 0; y < picture.height && top + y < LargePicture; ++y) {
            for (int x = 0; x < picture.width && left + x < LargePicture; ++x) {
                // Alpha is reduced to on or off at 128: 0x80 is written as fully opaque, while
                // 0x7F leaves the background.
                const std::uint32_t pixel = picture.at(x, y);
                // A see-through pixel lets the magenta show, which the colour key then clears.
                if ((pixel >> 24) >= 128) large.at(left + x, top + y) = pixel | 0xFF000000u;
            }
        }
    }
    return large;
}

// Sets loadingText before each stage, since the catch block builds its message from the last text
// set. Errors in the loading frames themselves are swallowed by the drawing code and do not stop
// the load.
std::int32_t initResources(const ResourceInit& init, bool reloadOnly) {
    LoadingScreen& screen = init.screen;
    try {
        screen.loadingText = u"Setting Direct3D Device's Vertex Shader...";
        screen.loadingText = u"Setting Direct3D Device's Render States...";
        setStandingRenderStates(init.graphics, init.detail);
        // A reload needs only the render states; textures, sounds and the chosen loading picture
        // are left as they are.
        if (reloadOnly) return 0;
        GraphicsDevice& device = *init.graphics.device;
        // These filter settings apply while the loading frames are drawn and are changed again
        // after the last one, before the successful return.
        device.setTextureStageState(0, TextureStageState::MinFilter, 2);
        device.setTextureStageState(0, TextureStageState::MagFilter, 2);
        // The pictures are loaded and one is picked before the first progress call, so the first
        // loading frame can already show it.
        loadWaitScreens(screen, device, init.resources, init.data);
        pickWaitScreen(screen, init.data, init.random);
        const Steps steps{init, device};
        steps.tables();
        steps.walls();
        steps.turretsAndItems();
        steps.soundsAndIcons();
        steps.progress(u"Starting game...");
        device.setTextureStageState(0, TextureStageState::MinFilter, 1);
        device.setTextureStageState(0, TextureStageState::MagFilter, 1);
        return 0;
    } catch (const Error& error) {
        // The step, and what failed in it (a picture's entry names itself).
        init.boxes.show(
            {u"Failed on the following operation:\r\n" + screen.loadingText + u"\r\n(" + error.description() + u")",
             u"InitResources Error", MessageIcon::Error, MessageButtons::Ok});
        return error.number();
    }
}

// Does the icon part of soundsAndIcons again, without progress texts. It can be repeated because
// the picture bytes are only read; an area or statistic with an empty picture ends up with no
// texture.
void makeIconTextures(GraphicsDevice& device, GameData& data) {
    for (StatDefinition& statistic : data.statDefinitions)
        statistic.iconTexture = keptTextureOf(device, statistic.icon);
    for (EquipmentArea& area : data.equipmentAreas) area.iconTexture = keptTextureOf(device, area.icon);
}

}  // namespace yeb
