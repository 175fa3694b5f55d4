// Every kind of sound loads from memory and plays through the mixer; damaged bytes of every kind give no
// handle and no crash.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <SDL.h>

#include "audio_testing.h"
#include "platform/audio/midi_font.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace yeb::test {
namespace {

using namespace audio;

const std::filesystem::path DebianFont = audio::GeneralMidiFont;

// Starts the channel and pulls the mix by hand; rendering is what moves the mixer on, so the
// channel advances by exactly the frames asked for. Channels started earlier and still playing are
// in the result too, which is why a test stops one before listening to the next.
std::vector<std::int16_t> play(AudioSystem& audio, std::int32_t handle, std::size_t frames) {
    audio.channelPlay(handle, false);
    return renderFrames(audio, frames);
}

// The layout written into the file. The bits describe the file alone: whatever they are, the
// decoded sample is counted at two bytes per value.
struct WavCase {
    int rate;
    int channels;
    int bits;
};

class WavSamples : public testing::TestWithParam<WavCase> {};

TEST_P(WavSamples, DecodeWithTheirRateAndChannelsAndPlayAtTheirPitch) {
    const WavCase wav = GetParam();
    AudioSystem audio;
    openOffline(audio);
    const SoundBytes file =
        writeWav(wav.rate, wav.channels, wav.bits,
                 sineFrames(wav.rate, wav.channels, 500.0, 0.5, static_cast<std::size_t>(wav.rate)));
    const std::int32_t sample = audio.sampleLoad(file, 1, 0);
    ASSERT_NE(sample, 0);
    ChannelInfo info;
    ASSERT_TRUE(audio.channelGetInfo(sample, info));
    EXPECT_EQ(info.rate, wav.rate);
    EXPECT_EQ(info.channels, wav.channels);
    // One second of audio at 16 bits per value, even for an 8-bit file: 22,050 mono frames of 8
    // bits still come to 44,100 bytes.
    EXPECT_EQ(audio.channelGetLength(sample), wav.rate * wav.channels * 2);
    // Half a second at the output rate, so the one-second sample does not run out inside the
    // render and thin out the count of crossings.
    const auto out = play(audio, audio.sampleGetChannel(sample, false), 22050);
    EXPECT_NEAR(peak(out, 0), 0.5 * 32767, 0.02 * 32767);
    EXPECT_NEAR(peak(out, 1), 0.5 * 32767, 0.02 * 32767);
    // 500 Hz crosses zero upwards 250 times in half a second, and 250 * 44100 / 22050 gives 500
    // again. One crossing more or less moves the result by 2 Hz, so the tolerance of 5 allows for
    // two. The right side is measured, which also shows that a mono file reaches both sides.
    EXPECT_NEAR(toneFrequency(out, 1, OutputRate), 500.0, 5.0);
}

// The files at 22,050 Hz have to be brought to the output rate, those at 44,100 Hz already match
// it; both must come out at the same pitch and level.
INSTANTIATE_TEST_SUITE_P(Layouts, WavSamples,
                         testing::Values(WavCase{22050, 1, 8}, WavCase{22050, 1, 16}, WavCase{44100, 2, 8},
                                         WavCase{44100, 2, 16}, WavCase{22050, 2, 16}, WavCase{44100, 1, 16}));

TEST(Decoders, MonoFlagFoldsAStereoStreamToTheMeanOfItsSides) {
    AudioSystem audio;
    openOffline(audio);
    // Left and right in antiphase: their mean is silence.
    const SoundBytes wav = writeWav(44100, 2, 16, sineFrames(44100, 2, 500.0, 0.5, 4410, true));
    const std::int32_t folded = audio.streamCreateFile(wav, Mono);
    ChannelInfo info;
    ASSERT_TRUE(audio.channelGetInfo(folded, info));
    EXPECT_EQ(info.channels, 1);
    // One step is allowed for rounding in the mean. The 4,000 frames stay within the stream's
    // 4,410, so the silence is not that of a stream which has ended.
    EXPECT_LE(peak(play(audio, folded, 4000), 0), 1);
}

TEST(Decoders, OggStreamPlaysFromMemory) {
    AudioSystem audio;
    openOffline(audio);
    const std::int32_t stream = audio.streamCreateFile(encodeOgg(44100, 2, sineFrames(44100, 2, 440.0, 0.5, 44100)), 0);
    ASSERT_NE(stream, 0);
    const auto out = play(audio, stream, 22050);
    // Ogg Vorbis is lossy, so the peak may stray by a tenth of full scale, where the WAV test
    // allows a fiftieth.
    EXPECT_NEAR(peak(out, 0), 0.5 * 32767, 0.1 * 32767);
    EXPECT_NEAR(toneFrequency(out, 0, OutputRate), 440.0, 5.0);
}

TEST(Decoders, WmaStreamPlaysFromMemory) {
    AudioSystem audio;
    openOffline(audio);
    const std::int32_t stream =
        audio.wmaStreamCreateFile(encodeWma(44100, 2, sineFrames(44100, 2, 440.0, 0.5, 44100)), 0);
    ASSERT_NE(stream, 0);
    ChannelInfo info;
    ASSERT_TRUE(audio.channelGetInfo(stream, info));
    EXPECT_EQ(info.rate, 44100);
    EXPECT_EQ(info.channels, 2);
    const auto out = play(audio, stream, 22050);
    EXPECT_NEAR(peak(out, 0), 0.5 * 32767, 0.15 * 32767);
    // The 440 Hz tone gives about 220 crossings in half a second, each worth 2 Hz here, so the
    // tolerance of 10 lets the lossy codec gain or lose up to five.
    EXPECT_NEAR(toneFrequency(out, 0, OutputRate), 440.0, 10.0);
}

TEST(Decoders, ModuleRendersAndRendersTheSameTwice) {
    // Each run opens a mixer of its own, so no state of the first can reach the second. The lambda
    // returns a value and must therefore use EXPECT: a failing ASSERT returns without one and
    // would not compile here.
    const auto run = [] {
        AudioSystem audio;
        openOffline(audio);
        const std::int32_t music = audio.musicLoad(writeMod(), 0, OutputRate);
        EXPECT_NE(music, 0);
        return play(audio, music, 44100);
    };
    const auto first = run();
    // Without this check two silent renders would count as equal and pass.
    EXPECT_FALSE(silent(first));
    EXPECT_EQ(first, run());
}

TEST(Decoders, MidiIsHeardWithTheDebianFontAndSilentWithout) {
    ASSERT_TRUE(std::filesystem::exists(DebianFont)) << "timgm6mb-soundfont is part of the setup";
    AudioSystem audio;
    openOffline(audio);
    // Made before any font is set. Lacking a font does not refuse the file: the stream gets a
    // handle, plays and yields silence.
    const std::int32_t bare = audio.midiStreamCreateFile(writeMidi(), 0, OutputRate);
    ASSERT_NE(bare, 0);
    EXPECT_TRUE(silent(play(audio, bare, 22050)));
    // Stopped so that the later render holds the voiced stream alone.
    audio.channelStop(bare);

    const std::int32_t font = audio.midiFontInit(DebianFont, 0);
    ASSERT_NE(font, 0);
    // Called with 0 in place of a stream handle, before the second stream is made; that stream
    // must then sound without a font being set on it. The order matters: font loaded, font set,
    // stream created.
    ASSERT_TRUE(audio.midiStreamSetFonts(0, font, -1, 0));
    const std::int32_t voiced = audio.midiStreamCreateFile(writeMidi(), 0, OutputRate);
    // 500 is about 1.5 percent of full scale, enough to tell notes from silence without tying the
    // test to the loudness of the font.
    EXPECT_GT(peak(play(audio, voiced, 22050), 0), 500);
}

TEST(Decoders, SoundFontMustBeASoundFont) {
    AudioSystem audio;
    openOffline(audio);
    TempFolder folder;
    const std::filesystem::path fake = folder.path() / "CT2MGM.SF2";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the font is opened. It begins with the RIFF mark of a real sound font, so a look at the
    // first four bytes would not be enough to refuse it.
    std::ofstream(fake) << "RIFF not really";
    EXPECT_EQ(audio.midiFontInit(fake, 0), 0);
    EXPECT_EQ(audio.midiFontInit(folder.path() / "missing.sf2", 0), 0);
}

TEST(Decoders, DamagedBytesOfEveryKindGiveNoHandle) {
    AudioSystem audio;
    openOffline(audio);
    const SoundBytes wav = writeWav(22050, 1, 16, sineFrames(22050, 1, 500.0, 0.5, 2000));
    // Thirty bytes end inside the format chunk, so there is neither a full description of the
    // samples nor a data chunk.
    SoundBytes truncatedWav(wav.begin(), wav.begin() + 30);
    SoundBytes midi = writeMidi();
    // The MIDI header chunk takes 14 bytes and the track's mark four more, so bytes 18 to 21 hold
    // the track length, most significant first. Setting the last one makes the length at least
    // 127.
    midi[21] = 0x7F;  // the track claims more bytes than the file has
    SoundBytes garbage(4096);
    // Computed rather than random, so a failure repeats. As 37 is odd, the bytes (11, 48, 85 and
    // so on) run through all 256 values before they start over.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
    // Every loader is given every buffer, the empty one included, and has to answer 0.
    for (const SoundBytes& bytes : {truncatedWav, garbage, SoundBytes{}}) {
        EXPECT_EQ(audio.sampleLoad(bytes, 1, 0), 0);
        EXPECT_EQ(audio.streamCreateFile(bytes, 0), 0);
        EXPECT_EQ(audio.musicLoad(bytes, 0, OutputRate), 0);
        EXPECT_EQ(audio.midiStreamCreateFile(bytes, 0, OutputRate), 0);
        EXPECT_EQ(audio.wmaStreamCreateFile(bytes, 0), 0);
    }
    EXPECT_EQ(audio.midiStreamCreateFile(midi, 0, OutputRate), 0);
}

TEST(Decoders, AStreamOutlivesTheBytesItWasMadeFrom) {
    AudioSystem audio;
    openOffline(audio);
    // Held by pointer so that the test can end the buffer's life while the stream lives on.
    auto bytes = std::make_unique<SoundBytes>(writeWav(44100, 1, 16, sineFrames(44100, 1, 500.0, 0.5, 8000)));
    const std::int32_t stream = audio.streamCreateFile(*bytes, 0);
    // The encoded bytes are a temporary, gone at the end of this statement and before anything is
    // played.
    const std::int32_t wma = audio.wmaStreamCreateFile(encodeWma(44100, 1, sineFrames(44100, 1, 500.0, 0.5, 8000)), 0);
    // Overwritten before being freed, because freed memory often keeps its old contents and would
    // hide a stream that still reads it. Two bytes of 0xEE make a sample of -4370, far from the
    // peak of about 16,383 expected below.
    std::fill(bytes->begin(), bytes->end(), 0xEE);
    bytes.reset();
    EXPECT_NEAR(peak(play(audio, stream, 4000), 0), 0.5 * 32767, 0.02 * 32767);
    EXPECT_FALSE(silent(play(audio, wma, 4000)));
}

// The offset of the first stereo frame in [from, to) of the file whose left sample is not near silence, if any is.
std::optional<std::uintmax_t> firstSoundBetween(const std::string& file, std::uintmax_t from, std::uintmax_t to) {
    // No new bytes yet, or the file has been written anew and is shorter. The sizes are unsigned,
    // so the subtraction below would wrap to a huge count.
    if (to <= from) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<std::int16_t> samples((to - from) / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
    // Steps over left samples only, which holds as long as the range starts on a multiple of four
    // bytes; the caller rounds its sizes down for that. Should the read fall short, the remaining
    // samples are still zero and pass for silence.
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        // Samples are two bytes, so index 10 in a range from 8000 is offset 8020. The threshold of
        // 1000 lies far below the tone's peak of about 16,383.
        if (std::abs(samples[i]) > 1000) return from + i * 2;
    }
    return std::nullopt;
}

TEST(Decoders, TheDeviceCapturesTheMixOnDisk) {
    TempFolder folder;
    const std::string file = (folder.path() / "mix.raw").string();
    // SDL reads these variables when it opens the audio, so they have to be set before init. The
    // disk driver writes the mix to the named file, and a delay of 0 lets it write without pacing
    // itself to real time.
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
    std::optional<std::uintmax_t> soundFrom;
    {
        AudioSystem audio;
        ASSERT_TRUE(audio.init(-1, OutputRate, 0));
        EXPECT_EQ(audio.currentDevice(), 1);
        EXPECT_FALSE(audio.init(-1, OutputRate, 0)) << "one device at a time";
        // Looped because one second is only 176,400 bytes of output, less than the 400,000 waited
        // for below.
        const std::int32_t stream =
            audio.streamCreateFile(writeWav(44100, 1, 16, sineFrames(44100, 1, 500.0, 0.5, 44100)), Loop);
        // The device runs from init: what it wrote before the stream played is silence.
        const std::uintmax_t playedFrom = std::filesystem::file_size(file) / 4 * 4;
        audio.channelPlay(stream, false);
        // The device writes as fast as it can, so silence mixed before the stream started may still reach the
        // file after it: the capture is taken from the first sound on.
        std::uintmax_t searched = playedFrom;
        awaitTrue([&] {
            // Rounded down to whole stereo frames of four bytes, since a block may be only partly
            // on disk when the size is taken.
            const std::uintmax_t size = std::filesystem::file_size(file) / 4 * 4;
            // Writing as fast as it can, the output mixes its two idle seconds in moments and may close before the
            // play; opened again, it writes its file anew.
            if (size < searched) searched = 0;
            // Once the first sound is found its offset stays fixed; until then each try looks only
            // at the bytes added since the last one.
            if (!soundFrom) {
                soundFrom = firstSoundBetween(file, searched, size);
                searched = size;
            }
            // The check at the end reads bytes 100,000 to 300,000 after the first sound, so
            // waiting for 400,000 leaves room to spare. That is 100,000 frames, about 2.3 seconds
            // of sound.
            return soundFrom && size >= *soundFrom + 400000;
        });
        ASSERT_TRUE(soundFrom) << "the stream never reached the device";
        audio.free();
        EXPECT_EQ(audio.currentDevice(), -1);
    }
    // The environment belongs to the whole process, so the driver is put back for the tests that
    // run after this one.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ifstream in(file, std::ios::binary);
    // The first sound lies on a frame boundary and 100,000 is a multiple of four, so the samples
    // read still alternate left and right, as peak expects.
    in.seekg(static_cast<std::streamoff>(*soundFrom + 100000));
    std::vector<std::int16_t> captured(100000);
    in.read(reinterpret_cast<char*>(captured.data()), static_cast<std::streamsize>(captured.size() * 2));
    EXPECT_NEAR(peak(captured, 0), 0.5 * 32767, 0.02 * 32767);
}

// Whether this process holds the file open: the disk device closes its file as the output closes.
bool heldOpen(const std::string& file) {
    std::error_code failed;
    // Linux lists the descriptors of a process here as symbolic links. With the error code given,
    // a folder that cannot be opened yields an empty listing, and the answer is false.
    for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd", failed)) {
        std::error_code gone;
        // A descriptor may be closed between the listing and this read; the link then reads as an
        // empty path, which matches no file.
        if (std::filesystem::read_symlink(fd.path(), gone) == file) return true;
    }
    return false;
}

// The size of the disk device's file once the output has closed it, or 0 when it never does.
std::uintmax_t sizeOnceClosed(const std::string& file) {
    // That nobody holds the file is also true before it has been created, so its existence is
    // tested as well.
    return awaitTrue([&] { return std::filesystem::exists(file) && !heldOpen(file); })
               ? std::filesystem::file_size(file)
               : 0;
}

TEST(Decoders, AnIdleOutputClosesAndTheNextPlayOpensItAgain) {
    TempFolder folder;
    const std::string file = (folder.path() / "mix.raw").string();
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
    {
        AudioSystem audio;
        ASSERT_TRUE(audio.init(-1, OutputRate, 0));
        const std::uintmax_t idle = sizeOnceClosed(file);
        EXPECT_NE(idle, 0u) << "the output went on mixing silence";
        // Two seconds of 44,100 frames at four bytes each: 352,800 bytes.
        EXPECT_GE(idle, 2u * OutputRate * 4) << "it closed before two seconds of silence";
        EXPECT_EQ(audio.currentDevice(), 1) << "the game sees its device open throughout";

        const std::int32_t stream =
            audio.streamCreateFile(writeWav(44100, 1, 16, sineFrames(44100, 1, 500.0, 0.5, 44100)), Loop);
        ASSERT_TRUE(audio.channelPlay(stream, false));
        // The output opened again writes its file anew, the stream from its first block on.
        const bool heard = awaitTrue([&] {
            // Opened afresh on each try, as the output replaces the contents. The file left by the
            // idle output is all silence, so it cannot pass for the stream.
            std::ifstream in(file, std::ios::binary);
            std::vector<std::int16_t> samples(4096);
            in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
            // Cut to what was really read; the file may still be shorter than the 8,192 bytes
            // asked for.
            samples.resize(static_cast<std::size_t>(in.gcount()) / 2);
            return std::any_of(samples.begin(), samples.end(), [](std::int16_t v) { return std::abs(v) > 1000; });
        });
        EXPECT_TRUE(heard) << "the play did not open the output again";
        audio.free();
    }
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace yeb::test

namespace yeb::test {
namespace {

TEST(MidiFont, TheGamesOwnFontComesFirstThenTheFallbackThenNone) {
    audio::AudioSystem audio;
    openOffline(audio);
    TempFolder folder;
    EXPECT_NE(audio::loadMidiFont(audio, folder.path()), 0) << "Debian's font when the game has none";
    std::filesystem::copy_file(DebianFont, folder.path() / "CT2MGM.SF2");
    // The fallback named here does not exist, so a handle can only come from the copy in the
    // game's folder.
    const std::int32_t own = audio::loadMidiFont(audio, folder.path(), folder.path() / "none.sf2");
    EXPECT_NE(own, 0);
    EXPECT_TRUE(audio.midiFontFree(own));
    std::filesystem::remove(folder.path() / "CT2MGM.SF2");
    // Capturing has to begin before the call, since the warning is written while the fonts are
    // being looked for.
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio::loadMidiFont(audio, folder.path(), folder.path() / "none.sf2"), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("MIDI music plays silent"), std::string::npos);
}

}  // namespace
}  // namespace yeb::test

namespace yeb::test {
namespace {

// Strikes of a note: blocks whose peak rises well above the block before.
int strikes(audio::AudioSystem& audio, std::int32_t channel, int blocks) {
    audio.channelPlay(channel, false);
    int count = 0;
    int before = 0;
    for (int i = 0; i < blocks; ++i) {
        const int level = peak(renderFrames(audio, 2048), 0);
        // A rise of more than 1.4 times, kept in whole numbers: after a block of 1000, 1400 does
        // not count and 1401 does. From silence any sound counts, while silence after silence
        // compares 0 with 0 and does not.
        if (level * 10 > before * 14) ++count;
        before = level;
    }
    return count;
}

TEST(MidiFont, LoopingMidiStartsAgainAtItsLastTickAndAPlainOneEnds) {
    audio::AudioSystem audio;
    openOffline(audio);
    audio::loadMidiFont(audio, "/nonexistent");
    // One beat: half a second at the default tempo. Two seconds hold four strikes of a loop.
    const std::int32_t looping = audio.midiStreamCreateFile(writeMidi(1), audio::Loop, audio::OutputRate);
    // 88,200 / 2048 gives 43 blocks of about 46 ms, just under two seconds, with strikes due at 0,
    // 0.5, 1 and 1.5 seconds.
    EXPECT_GE(strikes(audio, looping, 2 * audio::OutputRate / 2048), 4);
    // Left running, the loop would add its strikes to the count for the plain stream.
    audio.channelStop(looping);
    const std::int32_t plain = audio.midiStreamCreateFile(writeMidi(1), 0, audio::OutputRate);
    EXPECT_EQ(strikes(audio, plain, 2 * audio::OutputRate / 2048), 1);
    renderFrames(audio, 3 * audio::OutputRate);  // it ends once its last note has died away
    EXPECT_FALSE(audio.channelIsActive(plain));
}

}  // namespace
}  // namespace yeb::test

namespace yeb::test {
namespace {

TEST(Decoders, AHeaderThatClaimsMoreThanItHoldsGetsOnlyWhatIsThere) {
    audio::AudioSystem audio;
    openOffline(audio);
    SoundBytes wav = writeWav(22050, 1, 16, sineFrames(22050, 1, 500.0, 0.5, 2000));
    // Bytes 40 to 43 hold the size of the data chunk in the 44-byte header; the samples themselves
    // are untouched.
    for (std::size_t i = 40; i < 44; ++i) wav[i] = 0xFF;  // the data chunk claims 4 GB
    const std::int32_t sample = audio.sampleLoad(wav, 1, 0);
    ASSERT_NE(sample, 0);
    // The 2,000 mono frames of two bytes that are really there.
    EXPECT_EQ(audio.channelGetLength(sample), 4000);
    const std::int32_t stream = audio.streamCreateFile(wav, audio::DecodeOnly);
    // Room for 20,000 bytes, so the count returned is set by the end of the data and not by the
    // buffer.
    std::vector<std::int16_t> pcm(10000);
    ASSERT_NE(stream, 0);
    EXPECT_EQ(audio.channelGetData(stream, pcm.data(), pcm.size() * 2), 4000);
}

}  // namespace
}  // namespace yeb::test
