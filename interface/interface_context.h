#pragma once
// What the window code works on: the world it reads and calls (the game's tables, the running game, the math
// library, the speech and view services), the view, the window table, the game folder for the slot names and
// the player's text pace. The program builds one per call; tests build their own.
#include <cstdint>
#include <filesystem>
#include <functional>

#include "data/game/interface_windows.h"
#include "data/game/view.h"
#include "world/world_context.h"

namespace yeb {

class WindowPainter;

inline constexpr std::int32_t DefaultTextInterval = 15;  // ms per revealed glyph

// The screens behind the main menu and what they add to the drawing, filled by the menu screens. An empty
// member does nothing, as an unknown screen does.
struct MenuScreenHooks {
    std::array<std::function<void()>, InterfaceWindowCount> screenSteps;  // by currentScreen
    // Fills the item list from the inventory after the main menu opened the item screen.
    std::function<void()> openItemsScreen;
    // The party status panel over window 9, in screen pixels (its bands do not follow the window's place).
    std::function<void(WindowPainter& painter)> drawPartyPanel;
};

struct InterfaceContext {
    const WorldContext& world;
    const View& view;
    InterfaceWindows& windows;
    std::filesystem::path gameFolder;  // SETTINGS.INI with the save slots' names
    std::int32_t textInterval = DefaultTextInterval;
    const MenuScreenHooks* hooks = nullptr;

    const GameData& data() const { return world.data; }
    GameState& state() const { return world.state; }
    InterfaceWindow& window(std::int32_t number) const { return windows.windows.at(static_cast<std::size_t>(number)); }
    InterfaceWindow& window(InterfaceWindowId id) const { return windows[id]; }
};

}  // namespace yeb
