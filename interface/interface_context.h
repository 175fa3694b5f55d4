#pragma once
// What the window code works on: the world it reads and calls (the game's tables, the running game, the math
// library, the speech and view services), the view, the window table, the game folder for the slot names, the
// player's text pace and the screens behind the main menu. The program builds one for a game run; tests build
// their own.
#include <cstdint>
#include <filesystem>

#include "game/interface_windows.h"
#include "game/view.h"
#include "world/world_context.h"

namespace yeb {

class WindowPainter;

inline constexpr std::int32_t DefaultTextInterval = 15;  // ms per revealed glyph

struct InterfaceContext;

// The screens behind the main menu and what they add to the drawing. The game implements them once
// (interface/menu_screens/game_menu_screens.h); a context without them binds a null object that runs and draws
// nothing. They take the context on each call, so they keep none of it.
class MenuScreens {
  public:
    // One frame of the current screen for the local player; a screen number with no screen does nothing.
    virtual void step(const InterfaceContext& context, std::int32_t screen, Player& player) = 0;
    // Fills the item list from the inventory after the main menu opened the item screen.
    virtual void openItemsScreen(const InterfaceContext& context, Player& player) = 0;
    // The party status panel over window 9, in screen pixels (its bands do not follow the window's place).
    virtual void drawPartyPanel(const InterfaceContext& context, WindowPainter& painter) = 0;

  protected:
    ~MenuScreens() = default;
};

struct InterfaceContext {
    const WorldContext& world;
    const View& view;
    InterfaceWindows& windows;
    std::filesystem::path gameFolder;  // SETTINGS.INI with the save slots' names
    std::int32_t textInterval = DefaultTextInterval;
    MenuScreens& screens;

    const GameData& data() const { return world.data; }
    GameState& state() const { return world.state; }
    InterfaceWindow& window(std::int32_t number) const { return windows.windows.at(static_cast<std::size_t>(number)); }
    InterfaceWindow& window(InterfaceWindowId id) const { return windows[id]; }
};

}  // namespace yeb
