/*
 * Runs resource initialisation and hands the map loader its wait screen count.
 */
#include "app/program_resources.h"

namespace yeb {

ProgramResources::ProgramResources(ProgramResourceParts parts) : parts_(std::move(parts)) {
    // Holds this, so the object must stay where it was built.
    parts_.init.loadSound = [this](std::int32_t index) { loadGameSound(parts_.sound, index); };
}

std::int32_t ProgramResources::init(bool reloadOnly) {
    const std::int32_t result = initResources(parts_.init, reloadOnly);
    // A reload leaves the earlier count standing.
    if (!reloadOnly) parts_.mapLoader.waitScreenCount = waitScreenCount(parts_.init.data);
    return result;
}

}  // namespace yeb
