#include "sky_pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "canvas.h"

namespace yeb::demo {
namespace {

struct Puff {
    float x, y, rx, ry;
};

// White whose opacity falls smoothly from the middle of the nearest puff to nothing at its rim, so that the
// cloud has no hard edge wherever it drifts. The map's weather tints it and scales its opacity.
void writeCloud(const std::filesystem::path& path, int width, int height, const std::vector<Puff>& puffs) {
    Canvas c(width, height, 0x00FFFFFFu);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float cover = 0.0f;
            for (const Puff& p : puffs) {
                const float dx = (static_cast<float>(x) - p.x) / p.rx, dy = (static_cast<float>(y) - p.y) / p.ry;
                const float inside = 1.0f - std::sqrt(dx * dx + dy * dy);
                cover = std::max(cover, std::clamp(inside * 2.0f, 0.0f, 1.0f));
            }
            // A faint grain so the cloud does not look like a cut-out.
            cover *= 0.85f + 0.15f * noise(x / 4, y / 4, 31);
            const auto alpha = static_cast<std::uint32_t>(std::lrint(cover * cover * (3.0f - 2.0f * cover) * 255.0f));
            c.set(x, y, alpha << 24 | 0x00FFFFFFu);
        }
    }
    c.savePng(path);
}

}  // namespace

void writeSkyPictures(const std::filesystem::path& folder) {
    writeCloud(folder / "cloud_wide.png", 192, 96,
               {{50, 58, 42, 28}, {92, 42, 46, 34}, {138, 56, 44, 28}, {96, 66, 70, 24}});
    writeCloud(folder / "cloud_small.png", 128, 80, {{44, 44, 34, 26}, {80, 36, 36, 28}, {66, 52, 50, 20}});
}

}  // namespace yeb::demo
