/*
 * Serves a running script's requests through the random source, the game's sound, the input
 * devices and SDL. Ending play goes through quitRequested in the shared state: requestQuit sets it
 * outright, endRequested only after it has found a termination signal or a queued close.
 */
#include "app/root/program_script_services.h"

#include <SDL2/SDL.h>

#include "base/text.h"
#include "platform/termination.h"

namespace yeb {

float ProgramScriptServices::randomDraw() {
    return parts_.random.draw();
}

void ProgramScriptServices::requestQuit() {
    parts_.state.quitRequested = -1;
}

bool ProgramScriptServices::soundEnabled() {
    return gameSoundOn(parts_.sound);
}

void ProgramScriptServices::playMusic(std::int32_t sound) {
    playGameMusic(parts_.sound, sound);
}

void ProgramScriptServices::playSample(std::int32_t sound) {
    playGameSample(parts_.sound, sound);
}

std::u16string ProgramScriptServices::controlNamesFor(ActionNumber action) {
    return fromUtf8(yeb::controlNamesFor(parts_.devices, action));
}

void ProgramScriptServices::setClipboardText(std::u16string_view text) {
    // The UTF-8 temporary lives until the call returns, which is long enough because SDL takes its
    // own copy.
    SDL_SetClipboardText(toUtf8(text).c_str());
}

namespace {

// Whether the queue holds a quit or a window's close, taken in from the window system; nothing is removed.
bool closeQueued() {
    // Neither check below gathers system events itself, so without this pump a fresh click on the
    // close box would go unseen while a script runs.
    SDL_PumpEvents();
    if (SDL_HasEvent(SDL_QUIT) == SDL_TRUE) return true;
    SDL_Event events[64];
    // The type range admits window events only, which makes reading the window member below valid.
    // On an error the count is negative and the loop does not run.
    const int count = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < count; ++i) {
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
    }
    return false;
}

}  // namespace

bool ProgramScriptServices::endRequested() {
    // The signal is tested first, so the event queue is not touched once one has come.
    if (terminationSignal() == 0 && !closeQueued()) return false;
    parts_.state.quitRequested = -1;
    return true;
}

}  // namespace yeb
