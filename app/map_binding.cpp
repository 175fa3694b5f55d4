/*
 * Builds a map loader whose callbacks reach back into the running program. The lambdas hold
 * references to the random source, the view and the shell services, so those must outlive the
 * returned loader.
 */
#include "app/map_binding.h"

#include "app/view_camera.h"
#include "render/map/tile_masks.h"
#include "render/objects/weather.h"

namespace yeb {

MapLoader bindMapLoader(const MapBinding& binding, std::int32_t waitScreenCount) {
    MapLoader loader{binding.resources, binding.world, binding.readers, {}, waitScreenCount};
    // The weather is spread once the tiles are ready, drawing from the shared sequence as every load does.
    loader.services.prepareTiles = [tiles = tilePreparation(binding.world.data.tilesets[0]),
                                    &types = binding.world.data.dynamicObjectTypes,
                                    &random = binding.random](Maps& maps, std::int32_t map) {
        tiles(maps, map);
        placeWeather(maps[map], types, [&random] { return random.draw(); });
    };
    // Shares one generator with the weather lambda above, so a draw added or dropped in either
    // shifts the numbers the other gets afterwards.
    loader.services.randomDraw = [&random = binding.random] { return random.draw(); };
    loader.services.loadingScreen = &binding.loadingScreen;
    loader.services.postMessage = binding.postMessage;
    loader.services.recalcView = [&state = binding.world.state, &view = binding.view, &services = binding.services](
                                     bool fill, bool music) { recalcView(state, view, services, fill, music); };
    // Must stay last, once the callbacks above are set.
    checkBound(loader.services);
    return loader;
}

}  // namespace yeb
