#pragma once
// The play of one game from the start menu's call to the window's close: devices, game information,
// resources, a new or a loaded game, the frames, and the release of everything; again on a restart.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/shell_services.h"
#include "base/message_box.h"
#include "data/game/game_state.h"
#include "data/game/view.h"

namespace yeb {

// Interface window 21: the "Game loaded successfully." popup.
inline constexpr std::int32_t GameLoadedScreen = 21;

// The steps of a game run the program gives the driver; every one must be bound (checkBound).
struct GameDriver {
    GameDriver(GameState& state, View& view, MessageBoxes& boxes, ShellServices& services,
               std::filesystem::path container)
        : state(state), view(view), boxes(boxes), services(services), container(std::move(container)) {}

    GameState& state;
    View& view;
    MessageBoxes& boxes;
    ShellServices& services;
    std::filesystem::path container;  // the game file, named when its game information cannot be read
    bool windowed = true;
    std::function<std::uint32_t()> tickCount;
    std::function<bool()> initDevices;
    // Reads the game information into the state (and, unless keepLoadedData, every data file); raises on failure.
    std::function<void(bool keepLoadedData)> readGameInformation;
    std::function<std::int32_t(bool reloadOnly)> initResources;
    std::function<void()> mainLoop;
    std::function<void()> releaseGameData;
    std::function<void()> releaseGraphics;
    std::function<void(bool visible)> showCursor;
    // Interface window 21 shown from the start of its reveal, after a load from the start menu.
    std::function<void()> showLoadedPopup;
    // The state and the interface windows erased.
    std::function<void()> resetInterfaceWindows;
    std::function<void()> closeWindow;
};

// Error -1 naming the first step of the driver left empty; start checks it before anything else, so no
// step is silently skipped.
void checkBound(const GameDriver& driver);

// Plays from the devices to the window's close. saveFile empty starts a new game, else loads that saved game;
// it is empty when start returns.
void start(const GameDriver& driver, std::u16string& saveFile);

// Resets the state, reads the game information and gives the party its defaults; false after the
// "State Error" box.
bool loadIntro(const GameDriver& driver, bool keepLoadedData);

// Runs the game's new-game script (system script 0).
void startNewGame(ShellServices& services);

}  // namespace yeb
