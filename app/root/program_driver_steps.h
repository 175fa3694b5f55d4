#pragma once
// The game driver's steps in the program: the platform's clock, the devices of the game window, the game
// information read from the container (its notices posted once the fonts are there), the game's resources, the
// frames on the session's window, and the release of the data, the devices and the window.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/audio_release.h"
#include "app/platforms/sdl_frame_host.h"
#include "app/platforms/session_platform.h"
#include "app/root/program_map_load_services.h"
#include "app/root/program_resources.h"
#include "app/root/program_saved_games.h"
#include "app/shell/device_startup.h"
#include "app/shell/frame_loop.h"
#include "app/shell/game_driver.h"
#include "game/game_data.h"
#include "game/interface_windows.h"
#include "platform/input/action_map.h"
#include "platform/window.h"
#include "render/device/graphics.h"
#include "world/world_services.h"

namespace yeb {

struct ProgramDriverParts {
    SessionPlatform& platform;
    PlayedGame& game;  // as the platform reads it when the frames end
    MessageBoxes& boxes;
    GameFiles files;
    GameData& data;
    GameState& state;
    View& view;
    DisplayConfig& display;
    DeviceStartup& devices;
    ProgramResources& resources;
    FrameSteps& frameSteps;
    AudioRelease& sounds;
    Graphics& graphics;
    InputDevices& inputDevices;
    SdlCursor& cursor;
    InterfaceWindows& windows;
    WorldServices& notices;            // the message log the data files' notices go to, the error log the held numbers
    ProgramMapLoadServices& mapLoads;  // the refusals of the maps the new game asks for
    std::unique_ptr<SdlFrameHost>& host;
    std::unique_ptr<Window>& window;
};

class ProgramDriverSteps final : public DriverSteps {
  public:
    explicit ProgramDriverSteps(ProgramDriverParts parts) : parts_(parts) {}

    std::uint32_t tickCount() override { return parts_.platform.clock().tickCount(); }
    bool initDevices() override;
    void readGameInformation(bool keepLoadedData) override;
    std::optional<std::u16string> takeMapRefusal() override { return parts_.mapLoads.takeRefusal(); }
    std::int32_t initResources(bool reloadOnly) override { return parts_.resources.init(reloadOnly); }
    bool mainLoop() override;
    void releaseGameData() override;
    void releaseGraphics() override;
    void showCursor(bool visible) override;
    void showLoadedPopup() override;
    void resetInterfaceWindows() override;
    void closeWindow() override;

  private:
    ProgramDriverParts parts_;
};

}  // namespace yeb
