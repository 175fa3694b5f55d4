// The mixer through render: levels, pitch, clipping, playback limits and the lifetime of handles.
#include <gtest/gtest.h>

#include "audio_testing.h"

namespace yeb::test {
namespace {

using namespace audio;

// Takes a playback of the sample, sets its volume before it is first heard and starts it. The 0
// given as rate keeps the sample's own. With no playback free the handle is 0, which is passed on
// to the caller.
std::int32_t startSample(AudioSystem& audio, std::int32_t sample, int volume) {
    const std::int32_t channel = audio.sampleGetChannel(sample, false);
    audio.channelSetAttributes(channel, 0, volume, 0);
    audio.channelPlay(channel, false);
    return channel;
}

TEST(Mixer, MonoSampleAtHalfVolumeIsCentredAtHalfAmplitudeAndKeepsItsPitch) {
    AudioSystem audio;
    openOffline(audio);
    const SoundBytes wav = writeWav(22050, 1, 16, sineFrames(22050, 1, 441.0, 0.8, 22050));
    const std::int32_t sample = audio.sampleLoad(wav, 1, 0);
    ASSERT_NE(sample, 0);
    startSample(audio, sample, 50);
    const auto out = renderFrames(audio, 22050);
    // 0.8 of full scale at volume 50 leaves 0.4, about 13,107.
    EXPECT_NEAR(peak(out, 0), 0.4 * 32767, 0.01 * 32767);
    // Compared exactly, not within a tolerance: a centred mono sound must give the very same value
    // on both sides.
    for (std::size_t i = 0; i < out.size(); i += 2) ASSERT_EQ(out[i], out[i + 1]) << "frame " << i / 2;
    EXPECT_NEAR(toneFrequency(out, 0, OutputRate), 441.0, 3.0);
}

TEST(Mixer, LoudChannelsClipInsteadOfWrapping) {
    AudioSystem audio;
    openOffline(audio);
    const SoundBytes wav = writeWav(44100, 1, 16, sineFrames(44100, 1, 100.0, 1.0, 4410));
    const std::int32_t sample = audio.sampleLoad(wav, 8, 0);
    // Eight copies start at the same frame, so each output frame is eight times one sample before
    // clipping. The load above allows just these eight playbacks.
    for (int i = 0; i < 8; ++i) ASSERT_NE(startSample(audio, sample, 100), 0);
    const auto out = renderFrames(audio, 4410);
    // The sum's sign follows the sine: a wrapped sum would flip sign at the crests.
    const auto single = sineFrames(44100, 1, 100.0, 1.0, 4410);
    for (std::size_t f = 0; f < single.size(); ++f) {
        // Above 8000 the sum is at least 8 * 8001 = 64,008, well past 32,767; wrapped to 16 bits
        // it would read -1528. The quieter samples near the zero crossings are left out.
        if (single[f] > 8000) {
            ASSERT_EQ(out[2 * f], 32767) << f;
        }
        // The negative side has one step more, so it clips at -32,768.
        if (single[f] < -8000) {
            ASSERT_EQ(out[2 * f], -32768) << f;
        }
    }
}

TEST(Mixer, SampleChannelsAreLimitedAndFreeThemselvesAtTheirEnd) {
    AudioSystem audio;
    openOffline(audio);
    const SoundBytes wav = writeWav(44100, 1, 16, sineFrames(44100, 1, 1000.0, 0.5, 1000));
    const std::int32_t two = audio.sampleLoad(wav, 2, 0);
    const std::int32_t first = startSample(audio, two, 100);
    const std::int32_t second = startSample(audio, two, 100);
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_EQ(audio.sampleGetChannel(two, false), 0) << "both playbacks busy";

    const std::int32_t zeroMeansOne = audio.sampleLoad(wav, 0, 0);
    EXPECT_NE(audio.sampleGetChannel(zeroMeansOne, false), 0);
    // The first channel was never played, yet it takes the only playback: a slot is used from the
    // moment the channel is handed out.
    EXPECT_EQ(audio.sampleGetChannel(zeroMeansOne, false), 0);

    // Twice the 1,000 frames of the sample, so both playbacks reach their end within this render.
    renderFrames(audio, 2000);  // past the sample's end
    EXPECT_FALSE(audio.channelIsActive(first));
    EXPECT_FALSE(audio.channelPlay(first, false)) << "a finished sample channel is freed";
    EXPECT_NE(audio.sampleGetChannel(two, false), 0) << "its playback slot is free again";
}

TEST(Mixer, StaleHandlesNameNothingEvenWhenTheirSlotIsReused) {
    AudioSystem audio;
    openOffline(audio);
    const SoundBytes wav = writeWav(44100, 1, 16, sineFrames(44100, 1, 1000.0, 0.5, 1000));
    const std::int32_t old = audio.streamCreateFile(wav, 0);
    ASSERT_TRUE(audio.streamFree(old));
    // The freed stream may leave its slot to this one, but the handle must still differ, or an old
    // handle would act on the new stream.
    const std::int32_t reused = audio.streamCreateFile(wav, 0);
    EXPECT_NE(reused, old);
    EXPECT_FALSE(audio.channelPlay(old, false));
    EXPECT_FALSE(audio.streamFree(old));
    EXPECT_TRUE(audio.channelPlay(reused, false));
    // The handle is live, but each free call accepts its own kind only.
    EXPECT_FALSE(audio.musicFree(reused)) << "a stream is not a module";
}

TEST(Mixer, TheSameCommandsGiveTheSameOutput) {
    const auto run = [] {
        AudioSystem audio;
        openOffline(audio);
        const SoundBytes mono = writeWav(22050, 1, 8, sineFrames(22050, 1, 300.0, 0.5, 5000));
        const SoundBytes stereo = writeWav(44100, 2, 16, sineFrames(44100, 2, 500.0, 0.5, 5000, true));
        const std::int32_t sample = audio.sampleLoad(mono, 3, 0);
        const std::int32_t stream = audio.streamCreateFile(stereo, Loop);
        // Playing at 30,000 Hz, the 5,000 frames last 7,350 output frames, so the loop wraps
        // inside the 12,000 rendered. The run thus covers resampling, panning and looping
        // together.
        audio.channelSetAttributes(stream, 30000, 70, -40);
        audio.channelPlay(stream, false);
        startSample(audio, sample, 80);
        auto out = renderFrames(audio, 3000);
        // The first playback lasts 10,000 output frames, so this one overlaps it from frame 3,000
        // on.
        startSample(audio, sample, 20);
        const auto more = renderFrames(audio, 9000);
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST(Mixer, WithoutADeviceEveryHandleIsZeroAndEveryCallFails) {
    // SDL knows no driver of this name, so opening the audio fails. The variable is put back right
    // after init, as later tests need it.
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioSystem audio;
    EXPECT_FALSE(audio.init(-1, OutputRate, DeviceThreeD));
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(audio.currentDevice(), -1);
    const SoundBytes wav = writeWav(44100, 1, 16, sineFrames(44100, 1, 1000.0, 0.5, 1000));
    EXPECT_EQ(audio.sampleLoad(wav, 1, 0), 0);
    EXPECT_EQ(audio.streamCreateFile(wav, 0), 0);
    EXPECT_EQ(audio.musicLoad(writeMod(), 0, OutputRate), 0);
    EXPECT_EQ(audio.midiStreamCreateFile(writeMidi(), 0, OutputRate), 0);
    EXPECT_EQ(audio.pushStreamCreate(22050, 1), 0);
    EXPECT_TRUE(audio.sampleCreate(100, 44100, 1, 1, 0).empty());
    EXPECT_FALSE(audio.channelPlay(1 << 20, false));
    // Rendering remains callable when init has failed.
    EXPECT_TRUE(silent(renderFrames(audio, 512)));
}

TEST(Mixer, StoppedStreamResumesAndAFinishedOneStartsAgain) {
    AudioSystem audio;
    openOffline(audio);
    // A ramp makes every position recognisable.
    std::vector<std::int16_t> ramp(4000);
    // Eight per frame: the last value, 3999 * 8 = 31,992, still fits in 16 bits.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(i * 8);
    const std::int32_t stream = audio.streamCreateFile(writeWav(44100, 1, 16, ramp), 0);
    audio.channelPlay(stream, false);
    const auto before = renderFrames(audio, 1000);
    audio.channelStop(stream);
    // The 500 frames rendered while the stream is stopped must not move its position.
    EXPECT_TRUE(silent(renderFrames(audio, 500)));
    audio.channelPlay(stream, false);
    const auto after = renderFrames(audio, 1000);
    EXPECT_EQ(before[2 * 999], ramp[999]);
    // The last frame before the stop was number 999, value 7992; the next one heard is number
    // 1000, value 8000.
    EXPECT_EQ(after[0], ramp[1000]) << "goes on where it stopped";
    // With the 2,000 frames already heard this goes past the stream's 4,000, so it ends.
    renderFrames(audio, 3000);
    EXPECT_FALSE(audio.channelIsActive(stream));
    audio.channelPlay(stream, false);
    EXPECT_EQ(renderFrames(audio, 10)[2 * 5], ramp[5]) << "an ended stream starts from the top";
}

TEST(Mixer, ALoopWrapsWithoutAGap) {
    AudioSystem audio;
    openOffline(audio);
    std::vector<std::int16_t> ramp(700);  // not a multiple of any block size
    // Starts at 100 and rises to 7090, so no sample is zero and a gap at the seam cannot pass for
    // sound.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(100 + i * 10);
    const std::int32_t stream = audio.streamCreateFile(writeWav(44100, 1, 16, ramp), Loop);
    audio.channelPlay(stream, false);
    const auto out = renderFrames(audio, 3000);
    // 3,000 frames are four full rounds and 200 frames; frame 700, the first after a seam, must be
    // 100 again.
    for (std::size_t f = 0; f < 3000; ++f) ASSERT_EQ(out[2 * f], ramp[f % ramp.size()]) << "frame " << f;
}

}  // namespace
}  // namespace yeb::test
