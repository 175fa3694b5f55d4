// Music switching and channel starts, heard through the mixer.
#include <gtest/gtest.h>

#include "app/audio/audio_release.h"
#include "app/audio/music.h"
#include "app/audio/sound_loading.h"
#include "audio_testing.h"
#include "base/error.h"

namespace yeb::test {
namespace {

using namespace audio;

// Sounds 0 and 1 are looping streams of distinct tones, 2 a sample named "Bang".
class Music : public testing::Test {
  protected:
    // Sound 2 keeps the default kind and does not loop. loadSound stores each handle in its table
    // entry, where playMusic and the tests find it.
    void SetUp() override {
        openOffline(audio);
        sounds.resize(3);
        sounds[0].kind = sounds[1].kind = SoundStream;
        sounds[0].loop = sounds[1].loop = 1;
        sounds[0].data = writeWav(44100, 1, 16, sineFrames(44100, 1, 441.0, 0.5, 44100));
        sounds[1].data = writeWav(44100, 1, 16, sineFrames(44100, 1, 882.0, 0.5, 44100));
        sounds[2].data = writeWav(44100, 1, 16, sineFrames(44100, 1, 882.0, 0.5, 4410));
        sounds[2].name = u"Bang";
        for (std::int32_t i = 0; i < 3; ++i) loadSound(sounds, i, audio);
    }
    void play(std::int32_t n, std::int32_t volume = 100) { playMusic(n, state, sounds, audio, volume); }
    // Rendering moves the music on by a quarter of a second with each call. Over 11,025 frames one
    // crossing counts for 4 Hz, so a tolerance of 5 allows for about one.
    double frequency() { return toneFrequency(renderFrames(audio, 44100 / 4), 0, OutputRate); }

    AudioSystem audio;
    std::vector<SoundResource> sounds;
    GameState state;
};

TEST_F(Music, SwitchesFromOneMusicToTheNext) {
    play(0);
    EXPECT_EQ(state.currentMusic, 0);
    EXPECT_NEAR(frequency(), 441.0, 5.0);
    play(1);
    EXPECT_EQ(state.currentMusic, 1);
    EXPECT_NEAR(frequency(), 882.0, 5.0) << "only the new music is heard";
}

TEST_F(Music, AskingForThePlayingMusicDoesNotRestartIt) {
    play(0);
    const auto first = renderFrames(audio, 1000);
    play(0);
    const auto second = renderFrames(audio, 1000);
    const auto tone = sineFrames(44100, 1, 441.0, 0.5, 2000);
    EXPECT_EQ(second[0], tone[1000]) << "the signal runs on";
    EXPECT_EQ(first[0], tone[0]);
}

TEST_F(Music, MinusOneStopsTheMusic) {
    play(0);
    play(-1);
    EXPECT_EQ(state.currentMusic, -1);
    EXPECT_TRUE(silent(renderFrames(audio, 1000)));
    // Stopping when nothing plays is allowed and changes nothing.
    play(-1);
    EXPECT_EQ(state.currentMusic, -1);
}

TEST_F(Music, ASampleAsMusicStopsTheMusicRaisesItsErrorAndForgetsTheOldMusic) {
    play(0);
    try {
        play(2);
        // Reached only if play returns normally, so a missing error fails the test instead of
        // slipping past the catch.
        FAIL() << "no error raised";
    } catch (const Error& error) {
        EXPECT_EQ(error.number(), -1);
        EXPECT_EQ(error.description(), u"Cannot play sound \"Bang\" as it is set to be played as a sound.");
    }
    // The old music is stopped and forgotten before the error reaches the caller, so the state
    // agrees with the silence heard next.
    EXPECT_EQ(state.currentMusic, -1);
    EXPECT_TRUE(silent(renderFrames(audio, 1000)));
    // This works only because the index went back to -1: a request for the music still marked as
    // current would not start it again.
    play(0);
    EXPECT_EQ(state.currentMusic, 0);
    EXPECT_FALSE(silent(renderFrames(audio, 1000))) << "the old music can be asked for again";
}

TEST_F(Music, AnIndexOutsideTheSoundsIsASubscriptError) {
    play(0);
    try {
        // The table holds sounds 0 to 2, so 3 is the first index outside it.
        play(3);
        FAIL() << "no error raised";
    } catch (const Error& error) {
        EXPECT_EQ(error.number(), err::Subscript);
    }
    EXPECT_EQ(state.currentMusic, -1);
}

TEST_F(Music, VolumeIsSetAnewAtEachStartAndZeroIsSilent) {
    play(0, 0);
    EXPECT_TRUE(silent(renderFrames(audio, 2000)));
    // Music 0 counts as current even at volume 0, so it is stopped first to make the next call a
    // real start.
    play(-1);
    play(0, 50);
    // The tone's amplitude of 0.5 at volume 50 gives 0.25 of full scale, about 8,192.
    EXPECT_NEAR(peak(renderFrames(audio, 2000), 0), 0.25 * 32767, 0.01 * 32767);
    const std::int32_t bang = audio.sampleGetChannel(sounds[2].handle, false);
    playChannel(audio, bang, 100);
    // Started directly and not through playMusic, so stopping the music does not touch it; at
    // volume 0 it must add nothing to the sample's peak. The 2,000 frames rendered lie within the
    // sample's 4,410.
    playChannel(audio, sounds[1].handle, 0);
    play(-1);
    EXPECT_NEAR(peak(renderFrames(audio, 2000), 0), 0.5 * 32767, 0.01 * 32767) << "only the sample at full volume";
}

TEST_F(Music, ReleasingTheGameDataFreesEveryHandle) {
    play(0);
    // Copied beforehand, so the old numbers can still be tried after the release.
    const std::vector<std::int32_t> handles = {sounds[0].handle, sounds[1].handle, sounds[2].handle};
    AudioRelease release(audio);
    GameData data;
    data.soundResources = sounds;
    releaseGameData(data, release);
    // Streams answer to channelStop and the sample to sampleFree; both are tried on each handle,
    // and a single success would mean it still names something.
    for (std::int32_t handle : handles) EXPECT_FALSE(audio.channelStop(handle) || audio.sampleFree(handle));
    EXPECT_TRUE(silent(renderFrames(audio, 1000)));
}

}  // namespace
}  // namespace yeb::test
