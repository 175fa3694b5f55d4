#pragma once
// Stand-ins for every service a map load calls, for tests that load maps without watching those calls: no
// loading pictures or screens, tiles left as read, no view, notices dropped. A test binds these first and then
// replaces the ones it watches.
#include "support/loading_screen_stand_ins.h"
#include "world/map_loader.h"

namespace yeb::test {

inline void bindQuietLoadServices(MapLoader& loader) {
    loader.services.randomDraw = [] { return 0.0f; };
    static QuietLoadingScreen quiet;
    loader.services.loadingScreen = &quiet;
    loader.services.postMessage = [](std::u16string_view) {};
    loader.services.prepareTiles = [](Maps&, std::int32_t) {};
    loader.services.recalcView = [](bool, bool) {};
}

}  // namespace yeb::test
