#pragma once
// A pass of play in the program: the frame head run with the local player's input and the shell's services; the frame
// drawn by the shell; the view recalculated and the resources made again when the display changes; the full-screen size
// the player chose.
#include <cstdint>
#include <utility>

#include "app/root/program_resources.h"
#include "app/shell/frame_loop.h"
#include "app/shell/shell_services.h"
#include "app/shell/world_stages.h"
#include "app/shell/world_update.h"
#include "game/display_options.h"

namespace yeb {

struct ProgramFrameStepParts {
    GameState& state;
    View& view;
    const DisplayOptions& display;
    ShellServices& shell;
    WorldStages& stages;
    PlayerInput& input;
    ProgramResources& resources;
    std::int32_t fullScreenWidth = 800;
    std::int32_t fullScreenHeight = 600;
};

class ProgramFrameSteps final : public FrameSteps {
  public:
    explicit ProgramFrameSteps(ProgramFrameStepParts parts) : parts_(parts) {}

    void updateWorld() override;
    void renderFrame() override;
    void recalcView(bool fillWindowContents, bool playMapMusic) override;
    std::int32_t initResources(bool reloadOnly) override;
    std::pair<std::int32_t, std::int32_t> fullScreenSize() override;

  private:
    ProgramFrameStepParts parts_;
};

}  // namespace yeb
