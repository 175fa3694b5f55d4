#include "app/map_binding.h"

#include "app/view_camera.h"

namespace yeb {

MapLoader bindMapLoader(const MapBinding& binding, std::int32_t waitScreenCount) {
    MapLoader loader{binding.resources, binding.programFolder, binding.world, {}, {}, waitScreenCount};
    loader.services.randomDraw = [&random = binding.random] { return random.draw(); };
    loader.services.setWaitScreen = binding.setWaitScreen;
    loader.services.drawLoadingScreen = binding.drawLoadingScreen;
    loader.services.postMessage = binding.postMessage;
    loader.services.recalcView = [&state = binding.world.state, &view = binding.view, &services = binding.services](
                                     bool fill, bool music) { recalcView(state, view, services, fill, music); };
    return loader;
}

}  // namespace yeb
