#pragma once
// The game's resources on the program's device: made for a game start, made again after a reset of the
// device, and the number of loading pictures handed to the map loader once they are known.
#include <cstdint>

#include "app/shell/resource_init.h"
#include "world/map_loader.h"

namespace yeb {

struct ProgramResourceParts {
    ResourceInit init;
    MapLoader& mapLoader;
};

class ProgramResources {
  public:
    explicit ProgramResources(ProgramResourceParts parts) : parts_(parts) {}

    // 0, or the number of the error that stopped it after its box.
    std::int32_t init(bool reloadOnly);

  private:
    ProgramResourceParts parts_;
};

}  // namespace yeb
