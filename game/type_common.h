#pragma once
// What the type records of the data files share: pictures (the file's image bytes and the texture made from
// them at resource initialisation) and the polygon shape.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/geometry.h"

namespace yeb {

// Made by the graphics layer at resource initialisation; the data layer only holds the reference.
class Texture;
using TextureRef = std::shared_ptr<Texture>;

// A picture file (BMP) as the data file stores it; released once its texture exists.
using ImageBytes = std::vector<std::uint8_t>;

struct Picture {
    TextureRef texture;
    ImageBytes image;
};

struct PolyPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const PolyPoint&, const PolyPoint&) = default;
};

}  // namespace yeb
