#pragma once
// What the game shell asks of the subsystems above and beside it: the script engine, the interface, the saved
// games, the drawing and the sound. The program binds them once at start-up; tests bind recorders. A member left
// empty is not called: the shell then goes on as if it had done nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/geometry.h"
#include "script/runtime_records.h"

namespace yeb {

struct ShellServices {
    std::function<void(const ScriptRun&)> runScript;
    // Sets the interpolated property to value; false when the step failed and the record is to go.
    std::function<bool(const LerpRecord& record, const Variant& value)> applyInterpolation;
    std::function<std::int32_t(std::int32_t from, std::int32_t to, float t)> colorLerp;
    // Does rect meet the collision grid of map at level?
    std::function<bool(std::int32_t map, const Rect& rect, std::int32_t level)> collisionHits;
    std::function<void()> updateInterfaceScreens;
    // A character typed into the game window (8-bit code; 8 backspace), for the window that takes text.
    std::function<void(std::int32_t keyAscii)> keyPress;
    std::function<void(bool fillContents)> initBuiltinWindows;
    // 0 when the saved game was loaded, else the number of the error that stopped it.
    std::function<std::int32_t(const std::u16string& path)> loadGame;
    // The map's music; -1 stops it. Left empty while sound is off.
    std::function<void(std::int32_t sound)> playMusic;
    std::function<void()> renderFrame;
    std::function<void(std::u16string_view text)> logError;
};

}  // namespace yeb
