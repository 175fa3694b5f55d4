#pragma once
// Resource initialisation: the device's vertex format and render states, and, for a game start, a texture
// from every picture the game's tables hold, the walls, the weapon holds, the large item pictures, the sounds,
// the system pictures and the icons, each step named on the loading screen.
#include <cstdint>

#include "app/shell/loading_screen.h"
#include "base/message_box.h"
#include "render/device/standing_states.h"

namespace yeb {

// How the sound step makes the game's sounds playable. The program implements it once
// (app/root/program_sound_loading.h); tests keep the calls.
class SoundLoading {
  public:
    // Makes the audio handle of sound index of the game's sounds.
    virtual void loadSound(std::int32_t index) = 0;

  protected:
    ~SoundLoading() = default;
};

struct ResourceInit {
    Graphics& graphics;
    const DetailSettings& detail;
    GameData& data;
    const Resources& resources;
    const View& view;
    MessageBoxes& boxes;
    LoadingScreen& screen;
    RandomSource& random;
    SoundLoading& sounds;
};

// 0, or the number of the error that stopped it after the "InitResources Error" box naming the step.
std::int32_t initResources(const ResourceInit& init, bool reloadOnly);
// The icon textures of the statistics and equipment areas, made again from their pictures, which stay in
// memory: after a saved game replaced both tables.
void makeIconTextures(GraphicsDevice& device, GameData& data);

// Item pictures four to a 256-pixel texture, 2 x 2 cells of 128 on magenta, each picture at its own size from
// its cell's corner; a picture that cannot be read leaves its cell empty.
Image composeLargeItemPicture(const std::vector<const ImageBytes*>& pictures);

}  // namespace yeb
