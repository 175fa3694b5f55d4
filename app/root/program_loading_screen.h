#pragma once
// The loading screen of map and saved-game loads in the program: the chosen picture kept for the frames to
// come, and each progress text drawn and presented at once.
#include "app/shell/loading_screen.h"
#include "world/loading_screen_calls.h"

namespace yeb {

class ProgramLoadingScreen final : public LoadingScreenCalls {
  public:
    struct Parts {
        LoadingScreen& screen;
        Graphics& graphics;
        const View& view;
        const GameData& data;
    };
    explicit ProgramLoadingScreen(Parts parts) : parts_(parts) {}

    void setWaitScreen(std::int32_t picture) override { parts_.screen.waitScreenIndex = picture; }
    void drawLoadingScreen(std::u16string_view text) override {
        yeb::drawLoadingScreen(parts_.screen, parts_.graphics, parts_.view, parts_.data, text);
    }

  private:
    Parts parts_;
};

}  // namespace yeb
