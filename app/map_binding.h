#pragma once
// The one place where the map loader and the map readers get the services of the running program: the random
// source, the loading screen, the message log, the view. Whoever loads a map (the script
// engine, the saved games) takes the loader made here.
#include <functional>

#include "app/shell_services.h"
#include "base/random_source.h"
#include "data/game/view.h"
#include "world/map_loader.h"

namespace yeb {

struct MapBinding {
    const Resources& resources;
    WorldContext world;
    const MapServices& readers;
    View& view;
    RandomSource& random;
    ShellServices& services;
    LoadingScreenCalls& loadingScreen;
    std::function<void(std::u16string_view text)> postMessage;
};

MapLoader bindMapLoader(const MapBinding& binding, std::int32_t waitScreenCount);

}  // namespace yeb
