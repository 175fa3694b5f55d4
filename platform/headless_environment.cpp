/*
 * Sets four process environment variables, overwriting any values already there, so settings made
 * outside the program do not survive.
 */
#include "platform/headless_environment.h"

#include <cstdlib>

namespace yeb {

void useHeadlessEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    setenv("LP_NUM_THREADS", "0", 1);
}

}  // namespace yeb
