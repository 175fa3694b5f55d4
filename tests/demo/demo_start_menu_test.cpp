// The demo as a player starts it: the start menu with the demo's captions, Return on its default button, and
// the new journey playing headless in the program's own session until the menu comes back; then a caption's
// access letter.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/frontend/front_end.h"
#include "app/frontend/front_end_window.h"
#include "app/frontend/game_config.h"
#include "app/frontend/program_host.h"
#include "app/frontend/settings_values.h"
#include "app/platforms/headless_platform.h"
#include "app/root/game_session.h"
#include "demo_digest.h"
#include "demo_testing.h"
#include "support/mute_speech.h"
#include "support/screenshot.h"
#include "support/sound_writer.h"

namespace yeb::test {
namespace {

constexpr std::int64_t MenuPasses = 30;

SDL_Event key(FrontEndWindow& window, SDL_Scancode scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.scancode = scancode;
    event.key.windowID = SDL_GetWindowID(window.sdl());
    return event;
}

// The menu's game as the program plays it, headless, keeping the snapshots of its first pass.
class HeadlessMenuGame final : public MenuGame {
  public:
    struct Parts {
        FrontEndWindow& window;
        DemoGame& demo;
        MessageBoxes& boxes;
        audio::AudioSystem& audio;
        RandomSource& random;
        Voice& voice;
    };
    explicit HeadlessMenuGame(Parts parts) : parts_(parts) {}

    bool play(const std::filesystem::path& saveFile, FrontEndHost&) override {
        parts_.window.hide();
        SessionOptions options;
        options.container = parts_.demo.folder / "DATA.YRC";
        options.programFolder = parts_.demo.folder.path();
        options.gameFolder = parts_.demo.folder.path();
        options.saveFile = saveFile;
        HeadlessOptions headless;
        headless.frames = MenuPasses;
        headless.snapshotPasses = {1};
        HeadlessPlatform platform(parts_.boxes, std::move(headless));
        GameSession session(parts_.demo.resources, std::move(options), platform, parts_.audio, parts_.random,
                            &parts_.voice);
        session.run();
        played = platform.snapshots();
        return true;
    }

    std::vector<SessionSnapshot> played;

  private:
    Parts parts_;
};

// The demo packed into a folder of its own.
struct PackedDemo : DemoGame {
    PackedDemo() { pack(); }
};

// The demo's start menu as the program makes it, with the program's own host over a mixer of its own.
struct DemoMenu {
    PackedDemo game;
    VideoSession video;
    Settings settings;
    const GameConfig config = GameConfig::fromResources(game.resources);
    audio::AudioSystem audio;
    Voice voice{audio, test::MuteSpeech::make};  // the menu stays silent
    ConsoleMessageBoxes boxes;
    FrontEndUi ui;
    FrontEndWindow window{ui};
    RandomSource random{2026};  // the program's, seeded once as it starts
    HeadlessMenuGame started{
        {.window = window, .demo = game, .boxes = boxes, .audio = audio, .random = random, .voice = voice}};
    ProgramHost host{audio, voice, started};
    ErrorLog errorLog{game.folder.path(), settingsNotice(boxes)};
    FrontEnd frontEnd{{settings, config, host, boxes, game.folder.path(), errorLog}};

    DemoMenu() { settings.gameFolder = game.folder.path(); }
};

TEST(DemoStartMenu, ReturnOnTheDemosMenuStartsANewJourney) {
    DemoMenu menu;
    FrontEndWindow& window = menu.window;
    FrontEnd& frontEnd = menu.frontEnd;
    const std::vector<SessionSnapshot>& played = menu.started.played;

    ASSERT_TRUE(frontEnd.open());
    window.drawFrame(frontEnd);
    EXPECT_TRUE(matchesReviewed(window.drawFrame(frontEnd, true), "start-menu"));
    window.handleEvent(key(window, SDL_SCANCODE_RETURN, true), frontEnd);
    window.drawFrame(frontEnd);
    window.handleEvent(key(window, SDL_SCANCODE_RETURN, false), frontEnd);
    window.drawFrame(frontEnd);

    ASSERT_EQ(played.size(), 1u) << "Return did not start the game";
    // The first pass already shows the new game: the party on the village road, the elder's greeting waiting.
    const std::string& first = played[0].state;
    EXPECT_EQ(digestValue(first, "player[0]", "mapIndex"), "0");
    EXPECT_EQ(digestValue(first, "map[0]", "name"), "village");
    EXPECT_EQ(digestValue(first, "wait[0]", "mode"), "1");
    // The game's end brings the menu back.
    EXPECT_EQ(frontEnd.form(), FrontEndForm::Menu);

    // The captions' underlined letters: Alt+C is "Continue a Journey", and Escape leads back from it.
    SDL_SetModState(KMOD_LALT);
    window.handleEvent(key(window, SDL_SCANCODE_C, true), frontEnd);
    window.drawFrame(frontEnd);
    SDL_SetModState(KMOD_NONE);
    window.handleEvent(key(window, SDL_SCANCODE_C, false), frontEnd);
    window.drawFrame(frontEnd);
    EXPECT_EQ(frontEnd.form(), FrontEndForm::LoadSavedGame);
    window.handleEvent(key(window, SDL_SCANCODE_ESCAPE, true), frontEnd);
    window.drawFrame(frontEnd);
    EXPECT_EQ(frontEnd.form(), FrontEndForm::Menu);
}

// The menu gives MIDI the font a headless run finds: with no CT2MGM.SF2 beside the program, the General MIDI font,
// so that the games it starts play their MIDI music aloud rather than in silence.
TEST(DemoStartMenu, MidiPlaysAloudWithoutAFontBesideTheProgram) {
    DemoMenu menu;
    ASSERT_FALSE(std::filesystem::exists(menu.game.folder / "CT2MGM.SF2"));
    ASSERT_TRUE(menu.frontEnd.open());
    const std::int32_t tune = menu.audio.midiStreamCreateFile(writeMidi(), 0, audio::OutputRate);
    ASSERT_NE(tune, 0);
    menu.audio.channelPlay(tune, false);
    std::vector<std::int16_t> mixed(2 * audio::OutputRate / 2);
    menu.audio.render(mixed.data(), mixed.size() / 2);
    EXPECT_TRUE(std::any_of(mixed.begin(), mixed.end(), [](std::int16_t level) { return level != 0; }))
        << "the MIDI tune played silent";
}

}  // namespace
}  // namespace yeb::test
