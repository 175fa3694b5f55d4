// The headless platform's digest: the settings, the state's text as the frames ended and the boxes shown. The
// state's text is as long as the game's longest texts, so it is made only for a run that asks for a digest.
#include <gtest/gtest.h>

#include <string>

#include "app/platforms/headless_platform.h"
#include "support/recording_message_boxes.h"

namespace yeb {
namespace {

// A game that counts the times its state's text is made.
class CountedGame final : public PlayedGame {
  public:
    std::string describeState() const override {
        ++stateTexts;
        return "state\n";
    }
    std::string describeSettings() const override { return "settings\n"; }
    SessionSnapshot snapshot() const override { return {}; }
    void requestQuit() override {}
    void save(const std::filesystem::path&) override {}
    std::string describeStoredState() const override { return {}; }

    mutable int stateTexts = 0;
};

TEST(HeadlessPlatform, TheStateIsDescribedOnlyForADigest) {
    for (const bool digest : {false, true}) {
        SCOPED_TRACE(digest ? "with a digest" : "without");
        test::RecordingMessageBoxes boxes;
        HeadlessPlatform platform(boxes, {.digest = digest});
        CountedGame game;
        platform.framesEnded(game);
        platform.playEnded(game);
        EXPECT_EQ(game.stateTexts, digest ? 1 : 0);
        EXPECT_EQ(platform.digest(), digest ? "settings\nstate\n" : "");
    }
}

}  // namespace
}  // namespace yeb
