/*
 * Passes each request of the saved-game code straight to the random source, the map-load services,
 * the sound or the device, and keeps no state beyond its references to them.
 */
#include "app/root/program_saved_game_services.h"

#include "app/shell/resource_init.h"

namespace yeb {

float ProgramSavedGameServices::randomDraw() {
    return parts_.random.draw();
}

LoadingScreenCalls& ProgramSavedGameServices::loadingScreen() {
    return parts_.mapLoad.loadingScreen();
}

void ProgramSavedGameServices::playMusic(std::int32_t soundIndex) {
    playGameMusic(parts_.sound, soundIndex);
}

void ProgramSavedGameServices::prepareTiles(Maps& maps, std::int32_t map) {
    parts_.mapLoad.prepareTiles(maps, map);
}

// The yeb:: in the call is needed: inside the class the bare name would find this method and not
// the free function.
void ProgramSavedGameServices::makeIconTextures(GameData& data) {
    // Without a device there are no textures to make again.
    if (parts_.graphics.device) yeb::makeIconTextures(*parts_.graphics.device, data);
}

}  // namespace yeb
