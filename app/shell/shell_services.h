#pragma once
// What the game shell asks of the subsystems above and beside it: the script engine, the interface, the saved
// games, the drawing and the sound. The program implements it once (app/root/program_shell.h); each test implements
// it with a fake that decides every answer. Nothing is optional: every call reaches the subsystem.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/geometry.h"
#include "script/runtime_records.h"

namespace yeb {

class ShellServices {
  public:
    virtual void runScript(const ScriptRun& run) = 0;
    // Sets the interpolated property to value; false when the step failed and the record is to go.
    virtual bool applyInterpolation(const LerpRecord& record, const Variant& value) = 0;
    virtual std::int32_t colorLerp(std::int32_t from, std::int32_t to, float t) = 0;
    // Does rect meet the collision grid of map at level?
    virtual bool collisionHits(std::int32_t map, const Rect& rect, std::int32_t level) = 0;
    // The step of the screen the player has open (currentScreen).
    virtual void updateInterfaceScreens() = 0;
    // A character typed into the game window (8-bit code; 8 backspace), for the window that takes text.
    virtual void keyPress(std::int32_t keyAscii) = 0;
    virtual void initBuiltinWindows(bool fillContents) = 0;
    // 0 when the saved game was loaded, else the number of the error that stopped it.
    virtual std::int32_t loadGame(const std::filesystem::path& path) = 0;
    // The map's music; -1 stops it. With sound off nothing plays.
    virtual void playMusic(std::int32_t sound) = 0;
    virtual void renderFrame() = 0;
    // A line in the error log.
    virtual void logError(std::u16string_view text) = 0;

  protected:
    ~ShellServices() = default;
};

}  // namespace yeb
