#include "app/shell/game_driver.h"

#include <utility>

#include "app/shell/error_boundary.h"
#include "app/shell/view_camera.h"
#include "base/error.h"
#include "base/paths.h"
#include "base/text.h"
#include "world/world_numbers.h"

namespace yeb {
namespace {

constexpr std::int32_t FollowMember = 65539;

void resetState(const GameDriver& driver) {
    resetGameState(driver.state, driver.steps.tickCount());
}

void givePartyDefaults(GameState& state) {
    const auto playerIndex = static_cast<std::size_t>(state.localPlayer);
    if (playerIndex >= state.players.size()) return;
    const Player& player = state.players[playerIndex];
    auto& characters = state.maps[-1].characters;
    for (std::size_t i = 0; i < player.party.size(); ++i) {
        const std::int32_t c = player.party[i].character;
        if (c < 0 || static_cast<std::size_t>(c) >= characters.size()) continue;
        Character& character = characters[static_cast<std::size_t>(c)];
        character.canMove = 1;
        for (InventoryEntry& slot : character.equipment) slot.itemType = NoRecord;
        character.commandQueueTop = -1;
        character.vehicleIndex = -1;
        character.turretIndex = -1;
        character.movePath.clear();
        if (i > 0) {
            character.autoMoveStyle = FollowMember;
            character.aiEnabled = AiDrivenBit;
        }
    }
}

// The box of a game that cannot start for want of what (its game information, a map): the player knows the game
// file, not how its entries are stored, so it is named, with what it lacks.
void showStateError(const GameDriver& driver, std::u16string_view what, std::u16string_view reason) {
    driver.boxes.show({u"Cannot load " + std::u16string(what) + u" from file:\r\n" + fromPath(driver.container) +
                           u"\r\n(" + std::u16string(reason) + u")",
                       u"State Error", MessageIcon::Error, MessageButtons::Ok});
}

// The saved game the run was started with, loaded in place of a new game; false when it could not be.
bool loadAtStart(const GameDriver& driver, const std::filesystem::path& saveFile) {
    if (driver.services.loadGame(saveFile) != 0) return false;
    recalcView(driver.state, driver.view, driver.services, true, false);
    driver.state.currentScreen = GameLoadedScreen;
    driver.steps.showLoadedPopup();
    return true;
}

// One game run: information, resources, the game started or loaded, its frames, then the release.
PlayEnd runGame(const GameDriver& driver, std::filesystem::path& saveFile, bool& loadFailed) {
    bool started = false;
    bool framesEnded = true;
    if (loadIntro(driver, false)) {
        const std::int32_t resources = driver.steps.initResources(false);
        if (resources == 0) {
            // The saved game's path is used once, however its load ends.
            const std::filesystem::path save = std::exchange(saveFile, {});
            // The game's first scripts run under the frames' error boundary: an error there ends play with its box
            // before the first frame, and the game is released as after one.
            bool began = true;
            started = runInsideErrorBoundary(driver.boxes,
                                             [&] {
                                                 if (save.empty()) began = startNewGame(driver);
                                                 if (!driver.windowed) driver.steps.showCursor(false);
                                                 if (!save.empty()) began = loadAtStart(driver, save);
                                             }) &&
                      began;
            if (!began && !save.empty()) loadFailed = true;
            // Play that could not begin ends before its first frame.
            if (!started) driver.state.quitRequested = -1;
            framesEnded = driver.steps.mainLoop();
            if (!driver.windowed) driver.steps.showCursor(true);
        }
        driver.steps.releaseGameData();
    }
    resetState(driver);
    driver.steps.resetInterfaceWindows();
    if (!started) return PlayEnd::NeverBegan;
    return framesEnded ? PlayEnd::Played : PlayEnd::EndedByError;
}

}  // namespace

bool loadIntro(const GameDriver& driver, bool keepLoadedData) {
    resetState(driver);
    try {
        driver.steps.readGameInformation(keepLoadedData);
    } catch (const Error& e) {
        showStateError(driver, u"game information", e.description());
        return false;
    }
    recalcView(driver.state, driver.view, driver.services, true, true);
    givePartyDefaults(driver.state);
    return true;
}

bool startNewGame(const GameDriver& driver) {
    // A refusal of an earlier game run is no part of this start.
    driver.steps.takeMapRefusal();
    driver.services.runScript({.ownerKind = ScriptOwnerKind::system, .ownerIndex = 0, .event = 0});
    const std::optional<std::u16string> refusal = driver.steps.takeMapRefusal();
    const Player* local = entryOrNull(driver.state.players, driver.state.localPlayer);
    if (!refusal || (local != nullptr && local->mapIndex >= 0)) return true;
    showStateError(driver, u"map", *refusal);
    return false;
}

PlayEnd start(const GameDriver& driver, std::filesystem::path& saveFile) {
    driver.state.localPlayer = 0;
    driver.state.quitRequested = 0;
    bool loadFailed = false;
    PlayEnd end = PlayEnd::NeverBegan;
    if (driver.steps.initDevices()) {
        for (;;) {
            end = runGame(driver, saveFile, loadFailed);
            if (driver.state.restartRequested == 0) break;
            // A restart begins a new game: the saved game's path is gone by now.
            driver.state.restartRequested = 0;
            driver.state.quitRequested = 0;
        }
    }
    saveFile.clear();
    driver.steps.releaseGraphics();
    driver.steps.closeWindow();
    if (loadFailed) {
        driver.boxes.show({u"Game file does not exsist or couldn't be read properly."});
    }
    return end;
}

}  // namespace yeb
