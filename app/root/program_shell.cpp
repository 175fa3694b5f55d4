/*
 * Answers the shell's calls by handing each to the script engine, the math library, the interface,
 * the saved games, the sound or the renderer. Nearly every method is a single forward; the class
 * owns none of these parts and reaches them by reference, so each call works on their current
 * state.
 */
#include "app/root/program_shell.h"

#include "interface/builtin_windows.h"
#include "interface/screens.h"
#include "interface/typed_text.h"
#include "render/frame/render_frame.h"
#include "world/tile_grid.h"

namespace yeb {

void ProgramShell::runScript(const ScriptRun& run) {
    parts_.scripts.runScript(run);
}

// The engine logs a failed step and drops its record itself.
bool ProgramShell::applyInterpolation(const LerpRecord& record, const Variant& value) {
    parts_.scripts.applyInterpolation(record, value);
    // True whatever the outcome, so a caller cannot learn of a failed step from this result.
    return true;
}

std::int32_t ProgramShell::colorLerp(std::int32_t from, std::int32_t to, float t) {
    return parts_.math.colorLerp(from, to, t);
}

bool ProgramShell::collisionHits(std::int32_t map, const Rect& rect, std::int32_t level) {
    // The map number indexes the maps directly, so the caller must pass a valid one. Grid and
    // rectangle are first put into the math library's own forms.
    return parts_.math.intersectArrayRect(mathGrid(parts_.state.maps[map].collisionGrid), mathRect(rect), 0.0f, level);
}

void ProgramShell::updateInterfaceScreens() {
    // Without yeb:: this would call the method itself again, without end.
    yeb::updateInterfaceScreens(parts_.interface);
}

void ProgramShell::keyPress(std::int32_t keyAscii) {
    typeIntoWindow(parts_.interface, keyAscii);
}

void ProgramShell::initBuiltinWindows(bool fillContents) {
    yeb::initBuiltinWindows(parts_.interface, fillContents);
}

std::int32_t ProgramShell::loadGame(const std::filesystem::path& path) {
    // Takes loadAtStart and not load, so that a failure's reason is logged and kept for
    // startFailure, while the shell gets just the number.
    return parts_.savedGames.loadAtStart(path);
}

void ProgramShell::playMusic(std::int32_t sound) {
    playGameMusic(parts_.sound, sound);
}

void ProgramShell::renderFrame() {
    // Built anew for each frame from references held in the parts, so nothing has to be refreshed
    // between frames.
    FrameContext frame{parts_.graphics, parts_.data, parts_.state, parts_.view, parts_.math, parts_.frame};
    yeb::renderFrame(frame);
}

// The shell's faults (a failed interpolation, a saved game that would not load) are kept in the log only.
void ProgramShell::logError(std::u16string_view text) {
    parts_.errorLog.write(text, ErrorShown::InFileOnly);
}

}  // namespace yeb
