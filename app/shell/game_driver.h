#pragma once
// The play of one game from the start menu's call to the window's close: devices, game information,
// resources, a new or a loaded game, the frames, and the release of everything; again on a restart.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/shell/shell_services.h"
#include "base/message_box.h"
#include "game/game_state.h"
#include "game/view.h"

namespace yeb {

// Interface window 21: the "Game loaded successfully." popup.
inline constexpr std::int32_t GameLoadedScreen = 21;

// The steps of a game run the program gives the driver. The program implements them once
// (app/root/program_driver_steps.h); the driver's tests with a fake that records them.
class DriverSteps {
  public:
    virtual std::uint32_t tickCount() = 0;
    // False when the player gave up on the devices (after the boxes).
    virtual bool initDevices() = 0;
    // Reads the game information into the state (and, unless keepLoadedData, every data file); raises on failure.
    virtual void readGameInformation(bool keepLoadedData) = 0;
    // The reason of the last map load refused since the last call (a file that cannot be read, or of another
    // version), if one was.
    virtual std::optional<std::u16string> takeMapRefusal() = 0;
    // 0, or the number of the error that stopped it.
    virtual std::int32_t initResources(bool reloadOnly) = 0;
    // The frames, until a quit, a lost device for good or an error ends play; false when an error did.
    virtual bool mainLoop() = 0;
    virtual void releaseGameData() = 0;
    virtual void releaseGraphics() = 0;
    virtual void showCursor(bool visible) = 0;
    // Interface window 21 shown from the start of its reveal, after a load from the start menu.
    virtual void showLoadedPopup() = 0;
    // The interface windows erased.
    virtual void resetInterfaceWindows() = 0;
    virtual void closeWindow() = 0;

  protected:
    ~DriverSteps() = default;
};

struct GameDriver {
    GameState& state;
    View& view;
    MessageBoxes& boxes;
    ShellServices& services;
    DriverSteps& steps;
    std::filesystem::path container;  // the game file, named when its game information cannot be read
    bool windowed = true;
};

// How the last game run of a start ended.
enum class PlayEnd {
    // Its devices, its game information, its resources, its first scripts or its saved game failed (each told
    // in its box).
    NeverBegan,
    Played,        // to a quit, the window's close or a device lost for good
    EndedByError,  // an error in a frame ended play, after its box
};

// Plays from the devices to the window's close. saveFile empty starts a new game, else loads that saved game;
// it is empty when start returns.
PlayEnd start(const GameDriver& driver, std::filesystem::path& saveFile);

// Resets the state, reads the game information and gives the party its defaults; false after the
// "State Error" box.
bool loadIntro(const GameDriver& driver, bool keepLoadedData);

// Runs the game's new-game script (system script 0). A script that asked for a map that was refused and left
// the party on no map cannot be played (its screen would stay black): the start shows the refusal in the
// "State Error" box, as for game information that cannot be read, and returns false.
bool startNewGame(const GameDriver& driver);

}  // namespace yeb
