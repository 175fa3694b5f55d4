/*
 * Checks that releasing the game data frees each sound through the call for its kind, empties the
 * tables that the next game refills, and lets go of shared textures. RecordingRelease takes the
 * place of the audio side and logs the calls. The test then compares that log, the table sizes and
 * the texture's owner count with what it put in. Statistics, equipment areas and item types keep
 * their records.
 */
#include "game/release.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace yeb {
namespace {

// Logs a letter for the call chosen and the handle passed, in order of arrival, so one comparison
// covers choice, order and number of calls.
struct RecordingRelease : SoundRelease {
    void freeSample(std::int32_t handle) override { freed.emplace_back('s', handle); }
    void freeMusic(std::int32_t handle) override { freed.emplace_back('m', handle); }
    void freeStream(std::int32_t handle) override { freed.emplace_back('t', handle); }
    std::vector<std::pair<char, std::int32_t>> freed;
};

SoundResource sound(std::uint8_t kind, std::int32_t handle) {
    SoundResource resource;
    resource.kind = kind;
    resource.handle = handle;
    return resource;
}

TEST(ReleaseGameData, FreesEachSoundByItsKindAndErasesTheTables) {
    GameData data;
    // MIDI and WMA sounds are freed as streams, modules as music. The last two rows must free
    // nothing: one has handle 0, the other a kind that is none of the five above. Seven sounds
    // therefore give five calls.
    for (auto [kind, handle] : std::vector<std::pair<std::uint8_t, std::int32_t>>{{SoundSample, 10},
                                                                                  {SoundStream, 11},
                                                                                  {SoundModule, 12},
                                                                                  {SoundMidi, 13},
                                                                                  {SoundWma, 14},
                                                                                  {SoundMidi, 0},
                                                                                  {7, 15}}) {
        data.soundResources.push_back(sound(kind, handle));
    }
    auto texture = std::make_shared<int>();  // stands for a texture the tables share
    // Shares the int's owner count while having a texture's type, so owners can be counted without
    // making a texture. It must not be dereferenced, as no Texture lives at that address.
    const TextureRef shared(texture, reinterpret_cast<Texture*>(texture.get()));
    data.fonts.resize(2);
    data.glyphTables.resize(2);
    data.glyphTables[0].texture = shared;
    for (auto& kind : data.tilesets) kind.resize(1);
    for (auto& kind : data.characterPieces) kind.resize(1);
    data.dynamicObjectTypes.resize(1);
    data.doorTypes.resize(1);
    data.vehicleTypes.resize(1);
    data.sceneryTypes.resize(1);
    data.turretTypes.resize(1);
    data.itemTypes.resize(2);
    data.textures.wallTextures = {shared};
    data.textures.weaponHoldTextures = {shared};
    data.textures.largeItemTextures = {shared};
    data.textures.waitScreenTextures.resize(2);
    data.statDefinitions.resize(3);
    data.statDefinitions[1].iconTexture = shared;
    data.equipmentAreas.resize(2);
    data.equipmentAreas[0].iconTexture = shared;

    RecordingRelease audio;
    // Six copies in the tables, together with texture and shared, make eight owners before this
    // call; two must remain.
    releaseGameData(data, audio);

    EXPECT_EQ(audio.freed,
              (std::vector<std::pair<char, std::int32_t>>{{'s', 10}, {'t', 11}, {'m', 12}, {'t', 13}, {'t', 14}}));
    EXPECT_TRUE(data.soundResources.empty());
    EXPECT_TRUE(data.fonts.empty() && data.glyphTables.empty());
    for (const auto& kind : data.tilesets) EXPECT_TRUE(kind.empty());
    for (const auto& kind : data.characterPieces) EXPECT_TRUE(kind.empty());
    EXPECT_TRUE(data.dynamicObjectTypes.empty() && data.doorTypes.empty() && data.vehicleTypes.empty());
    EXPECT_TRUE(data.sceneryTypes.empty() && data.turretTypes.empty());
    EXPECT_TRUE(data.textures.wallTextures.empty() && data.textures.weaponHoldTextures.empty());
    EXPECT_TRUE(data.textures.largeItemTextures.empty() && data.textures.waitScreenTextures.empty());
    // Kept for the next game, without their textures.
    EXPECT_EQ(data.statDefinitions.size(), 3u);
    EXPECT_EQ(data.equipmentAreas.size(), 2u);
    EXPECT_EQ(texture.use_count(), 2);     // only the test holds it: every table gave it back
    EXPECT_EQ(data.itemTypes.size(), 2u);  // reloaded by the next game's data files
}

TEST(ReleaseGameData, AnEmptyDatabaseFreesNothing) {
    GameData data;
    RecordingRelease audio;
    releaseGameData(data, audio);
    EXPECT_TRUE(audio.freed.empty());
}

}  // namespace
}  // namespace yeb
