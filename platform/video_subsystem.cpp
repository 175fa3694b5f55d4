/*
 * Starts and stops SDL's video subsystem, turning SDL's zero for success into true.
 */
#include "platform/video_subsystem.h"

#include <SDL2/SDL.h>

namespace yeb {

bool startVideoSubsystem() {
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void stopVideoSubsystem() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace yeb
