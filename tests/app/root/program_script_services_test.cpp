// The scripts' services as the program implements them: a quit reaches the game's state, draws continue the
// program's one sequence, control names come from the bound devices and text reaches the system clipboard.
// The music and sounds are tried with the game's sound (game_sound_test.cpp).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/fake_input.h"
#include "app/root/program_script_services.h"

namespace yeb {
namespace {

using A = ActionNumber;

struct ProgramScripts : testing::Test {
    audio::AudioSystem audio;
    AudioSettings settings;
    GameData data;
    GameState state;
    GameSound sound{audio, nullptr, settings, data, state};
    RandomSource random{7};
    InputDevices devices;
    ProgramScriptServices scripts{{.random = random, .state = state, .sound = sound, .devices = devices}};
};

TEST_F(ProgramScripts, QuitDrawsAndControlsReachTheGame) {
    scripts.requestQuit();
    EXPECT_EQ(state.quitRequested, -1);

    RandomSource twin{7};
    EXPECT_EQ(scripts.randomDraw(), twin.draw());
    EXPECT_EQ(random.draw(), twin.draw()) << "the world and the loader draw on from the same sequence";
    EXPECT_EQ(scripts.randomDraw(), twin.draw());

    auto keyboard = std::make_unique<test::FakeInputDevice>();
    keyboard->names = {{1, "Return"}};
    keyboard->assignments = {{29, 1}};  // Action's keyboard slot
    devices.push_back(std::move(keyboard));
    EXPECT_EQ(scripts.controlNamesFor(A::Action), u"Return");
    EXPECT_EQ(scripts.controlNamesFor(A::Menu), u"[unassigned]");
}

TEST_F(ProgramScripts, TheClipboardIsTheSystems) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    scripts.setClipboardText(u"caf\u00e9");
    char* text = SDL_GetClipboardText();
    const std::string copy = text;
    SDL_free(text);
    EXPECT_EQ(copy, "caf\xc3\xa9");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace yeb
