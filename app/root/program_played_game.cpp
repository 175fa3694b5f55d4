#include "app/root/program_played_game.h"

#include "game/game_state_digest.h"
#include "interface/interface_digest.h"

namespace yeb {

std::string ProgramPlayedGame::describeState() const {
    std::string text = describeGameState(parts_.data, parts_.state, parts_.view);
    text += describeInterface(parts_.interface);
    text += "random state=" + std::to_string(parts_.random.state()) + '\n';
    return text;
}

std::string ProgramPlayedGame::describeStoredState() const {
    return yeb::describeStoredState(parts_.data, parts_.state);
}

std::string ProgramPlayedGame::describeSettings() const {
    return describeGameRunSettings(parts_.settings);
}

// The back buffer still holds the frame the last pass drew: the offscreen surface keeps it after present.
SessionSnapshot ProgramPlayedGame::snapshot() const {
    SessionSnapshot kept;
    kept.state = describeState();
    if (!parts_.graphics.device) return kept;
    kept.screen = parts_.graphics.device->readBackBuffer();
    kept.drawCalls = parts_.graphics.device->drawCalls();
    return kept;
}

}  // namespace yeb
