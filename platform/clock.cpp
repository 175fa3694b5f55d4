#include "platform/clock.h"

#include <SDL2/SDL.h>

namespace yeb {

std::uint32_t SdlClock::tickCount() {
    return SDL_GetTicks();
}

void SdlClock::sleep(std::uint32_t ms) {
    SDL_Delay(ms);
}

void SdlClock::yield() {
    SDL_Delay(0);
}

}  // namespace yeb
