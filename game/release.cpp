/*
 * Empties a game's database, handing each loaded sound back to the audio library on the way.
 * Sounds are held by plain handle numbers and need an explicit call, while textures go with their
 * records or are reset one by one where the record stays.
 */
#include "game/release.h"

namespace yeb {

namespace {

void freeSound(SoundResource& sound, SoundRelease& audio) {
    if (sound.handle == 0) return;
    switch (sound.kind) {
        case SoundSample:
            audio.freeSample(sound.handle);
            break;
        case SoundModule:
            audio.freeMusic(sound.handle);
            break;
        case SoundStream:
        case SoundMidi:
        case SoundWma:
            audio.freeStream(sound.handle);
            break;
        default:
            return;  // never loaded by the audio library
    }
    // Zeroed so that a second call passes this sound over; a sound of unknown kind has returned
    // above and keeps its handle.
    sound.handle = 0;
}

}  // namespace

void releaseGameData(GameData& data, SoundRelease& audio) {
    // Textures are released with the records that hold them.
    data.fonts.clear();
    data.glyphTables.clear();
    // Only the list of each kind is emptied; the outer container keeps its entries.
    for (auto& kind : data.tilesets) kind.clear();
    for (auto& kind : data.characterPieces) kind.clear();
    data.dynamicObjectTypes.clear();
    data.doorTypes.clear();
    data.vehicleTypes.clear();
    data.sceneryTypes.clear();
    data.textures.wallTextures.clear();
    data.turretTypes.clear();
    data.textures.weaponHoldTextures.clear();
    // Must come before the clear below, which would drop the handles still to be freed.
    for (SoundResource& sound : data.soundResources) freeSound(sound, audio);
    data.soundResources.clear();
    data.textures.largeItemTextures.clear();
    for (StatDefinition& statistic : data.statDefinitions) statistic.iconTexture.reset();
    for (EquipmentArea& area : data.equipmentAreas) area.iconTexture.reset();
    data.textures.waitScreenTextures.clear();
    for (TextureRef& texture : data.textures.systemTextures) texture.reset();
}

}  // namespace yeb
