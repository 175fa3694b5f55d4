#pragma once
// The player's sound and voice choices as the audio code reads them. A plain record until the settings file
// owns these fields.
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
