#pragma once
// The shell's services in the program: scripts start and resume in the script engine, interpolations and
// collisions go through the math library, the interface's screens and windows step and lay out, the saved
// game the run began with loads, the map's music plays on the game's sound, a frame is drawn, and error lines
// go to ERROR.LOG beside the program (a log that cannot be written is told once and the game goes on).
#include "app/root/game_sound.h"
#include "app/root/program_saved_games.h"
#include "app/root/program_world_services.h"
#include "app/shell/shell_services.h"
#include "game/error_log.h"
#include "interface/interface_context.h"
#include "mathlib/binding/math_library.h"
#include "members/script_engine.h"
#include "render/frame/frame_context.h"

namespace yeb {

struct ProgramShellParts {
    ScriptEngine& scripts;
    MathLibrary& math;
    Graphics& graphics;
    const GameData& data;
    GameState& state;
    const View& view;
    const InterfaceContext& interface;
    const GameSound& sound;
    ProgramSavedGames& savedGames;
    FrameServices& frame;  // what the drawing of a frame asks of the layers above it
    ErrorLog& errorLog;
};

class ProgramShell final : public ShellServices {
  public:
    // The world's services, built before the script engine and the shell, are handed both here.
    ProgramShell(ProgramShellParts parts, ProgramWorldServices& world) : parts_(std::move(parts)) {
        world.reachLaterParts(parts_.scripts, *this);
    }

    void runScript(const ScriptRun& run) override;
    bool applyInterpolation(const LerpRecord& record, const Variant& value) override;
    std::int32_t colorLerp(std::int32_t from, std::int32_t to, float t) override;
    bool collisionHits(std::int32_t map, const Rect& rect, std::int32_t level) override;
    void updateInterfaceScreens() override;
    void keyPress(std::int32_t keyAscii) override;
    void initBuiltinWindows(bool fillContents) override;
    std::int32_t loadGame(const std::filesystem::path& path) override;
    void playMusic(std::int32_t sound) override;
    void renderFrame() override;
    void logError(std::u16string_view text) override;

  private:
    ProgramShellParts parts_;
};

}  // namespace yeb
