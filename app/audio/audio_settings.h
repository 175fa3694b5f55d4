#pragma once
// The player's sound and voice choices as a game run reads them: the program copies them from its settings
// when a game starts (the menu is hidden while it plays, so they cannot change under it).
#include <cstdint>

namespace yeb {

struct AudioSettings {
    std::int16_t soundEnabled = -1;
    std::int32_t soundVolume = 100;  // 0 to 100
    std::int16_t voiceEnabled = -1;
    std::int32_t voiceIndex = 0;
    std::int32_t voiceRate = 0;      // -10 to 10
    std::int32_t voiceVolume = 100;  // 0 to 100
};

}  // namespace yeb
