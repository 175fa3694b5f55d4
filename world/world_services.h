#pragma once
// What world operations need from the layers above them: event scripts, the random source, speech, the
// camera and view, sound, text layout and the message log. The program binds it once; an empty member is
// not called, so a world without a shell (tests, tools) simply goes without.
#include <cstdint>
#include <functional>
#include <string_view>

#include "base/variant.h"
#include "data/game/error_log.h"
#include "data/game/map.h"
#include "script/runtime_records.h"

namespace yeb {

// One event script run: always from line 0 with no resume argument; -1 = none for the related objects.
struct ScriptRun {
    ScriptOwnerKind ownerKind = ScriptOwnerKind::system;
    std::int32_t ownerIndex = -1;
    std::int32_t event = 0;
    std::int32_t map = -1;
    std::int32_t relateCharacter = -1;
    std::int32_t relateVehicle = -1;
    std::int32_t relateTurret = -1;
    std::int32_t relateItem = -1;
};

// Speech flags: speak asynchronously, cutting off what the voice was still saying.
inline constexpr std::int32_t SpeakInterrupting = 3;

struct WorldServices {
    // Runs the script within the call and gives its RETURN value (empty when it returned nothing).
    std::function<Variant(const ScriptRun&)> runScript;
    std::function<float()> random;  // the program's one source: [0, 1)
    std::function<void(std::u16string_view text, std::int32_t flags)> speak;
    std::function<bool()> voiceEnabled;
    std::function<void()> updateCameraTarget;
    std::function<void(bool fillWindowContents, bool playMapMusic)> recalcView;
    std::function<void(std::int32_t channel)> playChannel;
    std::function<void(std::int32_t soundIndex)> playSound;  // SoundResources; a sound not loaded stays silent
    std::function<LaidOutText(std::int32_t font, std::u16string_view text, std::int32_t wrapWidth)> layoutText;
    PostMessage postMessage;
    std::function<void(std::u16string_view text)> logError;  // a line in the error log and on the screen
    std::function<std::int32_t()> viewLastCellX;             // whole view cells across minus 1
    // Adds or drops the map's cloud and rain particles to match its densities; empty: not called.
    std::function<void(std::int32_t map)> placeWeather;
};

}  // namespace yeb
