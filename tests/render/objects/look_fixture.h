#pragma once
// A headless screen with looks made in memory: sprite sheets of numbered-colour cells and key-frame animations
// of parts, an interface map to draw on in screen pixels, and a probe that finds what a colour covers.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/frame_fixture.h"

namespace yeb::test {

// The pixels of one colour in a picture: their bounding box (right and bottom inclusive) and their number.
struct Found {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1, count = 0;
    int centreX2() const { return left + right + 1; }  // twice the centre, to keep halves exact
    int centreY2() const { return top + bottom + 1; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

inline Found findColour(const Image& image, std::uint32_t colour) {
    Found f;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if ((image.at(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu)) {
                f.left = std::min(f.left, x);
                f.right = std::max(f.right, x);
                f.top = std::min(f.top, y);
                f.bottom = std::max(f.bottom, y);
                ++f.count;
            }
    return f;
}

// One part of a key frame: sprite frame, offset, depth, colour and scale.
inline AnimationStep part(std::int32_t frame, std::int32_t x, std::int32_t y, std::int32_t z = 0,
                          std::int32_t colour = -1, float scale = 1.0f) {
    AnimationStep s;
    s.frameIndex = frame;
    s.x = x;
    s.y = y;
    s.z = z;
    s.colour = colour;
    s.scale = scale;
    s.orientation = identityQuaternion();
    return s;
}

class LookFixture : public FrameFixture {
  protected:
    explicit LookFixture(int width = 128, int height = 96) : FrameFixture(width, height) {}

    Map& addInterfaceMap() {
        Map& m = state.maps.append();
        m.gridWidth = m.gridHeight = -1;
        m.isInterface = -1;
        m.shown = 1;
        return m;
    }
    // A sprite frame of size x size pixels cut from a sheet of columns x rows numbered cells, its cells shown
    // cellMs each in turn.
    DynamicObjectFrame sheetFrame(int columns, int rows, int size, std::int32_t cellMs) {
        DynamicObjectFrame f;
        f.texture = texture(numberedCells(columns, rows, 8));
        f.width = f.height = size;
        f.columns = static_cast<std::uint8_t>(columns);
        f.rows = static_cast<std::uint8_t>(rows);
        f.cells = static_cast<std::uint8_t>(columns * rows);
        f.cellMs = cellMs;
        return f;
    }
    // Adds a look of the given frames and key frames (each a list of parts), bounds a square of half-size
    // about the origin; returns its index.
    std::int32_t addLook(std::vector<DynamicObjectFrame> frames, std::vector<std::vector<AnimationStep>> keys,
                         std::int32_t frameMs = 100, float half = 8.0f) {
        DynamicObjectType& t = data.dynamicObjectTypes.emplace_back();
        t.frames = std::move(frames);
        for (auto& k : keys) t.expandedFrames.addKeyframe(k);
        t.frameMs = frameMs;
        t.boundsLeft = t.boundsTop = -half;
        t.boundsRight = t.boundsBottom = half;
        return static_cast<std::int32_t>(data.dynamicObjectTypes.size()) - 1;
    }
    void screenOn(std::int32_t map) { cameraOn(map); }
    // Writes the back buffer as <name>.png into the tests' output folder, to be looked at.
    void saveShot(const std::string& name) {
        const char* folder = std::getenv("YEB_TEST_OUTPUT");
        writePng(shot(), std::string(folder ? folder : ".") + "/" + name + ".png");
    }
};

}  // namespace yeb::test
