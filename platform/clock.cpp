/*
 * Binds SdlClock to SDL's millisecond counter and delay, and takes wallClockSeed from the system
 * clock, whose milliseconds keep only their low 32 bits.
 */
#include "platform/clock.h"

#include <SDL2/SDL.h>

#include <chrono>

namespace yeb {

std::uint32_t wallClockSeed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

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
