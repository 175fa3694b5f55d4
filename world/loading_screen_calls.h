#pragma once
// The loading screen as a load shows it, a map's or a saved game's: the picture chosen for the load, then a
// frame per progress text. The program draws it (app/root/program_loading_screen.h); tests keep the calls
// (tests/support/loading_screen_stand_ins.h).
#include <cstdint>
#include <string_view>

namespace yeb {

class LoadingScreenCalls {
  public:
    // The loading picture of the frames to come; below 0 none.
    virtual void setWaitScreen(std::int32_t picture) = 0;
    // One loading frame with the progress text, presented at once.
    virtual void drawLoadingScreen(std::u16string_view text) = 0;

  protected:
    ~LoadingScreenCalls() = default;
};

}  // namespace yeb
