// What a caller at the head of a pass may ask of the session, as the frames fuzzer does: a script run as the new
// game's, which is not replaced while it waits, and a saved game loaded as the load screen loads it.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "app/platforms/headless_platform.h"
#include "base/text.h"
#include "demo_testing.h"

namespace yeb::test {
namespace {

// The headless platform with a call at the head of every pass.
class CallingPlatform final : public SessionPlatform, private PassObserver {
  public:
    CallingPlatform(MessageBoxes& boxes, HeadlessOptions options, std::function<void(std::uint32_t)> call)
        : inner_(boxes, std::move(options)), call_(std::move(call)) {}

    Clock& clock() override { return inner_.clock(); }
    MessageBoxes& boxes() override { return inner_.boxes(); }
    PassObserver& open(Window& window, PlayedGame& game) override {
        game_ = &game;
        next_ = &inner_.open(window, game);
        return *this;
    }
    void framesEnded(const PlayedGame& game) override { inner_.framesEnded(game); }
    void playEnded(const PlayedGame& game) override { inner_.playEnded(game); }

    PlayedGame& game() { return *game_; }

  private:
    void beforePass(std::uint32_t pass) override {
        call_(pass);
        next_->beforePass(pass);
    }

    HeadlessPlatform inner_;
    std::function<void(std::uint32_t)> call_;
    PlayedGame* game_ = nullptr;
    PassObserver* next_ = nullptr;
};

TEST(DemoSessionScript, TheNewGamesScriptIsReplacedOnlyWhenIdleAndALoadSwapsTheGame) {
    DemoGame game;
    game.pack();
    SessionOptions options;
    options.container = game.folder / "DATA.YRC";
    options.programFolder = game.folder.path();
    options.gameFolder = game.folder.path();
    options.settings.screenWidth = MinimumScreenWidth;
    options.settings.screenHeight = MinimumScreenHeight;
    const std::filesystem::path saved = game.folder / "before.YSV";
    ConsoleMessageBoxes console;
    GameSession* session = nullptr;
    std::vector<std::string> seen;
    // TalkedToElder, as the pass's call left it.
    auto talked = [&] { return toUtf8(session->state().variables.at(0).value.toText()); };
    CallingPlatform* platform = nullptr;
    CallingPlatform calling(console, {.frames = 6}, [&](std::uint32_t pass) {
        if (pass == 2) {
            platform->game().save(saved);
            seen.push_back(
                std::string(session->runScript(u"SET TalkedToElder = 7\r\nPause(100000)") ? "ran " : "busy ") +
                talked());
        } else if (pass == 3) {
            seen.push_back(std::string(session->runScript(u"SET TalkedToElder = 8") ? "ran " : "busy ") + talked());
        } else if (pass == 4) {
            const LoadResult loaded = session->load(saved);
            seen.push_back("load " + std::to_string(loaded.number) + " " + talked());
            seen.push_back(std::string(session->runScript(u"SET TalkedToElder = 9") ? "ran " : "busy ") + talked());
        }
    });
    platform = &calling;
    audio::AudioSystem audio;
    RandomSource random(2026);
    GameSession played(game.resources, std::move(options), calling, audio, random, nullptr);
    session = &played;
    played.run();
    EXPECT_EQ(seen, (std::vector<std::string>{"ran 7", "busy 7", "load 0 0", "ran 9"}));
}

}  // namespace
}  // namespace yeb::test
