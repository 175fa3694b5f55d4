/*
 * Hands out one shared InterfaceWindows, built on the first call.
 */
#include "world/world_context.h"

namespace yeb {

InterfaceWindows& noWindows() {
    static InterfaceWindows windows;
    return windows;
}

}  // namespace yeb
