// Resource initialisation's sound step: the calls made for each kind of sound, and the real result of the
// down-mix of a positional stereo sample.
#include <gtest/gtest.h>

#include <sstream>

#include "app/audio/sound_loading.h"
#include "audio_testing.h"

namespace yeb::test {
namespace {

using namespace audio;

// A call as the recorder writes it: the parts side by side, bit sets in hexadecimal.
struct Hex {
    // A type of its own, so that the output operator below is chosen for flags that should read as
    // hexadecimal, while plain integers stay decimal.
    std::uint32_t value;
};
// The hexadecimal setting stays on a stream until it is changed, so it is set back to decimal;
// otherwise later parts of the same line would change too. Hex{14} comes out as 0xe.
std::ostream& operator<<(std::ostream& out, Hex hex) {
    return out << "0x" << std::hex << hex.value << std::dec;
}
// Writes the parts one after another with nothing between them, so callers put the spaces into the
// text: "sampleLoad max=", 3, " flags=", 14 becomes "sampleLoad max=3 flags=14".
template <typename... Parts>
std::string describe(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}

// Answers as the test says and writes down every call with the arguments that matter.
class RecordingAudio final : public AudioSystem {
  public:
    // These answers are set before loadSound runs; they decide which path it takes and so which
    // calls are recorded.
    bool threeD = true;
    bool refuseSamples = false;
    int streamChannels = 2;
    std::size_t mixedBytes = 150000;  // what the down-mix yields, over several reads
    std::vector<std::string> calls;

    // Asking for the device's abilities is not recorded, so the expected lists do not depend on
    // how often it happens.
    AudioInfo info() const override { return AudioInfo{threeD ? DeviceThreeD : 0u, OutputRate}; }
    // The data is ignored, so any bytes will do. Each creating call answers with a number of its
    // own, 11 to 17, which shows whose result ended up as the sound's handle.
    std::int32_t sampleLoad(std::span<const std::uint8_t>, int max, std::uint32_t flags) override {
        calls.push_back(describe("sampleLoad max=", max, " flags=", flags));
        return refuseSamples ? 0 : 11;
    }
    std::int32_t streamCreateFile(std::span<const std::uint8_t>, std::uint32_t flags) override {
        calls.push_back(describe("streamCreateFile flags=", Hex{flags}));
        return 12;
    }
    std::int32_t musicLoad(std::span<const std::uint8_t>, std::uint32_t flags, int rate) override {
        calls.push_back(describe("musicLoad flags=", flags, " rate=", rate));
        return 13;
    }
    std::int32_t midiStreamCreateFile(std::span<const std::uint8_t>, std::uint32_t flags, int rate) override {
        calls.push_back(describe("midiStreamCreateFile flags=", flags, " rate=", rate));
        return 14;
    }
    std::int32_t wmaStreamCreateFile(std::span<const std::uint8_t>, std::uint32_t flags) override {
        calls.push_back(describe("wmaStreamCreateFile flags=", flags));
        return 15;
    }
    bool channelGetInfo(std::int32_t handle, ChannelInfo& info) override {
        calls.push_back(describe("channelGetInfo ", handle));
        info = ChannelInfo{22050, streamChannels, DecodeOnly};
        return true;
    }
    std::int32_t mixerStreamCreate(int rate, int channels, std::uint32_t flags) override {
        calls.push_back(describe("mixerStreamCreate rate=", rate, " channels=", channels, " flags=", Hex{flags}));
        return 16;
    }
    bool mixerStreamAddChannel(std::int32_t mixer, std::int32_t channel, std::uint32_t flags) override {
        calls.push_back(describe("mixerStreamAddChannel ", mixer, " ", channel, " flags=", Hex{flags}));
        return true;
    }
    // Hands out mixedBytes piece by piece, then 0 as the sign of the end. Only the count is given;
    // the buffer is left as it was. A request for 100,000 bytes would get 100,000, then 50,000,
    // then 0.
    std::int64_t channelGetData(std::int32_t handle, void*, std::size_t length) override {
        const std::size_t n = std::min(length, mixedBytes - read_);
        read_ += n;
        // Reads in a row from one handle leave a single entry, so the expected list does not
        // depend on the size of the reader's blocks. The list must not be empty here, which holds
        // because a stream is opened before it is read.
        if (calls.back() != describe("channelGetData ", handle)) calls.push_back(describe("channelGetData ", handle));
        return static_cast<std::int64_t>(n);
    }
    std::span<std::uint8_t> sampleCreate(std::size_t length, int rate, int channels, int max,
                                         std::uint32_t flags) override {
        calls.push_back(describe("sampleCreate length=", length, " rate=", rate, " channels=", channels, " max=", max,
                                 " flags=", flags));
        // The recorder owns the memory and hands out a view of it, which stays valid until the
        // next sampleCreate resizes the vector.
        memory_.resize(length);
        return memory_;
    }
    std::int32_t sampleCreateDone() override {
        calls.push_back("sampleCreateDone");
        return 17;
    }
    bool streamFree(std::int32_t stream) override {
        calls.push_back(describe("streamFree ", stream));
        return true;
    }

  private:
    std::size_t read_ = 0;
    std::vector<std::uint8_t> memory_;
};

// First the sound's settings and the answers of the recorder, then what must come of them: the
// handle, whether the file's bytes stay in the table, and the calls in order.
struct LoadCase {
    const char* name;
    std::uint8_t kind;
    std::uint8_t positional;
    std::uint8_t loop;
    bool threeD;
    bool refuseSamples;
    int streamChannels;
    std::int32_t handle;
    bool dataKept;
    std::vector<std::string> calls;
};

class SoundLoadingCalls : public testing::TestWithParam<LoadCase> {};

TEST_P(SoundLoadingCalls, FollowTheKindFlagsAndDevice) {
    const LoadCase& c = GetParam();
    RecordingAudio audio;
    audio.threeD = c.threeD;
    audio.refuseSamples = c.refuseSamples;
    audio.streamChannels = c.streamChannels;
    // The sound under test is the second of two, so a loader that ignored its index would leave it
    // without a handle.
    std::vector<SoundResource> sounds(2);
    SoundResource& sound = sounds[1];
    sound.kind = c.kind;
    sound.positional = c.positional;
    sound.loop = c.loop;
    sound.maxPlaybacks = 3;
    sound.data = {1, 2, 3, 4};
    loadSound(sounds, 1, audio);
    EXPECT_EQ(audio.calls, c.calls);
    EXPECT_EQ(sound.handle, c.handle);
    // The bytes stay for the stream and WMA cases and are dropped for samples, modules and MIDI,
    // even when a sample was refused and got no handle.
    EXPECT_EQ(!sound.data.empty(), c.dataKept);
}

// The path of a stereo sample that was refused: opened as a stream, put into a mixer with one
// channel, read to the end and only then copied into a new sample, as its length has to be known
// first. At the end only 16, the mixer, is freed by the loader; the refused mono sound, which gets
// no mixer, frees its stream 12 instead.
const std::vector<std::string> downMix = {
    "sampleLoad max=3 flags=14",
    "streamCreateFile flags=0x200000",
    "channelGetInfo 12",
    "mixerStreamCreate rate=22050 channels=1 flags=0x210000",
    "mixerStreamAddChannel 16 12 flags=0xc40000",
    "channelGetData 16",
    "sampleCreate length=150000 rate=22050 channels=1 max=3 flags=14",
    "sampleCreateDone",
    "streamFree 16",
};

// With a 3-D device the positional mark adds 10 to the flags and looping adds 4, hence 14, or 0xe
// where the recorder writes hexadecimal. Without one the mark adds nothing, and a refused sample
// is left at handle 0 without trying the down-mix.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SoundLoadingCalls,
    testing::Values(
        LoadCase{"PlainSample", SoundSample, 0, 0, true, false, 2, 11, false, {"sampleLoad max=3 flags=0"}},
        LoadCase{
            "LoopingPositionalSample", SoundSample, 1, 1, true, false, 2, 11, false, {"sampleLoad max=3 flags=14"}},
        LoadCase{
            "PositionalSampleWithout3D", SoundSample, 1, 0, false, true, 2, 0, false, {"sampleLoad max=3 flags=0"}},
        LoadCase{"RefusedStereoSampleIsFolded", SoundSample, 1, 1, true, true, 2, 17, false, downMix},
        LoadCase{
            "RefusedMonoSampleGetsNoHandle",
            SoundSample,
            1,
            0,
            true,
            true,
            1,
            0,
            false,
            {"sampleLoad max=3 flags=10", "streamCreateFile flags=0x200000", "channelGetInfo 12", "streamFree 12"}},
        LoadCase{"PositionalStream", SoundStream, 1, 1, true, false, 2, 12, true, {"streamCreateFile flags=0xe"}},
        LoadCase{"PositionalModule", SoundModule, 1, 0, true, false, 2, 13, false, {"musicLoad flags=10 rate=44100"}},
        LoadCase{
            "PositionalMidi", SoundMidi, 1, 0, true, false, 2, 14, false, {"midiStreamCreateFile flags=10 rate=44100"}},
        LoadCase{"PositionalWma", SoundWma, 1, 0, true, false, 2, 15, true, {"wmaStreamCreateFile flags=10"}},
        LoadCase{
            "LoopingStreamWithout3D", SoundStream, 1, 1, false, false, 2, 12, true, {"streamCreateFile flags=0x4"}}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(SoundLoading, SoundWithoutDataIsLeftAlone) {
    RecordingAudio audio;
    std::vector<SoundResource> sounds(1);
    sounds[0].noData = -1;
    loadSound(sounds, 0, audio);
    // An index past the end is passed over without an error, unlike in playMusic, which raises
    // one.
    loadSound(sounds, 5, audio);  // outside the table
    EXPECT_TRUE(audio.calls.empty());
    EXPECT_EQ(sounds[0].handle, 0);
}

TEST(SoundLoading, APositionalStereoSampleOnA3DDeviceBecomesTheMeanOfItsSides) {
    AudioSystem audio;
    openOffline(audio, true);
    std::vector<std::int16_t> stereo;
    for (int f = 0; f < 3000; ++f) {
        // Left climbs to 20,993 and right falls to -7997, both within 16 bits. As the sides differ
        // almost everywhere, taking one of them instead of the mean would show.
        stereo.push_back(static_cast<std::int16_t>(f * 7));
        stereo.push_back(static_cast<std::int16_t>(1000 - f * 3));
    }
    std::vector<SoundResource> sounds(1);
    sounds[0].data = writeWav(22050, 2, 16, stereo);
    sounds[0].positional = 1;
    sounds[0].loop = 1;
    sounds[0].maxPlaybacks = 2;
    loadSound(sounds, 0, audio);
    ASSERT_NE(sounds[0].handle, 0);
    EXPECT_TRUE(sounds[0].data.empty());
    ChannelInfo info;
    ASSERT_TRUE(audio.channelGetInfo(sounds[0].handle, info));
    EXPECT_EQ(info.rate, 22050);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.flags, ThreeD | Mono | Loop);
    // 6,000 values of two bytes made 12,000 bytes in stereo; 3,000 mono frames make 6,000, the
    // same number as the count of values.
    EXPECT_EQ(audio.channelGetLength(sounds[0].handle), static_cast<std::int64_t>(stereo.size()));  // half the bytes

    // Played at its own rate the channel gives back each frame's mean, on both sides (a 3-D channel is centred).
    const std::int32_t channel = audio.sampleGetChannel(sounds[0].handle, false);
    // Raising the rate from 22,050 to the output rate makes one sample frame equal one output
    // frame, so no interpolation blurs the comparison. The pan is set fully to one side on
    // purpose: it must have no effect.
    audio.channelSetAttributes(channel, OutputRate, 100, 100);
    audio.channelPlay(channel, false);
    const auto out = renderFrames(audio, 3000);
    for (int f = 0; f < 3000; ++f) {
        // This comes to 500 + 2f: frame 10 has 70 on the left and 970 on the right, mean 520. The
        // tolerance of 1 below is for rounding.
        const int mean = (f * 7 + 1000 - f * 3) / 2;
        ASSERT_NEAR(out[2 * static_cast<std::size_t>(f)], mean, 1) << f;
        ASSERT_EQ(out[2 * static_cast<std::size_t>(f)], out[2 * static_cast<std::size_t>(f) + 1]);
    }
    // The looping channel from above still holds one of the two playbacks, so one more is granted
    // and the next is refused.
    EXPECT_NE(audio.sampleGetChannel(sounds[0].handle, false), 0);
    EXPECT_EQ(audio.sampleGetChannel(sounds[0].handle, false), 0) << "maxPlaybacks carried over";
}

TEST(SoundLoading, RealSoundsOfEveryKindLoadAndDamagedOnesDoNot) {
    AudioSystem audio;
    openOffline(audio, true);
    const auto wav = writeWav(22050, 1, 16, sineFrames(22050, 1, 400.0, 0.5, 2000));
    // Entries 0 to 4 take the whole files and 5 to 9 the same kinds cut short, so entry k + 5 is
    // the damaged twin of entry k.
    std::vector<SoundResource> sounds(10);
    const std::vector<std::uint8_t> kinds = {SoundSample, SoundStream, SoundModule, SoundMidi, SoundWma};
    const std::vector<std::vector<std::uint8_t>> files = {
        wav, encodeOgg(22050, 2, sineFrames(22050, 2, 400.0, 0.5, 4000)), writeMod(), writeMidi(),
        encodeWma(22050, 1, sineFrames(22050, 1, 400.0, 0.5, 4000))};
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        sounds[k].kind = sounds[k + 5].kind = kinds[k];
        sounds[k].positional = 1;
        sounds[k].data = files[k];
        // Forty bytes keep the opening marks of each format but not its contents; the WAV, for
        // one, ends just before the size of its data chunk.
        sounds[k + 5].data = std::vector<std::uint8_t>(files[k].begin(), files[k].begin() + 40);
    }
    // All ten are loaded into one mixer before anything is checked, so a damaged file must not
    // disturb the handles of the others.
    for (std::int32_t i = 0; i < 10; ++i) loadSound(sounds, i, audio);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        EXPECT_NE(sounds[k].handle, 0) << "kind " << int{kinds[k]};
        EXPECT_EQ(sounds[k + 5].handle, 0) << "damaged kind " << int{kinds[k]};
    }
}

}  // namespace
}  // namespace yeb::test
