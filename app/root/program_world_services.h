#pragma once
// The world's services in the program: its events run in the script engine, its draws come from the one
// random source, its sounds and speech go to the game's sound, its notices to the message log, its error
// lines to ERROR.LOG beside the program and to the screen.
#include "app/root/game_sound.h"
#include "app/shell/shell_services.h"
#include "base/random_source.h"
#include "game/error_log.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "game/view.h"
#include "members/script_engine.h"
#include "world/world_services.h"

namespace yeb {

struct ProgramWorldParts {
    RandomSource& random;
    const GameSound& sound;
    const GameData& data;
    GameState& state;
    View& view;
    ErrorLog& errorLog;
};

class ProgramWorldServices final : public WorldServices {
  public:
    explicit ProgramWorldServices(ProgramWorldParts parts) : parts_(std::move(parts)) {}

    // The parts the world reaches that are built after it, as they depend on the world: the script engine, which
    // runs its events, and the shell, through which the view's recalculation reaches the interface and the music.
    // The shell hands them as it is built, before anything is asked of the world.
    void reachLaterParts(ScriptEngine& scripts, ShellServices& shell);

    Variant runScript(const ScriptRun& run) override;
    float random() override;
    void speak(std::u16string_view text, std::int32_t flags) override;
    bool voiceEnabled() override;
    void updateCameraTarget() override;
    void recalcView(bool fillWindowContents, bool playMapMusic) override;
    void playChannel(std::int32_t channel) override;
    void playSound(std::int32_t soundIndex) override;
    LaidOutText layoutText(std::int32_t font, std::u16string_view text, std::int32_t wrapWidth) override;
    void postMessage(std::u16string_view text) override;
    void logError(std::u16string_view text) override;
    void placeWeather(std::int32_t map) override;

  private:
    ProgramWorldParts parts_;
    ScriptEngine* scripts_ = nullptr;
    ShellServices* shell_ = nullptr;
};

}  // namespace yeb
