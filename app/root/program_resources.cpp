/*
 * Runs the shared resource initialisation and, on a full one, counts the loading pictures for the
 * map loader.
 */
#include "app/root/program_resources.h"

namespace yeb {

std::int32_t ProgramResources::init(bool reloadOnly) {
    const std::int32_t result = initResources(parts_.init, reloadOnly);
    // Runs even when result holds an error; a reload leaves the earlier count standing.
    if (!reloadOnly) parts_.mapLoader.waitScreenCount = waitScreenCount(parts_.init.data);
    return result;
}

}  // namespace yeb
