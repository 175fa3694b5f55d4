#include "app/root/program_map_load_services.h"

#include "render/map/tile_masks.h"
#include "render/objects/weather.h"

namespace yeb {

float ProgramMapLoadServices::randomDraw() {
    return parts_.random.draw();
}

LoadingScreenCalls& ProgramMapLoadServices::loadingScreen() {
    return parts_.loadingScreen;
}

void ProgramMapLoadServices::postMessage(std::u16string_view text) {
    parts_.world.postMessage(text);
}

void ProgramMapLoadServices::prepareTiles(Maps& maps, std::int32_t map) {
    buildTileMasks(maps, map, parts_.data.tilesets[0]);
    // The weather is spread once the tiles are ready, drawing from the shared sequence as every load does.
    placeWeather(maps[map], parts_.data.dynamicObjectTypes, [this] { return parts_.random.draw(); });
}

void ProgramMapLoadServices::recalcView(bool fillWindowContents, bool playMapMusic) {
    parts_.world.recalcView(fillWindowContents, playMapMusic);
}

}  // namespace yeb
