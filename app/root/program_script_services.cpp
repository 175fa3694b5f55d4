#include "app/root/program_script_services.h"

#include <SDL2/SDL.h>

#include "base/text.h"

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

std::u16string ProgramScriptServices::controlNamesFor(std::int32_t action) {
    return fromUtf8(yeb::controlNamesFor(parts_.devices, action));
}

void ProgramScriptServices::setClipboardText(std::u16string_view text) {
    SDL_SetClipboardText(toUtf8(text).c_str());
}

}  // namespace yeb
