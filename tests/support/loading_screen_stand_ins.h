#pragma once
// Loading screens for tests and tools: one that keeps every picture chosen and every progress text in order,
// and one that passes over them. Neither draws.
#include <cstdint>
#include <string>
#include <vector>

#include "world/loading_screen_calls.h"

namespace yeb::test {

class RecordingLoadingScreen final : public LoadingScreenCalls {
  public:
    void setWaitScreen(std::int32_t picture) override { pictures.push_back(picture); }
    void drawLoadingScreen(std::u16string_view text) override { screens.emplace_back(text); }

    std::vector<std::int32_t> pictures;
    std::vector<std::u16string> screens;
};

class QuietLoadingScreen final : public LoadingScreenCalls {
  public:
    void setWaitScreen(std::int32_t) override {}
    void drawLoadingScreen(std::u16string_view) override {}
};

// One quiet screen for every stand-in that is given none: it keeps nothing.
inline QuietLoadingScreen& quietLoadingScreen() {
    static QuietLoadingScreen quiet;
    return quiet;
}

}  // namespace yeb::test
