#pragma once
// Textures that resource initialisation builds from the type tables, beside the textures the records carry.
#include <array>
#include <vector>

#include "game/type_common.h"

namespace yeb {

inline constexpr int WaitScreenTileCount = 12;

struct ResourceTextures {
    std::vector<TextureRef> wallTextures;
    std::vector<TextureRef> weaponHoldTextures;
    // Item n's large picture is in texture n / 4, cell n mod 4 (column n mod 2, row (n mod 4) / 2).
    std::vector<TextureRef> largeItemTextures;
    // The loading pictures, twelve tiles each; the last picture number is the size - 1.
    std::vector<std::array<TextureRef, WaitScreenTileCount>> waitScreenTextures;
    std::array<TextureRef, 2> systemTextures;  // "S0.bmp" and "S1.bmp"
};

}  // namespace yeb
