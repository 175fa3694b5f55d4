#pragma once
// A tiny game for the window tests: three statistics, five equipment areas, a font of 8-pixel glyphs, a map
// with a door that asks for a code, a party of three (the third member no longer exists) carrying and wearing
// items, on an 800 x 600 screen. The frame driver plays frames as the shell does: buttons read (latches
// released with their buttons), the screens updated, the windows drawn into a recording painter.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interface/interface_context.h"
#include "interface/menu_screens/save_load_calls.h"
#include "recording_painter.h"
#include "support/recording_world.h"

namespace yeb::test {

// Buttons held in one frame and its length.
struct Buttons {
    bool action = false;
    bool menu = false;
    std::int32_t directions = 0;
    std::int32_t ms = 16;
};

// A frame of Action alone, of Menu alone, of no button.
inline constexpr Buttons Action{true, false, 0, 16};
inline constexpr Buttons Menu{false, true, 0, 16};
inline constexpr Buttons Idle{false, false, 0, 16};

// A texture that only names itself: the recording painter compares, never draws.
TextureRef textureToken(std::uintptr_t n);

// The glyph codes of a text in the fixture's font: code-page byte - 32.
GlyphCodes codesOf(std::string_view text);

// Menu screens that run and draw nothing, for a context without them.
struct NoMenuScreens final : MenuScreens {
    void step(const InterfaceContext&, std::int32_t, Player&) override {}
    void openItemsScreen(const InterfaceContext&, Player&) override {}
    void drawPartyPanel(const InterfaceContext&, WindowPainter&) override {}
};

// Saving and loading that do nothing, for screens that never save or load.
struct NoSaves final : SaveLoadCalls {
    void save(const std::filesystem::path&) override {}
    LoadResult load(const std::filesystem::path&) override { return {}; }
    void reportFailure(std::u16string_view) override {}
};

// The menu screens a test chose for the fixture's context, none until it chooses.
struct ChosenMenuScreens final : MenuScreens {
    void step(const InterfaceContext& context, std::int32_t screen, Player& player) override {
        chosen->step(context, screen, player);
    }
    void openItemsScreen(const InterfaceContext& context, Player& player) override {
        chosen->openItemsScreen(context, player);
    }
    void drawPartyPanel(const InterfaceContext& context, WindowPainter& painter) override {
        chosen->drawPartyPanel(context, painter);
    }

    NoMenuScreens none;
    MenuScreens* chosen = &none;
};

struct InterfaceFixture : ::testing::Test {
    GameData data;
    GameState state;
    MathLibrary math{MathLibrary::besideProgram()};
    RecordingWorld worldServices;
    std::vector<std::u16string>& spoken = worldServices.spoken;
    View view;
    InterfaceWindows windows;
    WorldContext world{data, state, math, worldServices, view, windows};
    RecordingPainter painter;
    std::vector<ScriptRun>& doorScripts = worldServices.scripts;
    ChosenMenuScreens menuScreens;
    InterfaceContext context{world, view, windows, {}, DefaultTextInterval, menuScreens};

    InterfaceFixture();

    Player& player() { return state.players[0]; }
    InterfaceWindow& window(InterfaceWindowId id) { return windows[id]; }
    Character& member(std::size_t m) {
        return state.maps[0].characters[static_cast<std::size_t>(player().party[m].character)];
    }
    void resize(std::int32_t width, std::int32_t height);

    // One frame: input read, screens updated, windows drawn.
    void frame(const Buttons& buttons);
    // A press and its release, each one frame.
    void press(const Buttons& buttons);
    // Numbers of the shown windows, ascending.
    std::vector<std::int32_t> shownWindows() const;
};

}  // namespace yeb::test
