#pragma once
// The session's game as its platform reads it: the state's text as the digest writes it, the frame on the
// screen, and the quit a run of a given length asks for.
#include "app/frontend/settings.h"
#include "app/platforms/session_platform.h"
#include "base/random_source.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "game/view.h"
#include "interface/interface_context.h"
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
    };
    explicit ProgramPlayedGame(Parts parts) : parts_(parts) {}

    std::string describeState() const override;
    std::string describeSettings() const override;
    SessionSnapshot snapshot() const override;
    void requestQuit() override { parts_.state.quitRequested = -1; }

  private:
    Parts parts_;
};

}  // namespace yeb
