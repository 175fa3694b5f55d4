#pragma once
// Headless drawing for tests: an offscreen window with a device, back-buffer captures, image comparison with
// a tolerance (writing both pictures as PNG on a mismatch), and test pictures made in code.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics_device.h"
#include "platform/image.h"
#include "platform/window.h"

namespace yeb::test {

// Opaque colours the drawing tests paint with.
namespace colours {
inline constexpr std::uint32_t Black = 0xFF000000u, White = 0xFFFFFFFFu, Red = 0xFFFF0000u, Green = 0xFF00FF00u,
                               Blue = 0xFF0000FFu, Magenta = 0xFFFF00FFu;
}  // namespace colours

// Keeps SDL's video subsystem up for as long as it lives.
class VideoSession {
  public:
    VideoSession();
    ~VideoSession();
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;
};

// An offscreen window of the given client size; device() is a windowed device on it with a 24-bit depth and
// 8-bit stencil buffer (or the given depth format, 0 for none).
class HeadlessScreen {
  public:
    HeadlessScreen(int width, int height, std::uint32_t depthFormat = 75);
    Window& window() { return window_; }
    std::unique_ptr<GraphicsDevice> takeDevice() { return std::move(device_); }
    GraphicsDevice& device() { return *device_; }

  private:
    VideoSession video_;
    Window window_;
    std::unique_ptr<GraphicsDevice> device_;
};

PresentParameters windowedParameters(std::uint32_t depthFormat);

// Succeeds when every channel of every texel differs by at most tolerance. Otherwise writes
// <name>-actual.png and <name>-expected.png into $YEB_TEST_OUTPUT and says where the first difference is.
::testing::AssertionResult imagesMatch(const Image& actual, const Image& expected, int tolerance,
                                       const std::string& name);
void writePng(const Image& image, const std::string& path);

// Opaque colours that tell cells apart: cell n of a picture.
std::uint32_t cellColour(int n);
// columns x rows cells of cellSize pixels, cell n (row by row) in cellColour(n).
Image numberedCells(int columns, int rows, int cellSize);
Image checkerboard(int width, int height, int cellSize, std::uint32_t first, std::uint32_t second);
// A size x size sprite: an opaque square of colour in the middle half, magenta 0xFF00FF around it.
Image magentaKeyedSprite(int size, std::uint32_t colour);
// Fills the pixels x0 <= x < x1, y0 <= y < y1 (clipped to the image).
void fillRect(Image& image, int x0, int y0, int x1, int y1, std::uint32_t colour);

// A bottom-up 24-bit Windows bitmap of the picture (alpha dropped), as the game's images are stored.
std::vector<std::uint8_t> bmpBytes(const Image& image);

}  // namespace yeb::test
