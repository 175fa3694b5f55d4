// Resource initialisation on a game built in memory with real pictures, on an offscreen device: the progress
// steps, mirrored pieces, frame sizes, walls, the large item pictures pixel by pixel, the error step; and the
// loading screen it draws.
#include <gtest/gtest.h>

#include <optional>

#include "app/shell/resource_init.h"
#include "base/text.h"
#include "render/device/image_decoding.h"
#include "support/recording_message_boxes.h"
#include "support/screenshot.h"

namespace yeb {
namespace {

using test::bmpBytes;

// Gives the tests a picture as encoded BMP bytes rather than as a decoded Image, so whatever
// receives it has to go through the real decoding. One flat colour lets a single pixel tell which
// picture it came from.
ImageBytes solid(int width, int height, std::uint32_t colour) {
    return bmpBytes(Image(width, height, colour));
}

// Shared set-up for the tests that need a device. Member order matters: graphics comes after
// screen, so the device it holds is destroyed before the window it was taken from, and loading and
// sounds keep references into kept, which therefore has to be declared before them.
struct Resources_ : ::testing::Test {
    test::HeadlessScreen screen{800, 600};
    Graphics graphics;
    DetailSettings detail;
    GameData data;
    Resources resources;
    View view;
    test::RecordingMessageBoxes boxes;
    // The progress texts, in order.
    struct KeptSteps final : LoadingText {
        void drawText(std::u16string_view text, float, float) override { steps.emplace_back(text); }
        std::vector<std::u16string> steps;
    } kept;
    LoadingScreen loading{kept};
    // Each sound loaded goes into the progress texts, to show it follows its step.
    struct KeptSounds final : SoundLoading {
        // Keeps a reference to the list that KeptSteps fills, not a list of its own. Progress
        // texts and sounds then land in one sequence, which is the only way a test can check their
        // order against each other.
        explicit KeptSounds(std::vector<std::u16string>& steps) : steps(steps) {}
        void loadSound(std::int32_t index) override {
            steps.push_back(u"sound " + toText(static_cast<long long>(index)));
        }
        std::vector<std::u16string>& steps;
    } sounds{kept.steps};
    RandomSource random{3};
    std::vector<std::u16string>& steps = kept.steps;

    Resources_() { graphics.device = screen.takeDevice(); }
    void entries(std::vector<ResourceEntry> list) { resources.assign(std::move(list)); }
    // Hands the whole fixture to initResources and returns its result, which is 0 on success and
    // something else after a failed step.
    std::int32_t run(bool reloadOnly = false) {
        return initResources({graphics, detail, data, resources, view, boxes, loading, random, sounds}, reloadOnly);
    }
};

TEST_F(Resources_, ReloadOnlySetsTheStatesAndLoadsNothing) {
    // The shade mode checked below follows from this setting, so it shows that the states are set
    // although no picture is loaded.
    detail.detailShade = false;
    data.turretTypes.emplace_back().topImage = solid(8, 8, 0xFF112233u);
    EXPECT_EQ(run(true), 0);
    EXPECT_EQ(graphics.device->renderState(RenderState::ShadeMode), 1u);
    EXPECT_FALSE(data.turretTypes[0].topTexture);
    // The encoded bytes are still there too, so the reload neither made a texture nor used up its
    // source.
    EXPECT_FALSE(data.turretTypes[0].topImage.empty());
}

TEST_F(Resources_, APieceDrawnFacingWestOnlyIsMirroredEast) {
    CharacterPiece piece;
    PieceFrame& west = piece.directions[0].frames[0];
    // A picture holds eight slices side by side: 256 / 8 gives the slice width of 32 checked
    // below, while the height of 64 is kept whole.
    west.image = solid(256, 64, 0xFF00AA00u);
    west.points[0] = {10, 5, 1.0f};
    // Only pose 1 of this direction gets a picture; its plain pose 0 stays empty, which matters
    // for the last check.
    piece.directions[1].frames[1].image = solid(64, 32, 0xFF0000AAu);
    data.characterPieces[0].push_back(piece);
    ASSERT_EQ(run(), 0);
    const CharacterPiece& made = data.characterPieces[0][0];
    const PieceFrame& east = made.directions[2].frames[0];
    ASSERT_TRUE(east.texture);
    // The mirrored direction shares the west texture instead of getting a second one; the mirrored
    // flag is what tells the two apart.
    EXPECT_EQ(east.texture, made.directions[0].frames[0].texture);
    EXPECT_EQ(made.directions[2].mirrored, 1);
    EXPECT_EQ(made.directions[0].mirrored, 0);
    // A point is mirrored within its slice, not within the whole picture: 32 - 10 = 22. Its angle
    // turns into a full circle less the old one.
    EXPECT_EQ(east.points[0].x, 22);
    EXPECT_EQ(east.points[0].angle, 6.2831855f - 1.0f);
    EXPECT_EQ(made.directions[0].frames[0].sliceWidth, 32);
    EXPECT_EQ(made.directions[0].frames[0].sliceHeight, 64);
    // The encoded bytes are dropped once the texture exists.
    EXPECT_TRUE(made.directions[0].frames[0].image.empty());
    // Mirroring goes from direction 0 to direction 2 here; direction 3 had no picture and gets
    // none.
    EXPECT_FALSE(made.directions[3].frames[0].texture);
    // Poses without their own picture take the direction's plain pose; direction 1 has its own aiming pose.
    EXPECT_EQ(made.directions[0].frames[2].texture, made.directions[0].frames[0].texture);
    EXPECT_EQ(made.directions[1].frames[1].sliceWidth, 8);
    // The fallback goes to the plain pose alone. Direction 1 has none, so pose 2 stays without a
    // texture even though pose 1 has one.
    EXPECT_FALSE(made.directions[1].frames[2].texture);
}

TEST_F(Resources_, WallsStopAtTheFirstGapAndTurretsKeepTheirTopSize) {
    // Number 2 is missing on purpose. The numbered walls are read until a name is not found, so
    // Th3 is never reached and two textures result.
    entries({{u"Th0.bmp", solid(4, 4, 0xFF101010u)},
             {u"Th1.bmp", solid(4, 4, 0xFF202020u)},
             {u"Th3.bmp", solid(4, 4, 0xFF303030u)}});
    data.turretTypes.emplace_back().topImage = solid(48, 16, 0xFF445566u);
    // A turret type without a top picture must not fail the run; its size simply stays 0.
    data.turretTypes.emplace_back();
    ASSERT_EQ(run(), 0);
    EXPECT_EQ(data.textures.wallTextures.size(), 2u);
    EXPECT_EQ(data.turretTypes[0].topWidth, 48);
    EXPECT_EQ(data.turretTypes[0].topHeight, 16);
    EXPECT_EQ(data.turretTypes[1].topWidth, 0);
}

TEST_F(Resources_, IconsKeepTheirPicturesSoASavedGameCarriesThemAndALoadRemakesTheTextures) {
    data.statDefinitions.emplace_back().icon = solid(8, 8, 0xFF102030u);
    data.equipmentAreas.emplace_back().icon = solid(8, 8, 0xFF405060u);
    data.equipmentAreas.emplace_back();
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(data.statDefinitions[0].iconTexture);
    EXPECT_TRUE(data.equipmentAreas[0].iconTexture);
    // Unlike the character pieces, an icon keeps its encoded bytes, because makeIconTextures needs
    // them again further down.
    EXPECT_FALSE(data.equipmentAreas[0].icon.empty());
    EXPECT_FALSE(data.equipmentAreas[1].iconTexture);

    // A loaded game's tables come without textures.
    data.equipmentAreas[0].iconTexture = nullptr;
    makeIconTextures(*graphics.device, data);
    EXPECT_TRUE(data.equipmentAreas[0].iconTexture);
    EXPECT_TRUE(data.statDefinitions[0].iconTexture);
}

TEST_F(Resources_, NineItemsMakeThreeLargePicturesAndNameTheLaterOnes) {
    std::vector<std::uint32_t> colours;
    for (int i = 0; i < 9; ++i) {
        colours.push_back(test::cellColour(i));
        ItemType& item = data.itemTypes.emplace_back();
        // The widths run from 100 to 108, so each picture fits its 128-pixel cell. Four cells make
        // one large picture, so nine items need three, the last holding a single item.
        item.image = solid(100 + i, 90, colours.back());
        item.secondImage = solid(10, 20, 0xFF777777u);
    }
    data.fonts.emplace_back();
    data.glyphTables.emplace_back();
    data.fonts[0].image = solid(16, 16, 0xFFFFFFFFu);
    ASSERT_EQ(run(), 0);
    ASSERT_EQ(data.textures.largeItemTextures.size(), 3u);
    ASSERT_EQ(data.textures.weaponHoldTextures.size(), 9u);
    // The hold textures come from secondImage, one for each item, and keep that picture's width of
    // 10.
    EXPECT_EQ(data.textures.weaponHoldTextures[0]->width(), 10);
    const auto named = [this](const std::u16string& text) {
        return std::find(steps.begin(), steps.end(), text) != steps.end();
    };
    // The first large picture is built without a progress text of its own; the texts start at
    // number 1.
    EXPECT_FALSE(named(u"Building large item texture 0..."));
    EXPECT_TRUE(named(u"Building large item texture 1..."));
    EXPECT_TRUE(named(u"Building large item texture 2..."));
    EXPECT_EQ(steps.back(), u"Starting game...");
    // Item 8 sits alone in the third picture, so this also shows that a partly filled picture
    // releases its sources.
    EXPECT_TRUE(data.itemTypes[8].image.empty());
}

TEST_F(Resources_, EverySoundIsLoadedAfterItsStepIsNamed) {
    data.soundResources.resize(2);
    data.fonts.emplace_back();  // the progress texts need font 0
    data.glyphTables.emplace_back();
    data.fonts[0].image = solid(16, 16, 0xFFFFFFFFu);
    ASSERT_EQ(run(), 0);
    const auto first = std::find(steps.begin(), steps.end(), u"Loading sound 0...");
    ASSERT_NE(first, steps.end());
    // Comparing five neighbouring entries proves that nothing comes between them: each sound is
    // loaded before the next one is named, and the system textures wait for the last sound.
    EXPECT_EQ(std::vector<std::u16string>(first, first + 5),
              (std::vector<std::u16string>{u"Loading sound 0...", u"sound 0", u"Loading sound 1...", u"sound 1",
                                           u"Loading system textures..."}));
}

TEST(LargeItemPicture, CellsOnMagentaCutAtTheEdge) {
    const ImageBytes first = solid(100, 90, 0xFF102030u);
    // Placed at x = 128 it would end at 328, so it is cut at 256.
    const ImageBytes wide = solid(200, 40, 0xFF405060u);  // reaches past its cell and the picture's edge
    const ImageBytes broken = {1, 2, 3};
    const ImageBytes last = solid(10, 10, 0xFF708090u);
    // Cells are 128 pixels square and filled left to right, then down: the four pictures start at
    // (0, 0), (128, 0), (0, 128) and (128, 128).
    const Image picture = composeLargeItemPicture({&first, &wide, &broken, &last});
    ASSERT_EQ(picture.width, 256);
    EXPECT_EQ(picture.at(0, 0), 0xFF102030u);
    EXPECT_EQ(picture.at(99, 89), 0xFF102030u);
    // The first pixel to the right of the 100-pixel picture, still inside its cell, shows the
    // magenta ground.
    EXPECT_EQ(picture.at(100, 0), 0xFFFF00FFu);
    EXPECT_EQ(picture.at(128, 0), 0xFF405060u);
    EXPECT_EQ(picture.at(255, 39), 0xFF405060u);
    EXPECT_EQ(picture.at(0, 128), 0xFFFF00FFu) << "an unreadable picture leaves its cell empty";
    EXPECT_EQ(picture.at(128, 128), 0xFF708090u);
    EXPECT_EQ(picture.at(138, 138), 0xFFFF00FFu);
}

TEST_F(Resources_, AnUnreadableSystemPictureStopsWithTheStepAndTheEntryNamed) {
    // S1 carries the BMP signature but no usable header, so it is found by name and fails only
    // when decoded.
    entries({{u"S0.bmp", solid(4, 4, 0xFF000000u)}, {u"S1.bmp", {'B', 'M', 0, 1}}});
    EXPECT_NE(run(), 0);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, u"InitResources Error");
    EXPECT_EQ(
        boxes.shown[0].text,
        u"Failed on the following operation:\r\nLoading system textures...\r\n(S1.bmp: The picture cannot be read)");
    // What was loaded before the failure stays in place; the failing step does not undo it.
    EXPECT_TRUE(data.textures.systemTextures[0]);
}

TEST_F(Resources_, TheLoadingScreenStretchesThePictureAndDrawsNothingOnTheReferenceDevice) {
    std::vector<ResourceEntry> tiles;
    for (int t = 0; t < WaitScreenTileCount; ++t) {
        tiles.push_back({u"WAIT0_" + toText(t) + u".bmp", solid(256, 256, test::cellColour(t))});
    }
    entries(std::move(tiles));
    loading.waitScreenIndex = 0;
    std::optional<test::HeadlessScreen> sized;
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1024, 768}}) {
        SCOPED_TRACE(width);
        graphics.device.reset();  // a device goes before its window
        sized.emplace(width, height);
        graphics.device = sized->takeDevice();
        // The textures belong to the device they were made on, so each new device needs the tiles
        // loaded and the standing states set again.
        loadWaitScreens(loading, *graphics.device, resources, data);
        setStandingRenderStates(graphics, detail);
        view.screenWidth = width;
        view.screenHeight = height;
        Image expected(width, height);
        // The tiles form a grid of four by three, 1024 by 768 in full size. At 800 by 600 a tile
        // shrinks to 200 by 200, and both divisions come out even, so no gap opens between tiles.
        const int tileWidth = 256 * width / 1024;
        const int tileHeight = 256 * height / 768;
        for (int t = 0; t < WaitScreenTileCount; ++t) {
            test::fillRect(expected, (t % 4) * tileWidth, (t / 4) * tileHeight, (t % 4 + 1) * tileWidth,
                           (t / 4 + 1) * tileHeight, test::cellColour(t));
        }
        // The text goes to the recording double, which draws no pixels, so the comparison sees the
        // tiles alone.
        loading.loadingText = u"Loading map...";
        composeLoadingScreen(loading, graphics, view, data);
        EXPECT_TRUE(test::imagesMatch(graphics.device->readBackBuffer(), expected, 2,
                                      "loading-screen-" + std::to_string(width)));
    }
    loading.renderDeviceType = 2;
    // A known colour shows whether anything was drawn: it must survive the call, while the new
    // text is still stored.
    graphics.device->clear(ClearTarget, 0xFF123456u, 0.0f, 0);
    drawLoadingScreen(loading, graphics, view, data, u"Elsewhere");
    EXPECT_EQ(loading.loadingText, u"Elsewhere");
    EXPECT_EQ(graphics.device->readBackBuffer().at(5, 5), 0xFF123456u);
    // The local window is destroyed when this body ends, before the fixture's graphics, so the
    // device has to be released here.
    graphics.device.reset();
}

}  // namespace
}  // namespace yeb

namespace yeb {
namespace {

TEST_F(Resources_, WithoutPicturesTheLoadingScreenIsWhite) {
    setStandingRenderStates(graphics, detail);
    loadWaitScreens(loading, *graphics.device, resources, data);
    EXPECT_EQ(loading.waitScreenIndex, -1);
    composeLoadingScreen(loading, graphics, view, data);
    // The mask leaves out alpha, which does not matter for a white screen.
    EXPECT_EQ(graphics.device->readBackBuffer().at(400, 300) & 0x00FFFFFFu, 0x00FFFFFFu);
}

TEST(WaitScreen, TheChoiceRoundsHalvesToEven) {
    GameData data;
    data.textures.waitScreenTextures.resize(3);
    struct NoText final : LoadingText {
        void drawText(std::u16string_view, float, float) override {}
    } noText;
    LoadingScreen screen{noText};
    RandomSource random(11);
    // The same seed gives the same sequence, so the twin foretells each choice as long as
    // pickWaitScreen draws exactly once per call.
    RandomSource twin(11);
    std::array<int, 3> seen{};
    for (int i = 0; i < 2000; ++i) {
        pickWaitScreen(screen, data, random);
        const float draw = twin.draw();
        // With three pictures the draw is scaled by 2 and rounded: 0.25 gives 0.5, which goes to
        // 0, and 0.75 gives 1.5, which goes to 2. The middle picture thus takes the draws between
        // them.
        ASSERT_EQ(screen.waitScreenIndex, static_cast<std::int32_t>(std::nearbyint(2.0f * draw)));
        ++seen[static_cast<std::size_t>(screen.waitScreenIndex)];
    }
    // About 1000 of the 2000 draws are expected in the middle and 1000 at the two ends together;
    // the 200 leaves room for chance.
    EXPECT_GT(seen[1], seen[0] + seen[2] - 200);  // the middle picture comes up about half the time
}

}  // namespace
}  // namespace yeb
