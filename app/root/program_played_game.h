#pragma once
// The session's game as its platform reads it: the state's text as the digest writes it, the frame on the
// screen, the quit a run of a given length asks for, and the saves a test makes where it likes.
#include "app/frontend/settings.h"
#include "app/platforms/session_platform.h"
#include "base/random_source.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "game/view.h"
#include "interface/interface_context.h"
#include "interface/menu_screens/save_load_calls.h"
#include "render/device/graphics.h"

namespace yeb {

class ProgramPlayedGame final : public PlayedGame {
  public:
    struct Parts {
        const GameData& data;
        GameState& state;
        const View& view;
        const InterfaceContext& interface;
        const RandomSource& random;
        Graphics& graphics;
        const GameRunSettings& settings;
        SaveLoadCalls& saves;
    };
    explicit ProgramPlayedGame(Parts parts) : parts_(parts) {}

    std::string describeState() const override;
    std::string describeSettings() const override;
    SessionSnapshot snapshot() const override;
    void requestQuit() override { parts_.state.quitRequested = -1; }
    void save(const std::filesystem::path& file) override { parts_.saves.save(file); }
    std::string describeStoredState() const override;

  private:
    Parts parts_;
};

}  // namespace yeb
