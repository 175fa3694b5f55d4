/*
 * Holds the SDL side of the graphics layer to fixed answers: which number an SDL pixel format is
 * stored under, what SdlGraphicsSystem accepts or refuses, and how textures and message boxes
 * behave. Tests that need SDL's video hold it in a local VideoSession or HeadlessScreen. Refusals
 * come in two shapes: checkDeviceFormat returns an error number, while deviceCaps and
 * adapterDisplayMode throw Error.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "base/error.h"
#include "platform/graphics_system.h"
#include "platform/sdl_message_boxes.h"
#include "platform/texture.h"
#include "support/recording_message_boxes.h"
#include "support/screenshot.h"

namespace yeb {
namespace {

TEST(DisplayFormats, SdlFormatsKeepTheirStoredNumbers) {
    struct Case {
        std::uint32_t sdl, stored;
    };
    // The mapping is not one to one, so a stored number can't be turned back into its SDL format:
    // RGB888 and ABGR8888 both give 22, RGB565 and BGR565 both give 23. The unknown format gives
    // 0.
    for (const Case c :
         {Case{SDL_PIXELFORMAT_ARGB8888, 21}, Case{SDL_PIXELFORMAT_RGB888, 22}, Case{SDL_PIXELFORMAT_RGB24, 20},
          Case{SDL_PIXELFORMAT_RGB565, 23}, Case{SDL_PIXELFORMAT_RGB555, 24}, Case{SDL_PIXELFORMAT_ARGB1555, 25},
          Case{SDL_PIXELFORMAT_INDEX8, 41}, Case{SDL_PIXELFORMAT_ABGR8888, 22}, Case{SDL_PIXELFORMAT_BGR565, 23},
          Case{SDL_PIXELFORMAT_UNKNOWN, 0}})
        EXPECT_EQ(surfaceFormatNumber(c.sdl), c.stored) << SDL_GetPixelFormatName(c.sdl);
}

TEST(SdlGraphicsSystem, AcceptsTheDepthFormatsItsBufferHolds) {
    test::VideoSession video;
    SdlGraphicsSystem system;
    ASSERT_GE(system.adapterCount(), 1);
    for (const std::uint32_t accepted : {fmt::D24S8, fmt::D24X8, fmt::D24X4S4, fmt::D15S1, fmt::D16})
        EXPECT_EQ(system.checkDeviceFormat(0, DeviceType::Hardware, fmt::X8R8G8B8, UsageDepthStencil, ResourceSurface,
                                           accepted),
                  0)
            << accepted;
    // X8R8G8B8 is a colour format: it passes as the third argument but is refused as a depth
    // buffer.
    for (const std::uint32_t refused : {fmt::D32, fmt::X8R8G8B8})
        EXPECT_EQ(system.checkDeviceFormat(0, DeviceType::Hardware, fmt::X8R8G8B8, UsageDepthStencil, ResourceSurface,
                                           refused),
                  err::NotAvailable)
            << refused;
}

TEST(SdlGraphicsSystem, OnlyTheHardwareDeviceTypeExists) {
    test::VideoSession video;
    SdlGraphicsSystem system;
    EXPECT_EQ(
        system.checkDeviceFormat(0, DeviceType::Reference, fmt::X8R8G8B8, UsageDepthStencil, ResourceSurface, fmt::D16),
        err::NotAvailable);
    EXPECT_EQ(system.deviceCaps(0, DeviceType::Hardware).devCaps & DeviceCaps::HwTransformAndLight,
              DeviceCaps::HwTransformAndLight);
    // Caught by hand because EXPECT_THROW would check the type of the error but not its number.
    // FAIL is reached only if the call returns.
    try {
        system.deviceCaps(0, DeviceType::Reference);
        FAIL() << "the reference device answered";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::NotAvailable);
    }
    // Adapters count from 0, so the count itself is the first index out of range.
    EXPECT_THROW(system.adapterDisplayMode(system.adapterCount()), Error);
}

TEST(Textures, KeepTheirSizeAndCarryAFullPointSampledChain) {
    test::HeadlessScreen screen(8, 8);
    const TextureRef texture = screen.device().createTexture(test::numberedCells(3, 5, 8));
    EXPECT_EQ(texture->width(), 24);
    EXPECT_EQ(texture->height(), 40);
    // The longer side sets the length of the chain: 40, 20, 10, 5, 2, 1, halves rounded down,
    // while the shorter side stays at 1 once it gets there.
    EXPECT_EQ(texture->levels(), 6);  // 24x40, 12x20, 6x10, 3x5, 1x2, 1x1

    const Image cells = test::numberedCells(2, 2, 2);  // 4x4, cells of 2x2
    // Each 2x2 block of the source lies inside one cell, so whichever of its pixels is sampled,
    // the result has that cell's colour.
    const Image half = halveByPointSampling(cells);
    ASSERT_EQ(half.width, 2);
    EXPECT_EQ(half.at(0, 0), test::cellColour(0));
    EXPECT_EQ(half.at(1, 0), test::cellColour(1));
    EXPECT_EQ(half.at(0, 1), test::cellColour(2));
    EXPECT_EQ(half.at(1, 1), test::cellColour(3));
}

TEST(Textures, OutliveTheirDevice) {
    TextureRef kept;
    {
        // The inner scope destroys the screen and its device while the texture is still held.
        test::HeadlessScreen screen(8, 8);
        kept = screen.device().createTexture(Image(2, 2, 0xFFFFFFFFu));
    }
    EXPECT_EQ(kept->width(), 2);
    kept.reset();  // nothing left to free, nothing freed in another context
}

// The tests' offscreen driver shows no box: the fallback is asked, and its answer is the box's.
TEST(SdlMessageBoxes, ABoxSdlCannotShowGoesToTheFallback) {
    test::VideoSession video;
    test::RecordingMessageBoxes fallback;
    fallback.answers = {MessageAnswer::Cancel};
    SdlMessageBoxes boxes(fallback);
    EXPECT_EQ(boxes.show({u"Could not recreate Direct3D Device 8.", u"RunTimeYeb", MessageIcon::Error,
                          MessageButtons::RetryCancel}),
              MessageAnswer::Cancel);
    // An assertion that stops the test, since the next line indexes the first box.
    ASSERT_EQ(fallback.shown.size(), 1u);
    EXPECT_EQ(fallback.shown[0].caption, u"RunTimeYeb");
}

}  // namespace
}  // namespace yeb
