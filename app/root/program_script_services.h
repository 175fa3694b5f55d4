#pragma once
// The scripts' services in the program: draws come from the one random source the world draws on too, a quit
// ends play after the current frame, music and sounds go to the game's sound and follow the player's switch,
// control names come from the bound input devices and text goes to the system clipboard. The program is to end
// once a termination signal came or the window's close box was pressed, which a run looks at while it works:
// the events stay queued for the frame loop, which then ends play as it does on them.
#include "app/root/game_sound.h"
#include "base/random_source.h"
#include "game/game_state.h"
#include "members/script_services.h"
#include "platform/input/action_map.h"

namespace yeb {

struct ProgramScriptParts {
    RandomSource& random;
    GameState& state;
    const GameSound& sound;
    const InputDevices& devices;
};

class ProgramScriptServices final : public ScriptServices {
  public:
    explicit ProgramScriptServices(ProgramScriptParts parts) : parts_(parts) {}

    float randomDraw() override;
    void requestQuit() override;
    bool soundEnabled() override;
    void playMusic(std::int32_t sound) override;
    void playSample(std::int32_t sound) override;
    std::u16string controlNamesFor(ActionNumber action) override;
    void setClipboardText(std::u16string_view text) override;
    bool endRequested() override;

  private:
    ProgramScriptParts parts_;
};

}  // namespace yeb
