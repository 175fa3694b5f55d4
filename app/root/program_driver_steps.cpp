/*
 * Connects the driver's steps to the devices, data, windows and frame loop of one game. Most steps
 * forward to free functions, while reading the game information also sorts its notices between the
 * error log and the message log. The window and its host are held by reference to their owners, so
 * closing them here empties the owners' pointers too.
 */
#include "app/root/program_driver_steps.h"

#include "base/error.h"
#include "data/byte_buffer.h"
#include "game/game_information.h"
#include "game/release.h"
#include "interface/screens.h"

namespace yeb {

bool ProgramDriverSteps::initDevices() {
    return yeb::initDevices(parts_.devices, parts_.boxes, parts_.display.windowed != 0);
}

void ProgramDriverSteps::readGameInformation(bool keepLoadedData) {
    // A damaged container leaves the table empty; the player is told what the file lacks in words of the game.
    if (parts_.files.resources.findResource(u"INTRO.yst") < 0) {
        raise(err::FileNotFound, u"The file holds no game information.");
    }
    const DataFileLoading files = parts_.files.loading();
    ByteBuffer buffer = copyEntry(files.readEntry, u"INTRO.yst");
    // The entry is parsed from a copy of its bytes, and the numbers held back in parsing are
    // counted, so that one log entry covers them all.
    const HeldNumbers held = loadGameInformation(buffer, false, keepLoadedData, parts_.data, parts_.state, files);
    if (held.count > 0) parts_.notices.logError(heldNumbersNotice(held));
    // The data files' notices wait for the fonts they are laid out in.
    for (const std::u16string& notice : parts_.files.notices) parts_.notices.postMessage(notice);
    // Emptied once posted, so that a second reading does not post the same notices again.
    parts_.files.notices.clear();
}

bool ProgramDriverSteps::mainLoop() {
    const bool ended = yeb::mainLoop({parts_.state, parts_.view, parts_.display, parts_.platform.clock(), *parts_.host,
                                      parts_.boxes, parts_.frameSteps});
    // The platform is told after the loop returns, whichever result it gave, and before that
    // result reaches the driver.
    parts_.platform.framesEnded(parts_.game);
    return ended;
}

void ProgramDriverSteps::releaseGameData() {
    yeb::releaseGameData(parts_.data, parts_.sounds);
}

void ProgramDriverSteps::releaseGraphics() {
    // The vertices go first, while the graphics device still exists; input is given up last.
    releaseScreenVertices(parts_.graphics);
    releaseDevice(parts_.graphics);
    unacquireInputDevices(parts_.inputDevices);
}

void ProgramDriverSteps::showCursor(bool visible) {
    yeb::showCursor(parts_.cursor, visible);
}

void ProgramDriverSteps::showLoadedPopup() {
    showWindow(parts_.windows[InterfaceWindowId::loaded]);
}

void ProgramDriverSteps::resetInterfaceWindows() {
    // Assigned in place, so references to the windows stay valid and see the fresh defaults.
    parts_.windows = InterfaceWindows{};
}

void ProgramDriverSteps::closeWindow() {
    // The host goes before the window. Both pointers are null afterwards and must be filled again
    // before any step that uses them.
    parts_.host.reset();
    parts_.window.reset();
}

}  // namespace yeb
