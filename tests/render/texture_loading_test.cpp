/*
 * Checks how picture bytes become pixels and then textures. The decoding tests build their input
 * in memory and work on plain images, comparing exact pixels or the number of the error thrown.
 * The loading tests share a fixture with a headless device and a temporary folder, and look at the
 * texture that comes back. The two levels fail differently: decodeImage throws, the file and byte
 * loaders return null, and the resource loader returns null for an unknown name but throws for a
 * damaged entry.
 */
#include <gtest/gtest.h>

#include "base/error.h"
#include "base/text.h"
#include "render/device/image_decoding.h"
#include "render/device/texture_loading.h"
#include "support/screenshot.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the lowest byte first, the order DDS headers use: 0x1007 becomes 07 10 00 00.
void appendU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A DDS file of DXT1 blocks: "DDS ", a 124-byte header with height, width and the pixel format's code, blocks.
Bytes ddsDxt1(std::uint32_t width, std::uint32_t height, const Bytes& blocks) {
    Bytes out = {'D', 'D', 'S', ' '};
    appendU32(out, 124);
    appendU32(out, 0x1007);  // caps, height, width, pixel format present
    // Height comes before width in the header. Neither is checked against the blocks, so a test
    // can claim a size its data does not fill.
    appendU32(out, height);
    appendU32(out, width);
    // 20 bytes are written so far; zeros fill the fields up to offset 76, where the pixel format
    // starts.
    out.resize(76, 0);
    appendU32(out, 32);   // pixel format size
    appendU32(out, 0x4);  // four-character code present
    appendU32(out, fmt::Dxt1);
    // The blocks must start at offset 128, after the 4-byte mark and the 124-byte header.
    out.resize(128, 0);
    out.insert(out.end(), blocks.begin(), blocks.end());
    return out;
}

TEST(ImageDecoding, BitmapsDecodeOpaqueAtTheirOwnSize) {
    const Image cells = test::numberedCells(3, 5, 8);  // 24 x 40, no power of two
    const Image decoded = decodeImage(test::bmpBytes(cells));
    EXPECT_TRUE(test::imagesMatch(decoded, cells, 0, "decoded-bitmap"));
}

TEST(ImageDecoding, ColourKeyComparesTheColourOnly) {
    Image image(4, 1);
    image.pixels = {0xFFFF00FFu, 0x00FF00FFu, 0xFFFF00FEu, 0xFF00FF00u};
    applyColourKey(image, ColourKeyMagenta);
    // Both magentas match whatever their alpha and become 0 in alpha and colour alike; a blue of
    // 0xFE instead of 0xFF is enough to stay.
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0, 0, 0xFFFF00FEu, 0xFF00FF00u}));
    applyColourKey(image, 0);  // no key
    EXPECT_EQ(image.pixels[2], 0xFFFF00FEu);
}

TEST(ImageDecoding, Dxt1BlocksDecodeBothPaletteModes) {
    // Block 1: c0 = white > c1 = black, four opaque colours; block 2: c0 = black <= c1 = red, index 3 transparent.
    const Bytes blocks = {0xFF, 0xFF, 0x00, 0x00, 0b11100100, 0, 0, 0,  //
                          0x00, 0x00, 0x00, 0xF8, 0b11100100, 0, 0, 0};
    // Each texel takes two bits, lowest first, so 0b11100100 gives the top row indices 0, 1, 2, 3.
    // With four colours, index 2 is (2 * 255 + 0) / 3 = 170 = 0xAA and index 3 is 85 = 0x55. With
    // three, index 2 is the mean of black and red, 255 / 2 = 0x7F.
    const Image image = decodeImage(ddsDxt1(8, 4, blocks));
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 4);
    EXPECT_EQ(image.at(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(image.at(1, 0), 0xFF000000u);
    EXPECT_EQ(image.at(2, 0), 0xFFAAAAAAu);
    EXPECT_EQ(image.at(3, 0), 0xFF555555u);
    EXPECT_EQ(image.at(0, 1), 0xFFFFFFFFu);  // row 1 of the block uses index 0 everywhere
    EXPECT_EQ(image.at(4, 0), 0xFF000000u);
    EXPECT_EQ(image.at(5, 0), 0xFFFF0000u);
    EXPECT_EQ(image.at(6, 0), 0xFF7F0000u);
    EXPECT_EQ(image.at(7, 0), 0x00000000u);
}

TEST(ImageDecoding, DamagedImagesAreRefused) {
    const Bytes bmp = test::bmpBytes(test::numberedCells(2, 2, 4));
    Bytes wrongHeaderSize = ddsDxt1(4, 4, Bytes(8, 0));
    // Byte 4 is the low byte of the header size, so 124 becomes 100 while the rest stays well
    // formed.
    wrongHeaderSize[4] = 100;
    const Bytes cases[] = {
        {},
        {'B', 'M', 1, 2, 3},
        Bytes(bmp.begin(), bmp.begin() + 30),  // header cut short
        ddsDxt1(8, 8, Bytes(8 * 3, 0)),        // four blocks needed, three present
        ddsDxt1(0x7FFFFFFF, 4, Bytes(8, 0)),   // absurd width
        ddsDxt1(0, 4, Bytes(8, 0)),            // no texels
        wrongHeaderSize,
    };
    for (const Bytes& bytes : cases) {
        try {
            decodeImage(bytes);
            // This failure does not throw, so the remaining cases still run.
            ADD_FAILURE() << "accepted " << bytes.size() << " bytes";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::InvalidImageData);
        }
    }
}

// A picture whose texels would not fit the bound is refused with its size before a texel is decoded, whether
// it is whole or claims more than it holds; so is a resize past the bound.
// A 12 x 8 picture whose data chunk claims 256 MB: refused from the file's own size, before the decoder would
// size a buffer by the claim.
TEST(ImageDecoding, APngChunkLongerThanTheFileIsRefused) {
    const Bytes png = {0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 'I',  'H',
                       'D',  'R',  0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x08, 0x08, 0x06, 0x00, 0x00,
                       0x00, 0xCD, 0xE4, 0x1E, 0xF1, 0x10, 0x00, 0x00, 0x4D, 'I',  'D',  'A',  'T',  0x78,
                       0x5E, 0x63, 0x00, 0x00, 0x00, 0x00, 'I',  'E',  'N',  'D',  0xAE, 0x42, 0x60, 0x82};
    try {
        decodeImage(png);
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::InvalidImageData);
    }
}

TEST(ImageDecoding, PicturesPastTheSizeBoundAreRefusedWithTheirSize) {
    // Bytes for a complete picture: sides round up to whole 4 x 4 blocks of 8 bytes, so 8192 x
    // 1025 needs 2048 * 257 blocks. The cast comes first so that the product is not taken in 32
    // bits.
    const auto blocksFor = [](std::uint32_t width, std::uint32_t height) {
        return Bytes(static_cast<std::size_t>((width + 3) / 4) * ((height + 3) / 4) * 8, 0);
    };
    // The first two pictures are complete, so only their size can refuse them. The third holds a
    // single block and must still be refused for its size, not for the missing data.
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {ddsDxt1(4096, 4096, blocksFor(4096, 4096)), "4096 x 4096"},
        {ddsDxt1(8192, 1025, blocksFor(8192, 1025)), "8192 x 1025"},
        {ddsDxt1(8000, 8000, Bytes(8, 0)), "8000 x 8000"},
    };
    for (const auto& [bytes, size] : cases) {
        SCOPED_TRACE(size);
        try {
            decodeImage(bytes);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::InvalidImageData);
            EXPECT_NE(toUtf8(e.description()).find("Picture too large: " + size), std::string::npos)
                << toUtf8(e.description());
        }
    }
    // 4096 * 2048 = 8388608 texels are still accepted; 8192 x 1025 above is one row of 8192 more.
    EXPECT_EQ(decodeImage(ddsDxt1(4096, 2048, blocksFor(4096, 2048))).pixels.size(), 4096u * 2048u);
    const Image small(2, 2);
    EXPECT_THROW(resizeByPointSampling(small, 4097, 2048), Error);
    EXPECT_THROW(resizeByPointSampling(small, 0, 2), Error);
    // The bound is on the texel count, not on a side: a width of 8192 passes here with one row.
    EXPECT_EQ(resizeByPointSampling(small, 8192, 1).pixels.size(), 8192u);
}

TEST(ImageDecoding, Dxt1KeepsOneBitOfAlpha) {
    Image image(3, 1);
    image.pixels = {0x40FF0000u, 0xC0FF0000u, 0x00FF00FFu};
    reduceToFormat(image, fmt::Dxt1);
    // Alpha 0x40 drops to 0 and takes its colour with it, while 0xC0 rises to 0xFF.
    EXPECT_EQ(image.pixels, (std::vector<std::uint32_t>{0, 0xFFFF0000u, 0}));
    Image kept(1, 1, 0x40FF0000u);
    reduceToFormat(kept, fmt::Unknown);
    EXPECT_EQ(kept.pixels[0], 0x40FF0000u);
}

class TextureLoading : public ::testing::Test {
  protected:
    TextureLoading() : screen(8, 8), device(screen.device()) {}
    test::HeadlessScreen screen;
    // Refers to the device of screen, so screen must stay declared first: it is then built before
    // this reference is bound.
    GraphicsDevice& device;
    test::TempFolder folder;
};

TEST_F(TextureLoading, FromAFileKeepingTheImagesOwnSize) {
    const auto path = folder / "cells.bmp";
    test::writeFileBytes(path, test::bmpBytes(test::numberedCells(3, 5, 8)));
    const TextureRef texture = loadTextureFromFile(device, path, 0, 0, ColourKeyMagenta, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 24);
    EXPECT_EQ(texture->height(), 40);
    // Each side is chosen on its own: 16 replaces the width of 24, and 0 keeps the height of 40.
    const TextureRef resized = loadTextureFromFile(device, path, 16, 0, ColourKeyMagenta, 0);
    ASSERT_NE(resized, nullptr);
    EXPECT_EQ(resized->width(), 16);
    EXPECT_EQ(resized->height(), 40);
}

TEST_F(TextureLoading, FileAndByteLoadersGiveNothingForWhatTheyCannotRead) {
    EXPECT_EQ(loadTextureFromFile(device, folder / "missing.bmp", 0, 0, ColourKeyMagenta, 0), nullptr);
    EXPECT_EQ(loadTextureFromFile(device, folder.path(), 0, 0, ColourKeyMagenta, 0), nullptr);  // a folder
    EXPECT_EQ(loadTextureFromBytes(device, {}, 0, 0, ColourKeyMagenta, 0), nullptr);
    const Bytes junk = {'B', 'M', 0, 0, 0, 0};
    EXPECT_EQ(loadTextureFromBytes(device, junk, 0, 0, ColourKeyMagenta, 0), nullptr);
    // The bitmap itself is valid; the negative width alone gives null.
    EXPECT_EQ(loadTextureFromBytes(device, test::bmpBytes(Image(2, 2)), -1, 0, ColourKeyMagenta, 0), nullptr);
    // One block column wider than the device takes. With a limit of 4096 that is 4100 x 4, or 1025
    // blocks, all present, so the refusal is not for missing data.
    const Bytes tooLarge =
        ddsDxt1(device.maxTextureSize() + 4, 4, Bytes(static_cast<size_t>(device.maxTextureSize() / 4 + 1) * 8, 0));
    EXPECT_EQ(loadTextureFromBytes(device, tooLarge, 0, 0, 0, 0), nullptr);
}

TEST_F(TextureLoading, FromAContainerEntryByNameInAnyCase) {
    Resources resources;
    resources.assign(
        {{u"S0.bmp", test::bmpBytes(test::magentaKeyedSprite(8, 0xFF00FF00u))}, {u"broken.bmp", {'B', 'M', 9, 9}}});
    const TextureRef texture = loadTextureFromResource(device, resources, u"s0.BMP", 0, 0, ColourKeyMagenta, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 8);
    EXPECT_EQ(loadTextureFromResource(device, resources, u"S1.bmp", 0, 0, ColourKeyMagenta, 0), nullptr);
    try {
        // The entry is found but cannot be decoded, so this throws where an unknown name gives
        // null, and the description starts with the entry's name.
        loadTextureFromResource(device, resources, u"broken.bmp", 0, 0, ColourKeyMagenta, 0);
        FAIL() << "a damaged entry gave no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::InvalidImageData);
        EXPECT_EQ(e.description(), u"broken.bmp: The picture cannot be read");
    }
}

}  // namespace
}  // namespace yeb
