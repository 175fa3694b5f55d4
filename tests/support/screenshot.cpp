/*
 * Sets up SDL video with an offscreen window and device, and makes, compares and stores pictures
 * for the drawing tests. Pixels are handled as 32-bit values with alpha in the top byte, then red,
 * green and blue, and the two writers reorder them for PNG and for bitmaps. A failed comparison
 * can leave both pictures on disk through writePng.
 */
#include "support/screenshot.h"

#include <SDL2/SDL.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

namespace yeb::test {

// SDL counts the starts of a subsystem, so sessions may overlap; video stays up until the last one
// has quit.
VideoSession::VideoSession() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
}

VideoSession::~VideoSession() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PresentParameters windowedParameters(std::uint32_t depthFormat) {
    PresentParameters params;
    params.windowed = 1;
    params.swapEffect = static_cast<std::uint32_t>(SwapEffect::Flip);
    params.backBufferFormat = fmt::X8R8G8B8;
    params.enableAutoDepthStencil = depthFormat != 0;
    params.autoDepthStencilFormat = depthFormat;
    return params;
}

// The members are built in the order the class declares them: video, then window, then device,
// each needing the one before, and they go in reverse. After takeDevice the screen holds no
// device, so device() must not be called again.
HeadlessScreen::HeadlessScreen(int width, int height, std::uint32_t depthFormat)
    : window_("test", width, height),
      device_(std::make_unique<GraphicsDevice>(window_, windowedParameters(depthFormat))) {}

void writePng(const Image& image, const std::string& path) {
    std::vector<std::uint8_t> rgba(image.pixels.size() * 4);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t p = image.pixels[i];
        // The PNG writer wants the bytes as red, green, blue, alpha: 0xFF102030 becomes 10 20 30
        // FF.
        rgba[4 * i] = static_cast<std::uint8_t>(p >> 16);
        rgba[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
        rgba[4 * i + 2] = static_cast<std::uint8_t>(p);
        rgba[4 * i + 3] = static_cast<std::uint8_t>(p >> 24);
    }
    stbi_write_png(path.c_str(), image.width, image.height, 4, rgba.data(), image.width * 4);
}

::testing::AssertionResult imagesMatch(const Image& actual, const Image& expected, int tolerance,
                                       const std::string& name) {
    std::ostringstream why;
    if (actual.width != expected.width || actual.height != expected.height) {
        why << "size " << actual.width << "x" << actual.height << ", expected " << expected.width << "x"
            << expected.height;
    } else {
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < actual.height; ++y)
            for (int x = 0; x < actual.width; ++x) {
                const std::uint32_t a = actual.at(x, y), e = expected.at(x, y);
                bool differs = false;
                // The shifts 0, 8 and 16 compare blue, green and red; alpha is left out, so
                // pictures that differ only there match. With a tolerance of 2, 0x10 against 0x12
                // passes and 0x13 differs.
                for (int shift = 0; shift < 24; shift += 8)
                    differs |= std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((e >> shift) & 0xFF)) >
                               tolerance;
                // The count goes up for each differing pixel, but the position is kept only for
                // the first, in row order.
                if (differs && differing++ == 0) firstX = x, firstY = y;
            }
        if (differing == 0) return ::testing::AssertionSuccess();
        why << differing << " pixels differ; first at (" << firstX << ", " << firstY << "): " << std::hex
            << actual.at(firstX, firstY) << ", expected " << expected.at(firstX, firstY) << std::dec;
    }
    // Reached for a wrong size as well as for differing pixels. Without the variable nothing is
    // written and only the message tells of the mismatch.
    const char* folder = std::getenv("YEB_TEST_OUTPUT");
    if (folder != nullptr) {
        std::filesystem::create_directories(folder);
        const std::string base = (std::filesystem::path(folder) / name).string();
        writePng(actual, base + "-actual.png");
        writePng(expected, base + "-expected.png");
        why << "; pictures in " << base << "-*.png";
    }
    return ::testing::AssertionFailure() << name << ": " << why.str();
}

std::uint32_t cellColour(int n) {
    // Far apart in every channel for neighbouring numbers, never magenta, never black.
    const auto c = static_cast<std::uint32_t>(n);
    // The products are reduced before the offsets are added, so cell 1 gets 40 + 70, 30 + 130 and
    // 20 + 50, which is 0xFF6EA046. Green stays at 30 or above, which rules out magenta and black.
    // The three remainders repeat together after 1260 cells, so larger pictures reuse colours.
    return 0xFF000000u | ((40 + c * 70 % 200) << 16) | ((30 + c * 130 % 210) << 8) | (20 + c * 50 % 180);
}

Image numberedCells(int columns, int rows, int cellSize) {
    Image image(columns * cellSize, rows * cellSize);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            fillRect(image, c * cellSize, r * cellSize, (c + 1) * cellSize, (r + 1) * cellSize,
                     cellColour(r * columns + c));
    return image;
}

Image checkerboard(int width, int height, int cellSize, std::uint32_t first, std::uint32_t second) {
    Image image(width, height);
    // With cells of 4 pixels, pixel (5, 2) lies in cell (1, 0), whose odd sum picks the second
    // colour.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.at(x, y) = ((x / cellSize + y / cellSize) % 2 == 0) ? first : second;
    return image;
}

Image magentaKeyedSprite(int size, std::uint32_t colour) {
    Image image(size, size, 0xFFFF00FFu);
    // The same rounded margin is taken off each side, which keeps the square centred: size 10 has
    // a margin of 2 and fills pixels 2 to 7.
    fillRect(image, size / 4, size / 4, size - size / 4, size - size / 4, colour);
    return image;
}

void fillRect(Image& image, int x0, int y0, int x1, int y1, std::uint32_t colour) {
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) image.at(x, y) = colour;
}

std::vector<std::uint8_t> bmpBytes(const Image& image) {
    // Bitmap rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in
    // 16, 4 pixels take 12 and need no padding.
    const int rowBytes = (image.width * 3 + 3) / 4 * 4;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowBytes * image.height);
    std::vector<std::uint8_t> out;
    auto u16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    // The pixel data starts after a 14-byte file header and a 40-byte info header, hence 54 both
    // in the file size and as the offset.
    u32(54 + dataSize);
    u32(0);
    u32(54);
    u32(40);
    u32(static_cast<std::uint32_t>(image.width));
    u32(static_cast<std::uint32_t>(image.height));
    u16(1);
    u16(24);
    u32(0);
    u32(dataSize);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    // A positive height in the header means that the bottom row comes first. Pushing the low byte
    // first gives the blue, green, red order of 24-bit bitmaps.
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.at(x, y);
            out.push_back(static_cast<std::uint8_t>(p));
            out.push_back(static_cast<std::uint8_t>(p >> 8));
            out.push_back(static_cast<std::uint8_t>(p >> 16));
        }
        out.resize(out.size() + static_cast<size_t>(rowBytes - image.width * 3), 0);
    }
    return out;
}

}  // namespace yeb::test
