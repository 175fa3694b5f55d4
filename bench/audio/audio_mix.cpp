// Ten seconds of the mixer's output through render: eight sound channels and a music, against decoding the
// same music alone for ten seconds. The share of real time is render time over the ten seconds played.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "bench/proof_of_work.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/midi_font.h"
#include "platform/audio/midi_source.h"
#include "platform/audio/module_source.h"
#include "platform/audio/sndfile_source.h"
#include "support/sound_writer.h"

namespace {

using namespace yeb::audio;
using yeb::test::SoundBytes;

constexpr std::size_t Seconds = 10;
// Frames handled per render or read call. Both timed loops step by whole blocks, so they round up:
// at 44,100 Hz, ten seconds is 441,000 frames, which takes 431 blocks.
constexpr std::size_t Block = 1024;

// Encoded once, on the first call, and shared by the mix and the decode benchmark. Both first ask
// for it while their timer is paused, so the encoding is never timed; the module and MIDI music
// below work the same way.
const SoundBytes& oggMusic() {
    static const SoundBytes bytes =
        yeb::test::encodeOgg(44100, 2, yeb::test::sineFrames(44100, 2, 440.0, 0.4, 44100 * 4));
    return bytes;
}
const SoundBytes& moduleMusic() {
    static const SoundBytes bytes = yeb::test::writeMod();
    return bytes;
}
const SoundBytes& midiMusic() {
    static const SoundBytes bytes = yeb::test::writeMidi(16, 0);
    return bytes;
}

using MusicMaker = std::function<std::int32_t(AudioSystem&)>;

// Four mono samples at 22,050 Hz, four stereo streams at 44,100 Hz (two looping), and the music.
void mixTenSeconds(benchmark::State& state, const MusicMaker& makeMusic) {
    // Both sounds last three seconds, less than the ten rendered, so a channel is still active at
    // the end only if it loops.
    const SoundBytes mono = yeb::test::writeWav(22050, 1, 16, yeb::test::sineFrames(22050, 1, 300.0, 0.2, 22050 * 3));
    const SoundBytes stereo = yeb::test::writeWav(44100, 2, 16, yeb::test::sineFrames(44100, 2, 500.0, 0.2, 44100 * 3));
    // Two 16-bit values per frame, left and right, for one block; each render call overwrites the
    // last.
    std::vector<std::int16_t> out(Block * 2);
    int started = 0;
    int playing = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new system for every iteration, so each one renders the same ten seconds from the
        // start of every sound. Loading and starting the channels stay outside the timing.
        auto audio = std::make_unique<AudioSystem>();
        audio->initWithoutOutput(OutputRate, 0);
        loadMidiFont(*audio, "/nonexistent");
        const std::int32_t sample = audio->sampleLoad(mono, 4, Loop);
        std::vector<std::int32_t> channels;
        for (int i = 0; i < 4; ++i) channels.push_back(audio->sampleGetChannel(sample, false));
        for (int i = 0; i < 4; ++i) channels.push_back(audio->streamCreateFile(stereo, i < 2 ? Loop : 0));
        channels.push_back(makeMusic(*audio));
        started = 0;
        // Reaches 9 when all start: four channels of the one sample, four streams and the music.
        for (const std::int32_t channel : channels) started += audio->channelPlay(channel, false) ? 1 : 0;
        state.ResumeTiming();
        for (std::size_t frames = 0; frames < Seconds * OutputRate; frames += Block) audio->render(out.data(), Block);
        benchmark::DoNotOptimize(out.data());
        state.PauseTiming();
        playing = 0;
        for (const std::int32_t channel : channels) playing += audio->channelIsActive(channel) ? 1 : 0;
        state.ResumeTiming();
    }
    // Every channel started; the looping ones and the music still play at the end.
    if (started != 9) state.SkipWithError("a sound or the music did not start");
    // Reports the last iteration's count: 7 when the four sample channels, the two looping streams
    // and the music are still active and the two other streams have ended.
    yeb::bench::proveWork(state, {{"playing_at_end", playing}});
}

// Opens a new source with the timer paused, then reads it block by block and discards the result,
// which leaves the decoding cost without any mixing.
void decodeTenSeconds(benchmark::State& state, const std::function<std::unique_ptr<AudioSource>()>& open) {
    std::size_t decoded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<AudioSource> source = open();
        // Sized by the source's own channel count, because a read delivers up to Block frames of
        // that many floats each.
        std::vector<float> out(Block * static_cast<std::size_t>(source->channels()));
        const std::size_t frames = Seconds * static_cast<std::size_t>(source->rate());
        state.ResumeTiming();
        decoded = 0;
        for (std::size_t done = 0; done < frames; done += Block) {
            const std::size_t read = source->read(out.data(), Block);
            decoded += read;
            // A short read means the music has ended, so it starts over to fill the ten seconds.
            // Four seconds at 44,100 Hz give 172 full blocks and then one of 272 frames; decoded
            // adds only the frames really read.
            if (read < Block) source->rewind();
        }
        benchmark::DoNotOptimize(out.data());
    }
    yeb::bench::proveWork(state, {{"frames_decoded", static_cast<double>(decoded)}});
}

void BM_MixWithOggMusic(benchmark::State& state) {
    mixTenSeconds(state, [](AudioSystem& audio) { return audio.streamCreateFile(oggMusic(), Loop); });
}
void BM_DecodeOggMusicAlone(benchmark::State& state) {
    decodeTenSeconds(state, [] { return openSndfileStream(shareBytes(oggMusic()), false); });
}
void BM_MixWithModuleMusic(benchmark::State& state) {
    // Takes the same output rate as the decode benchmark below, so both produce the same number of
    // music frames per second.
    mixTenSeconds(state, [](AudioSystem& audio) { return audio.musicLoad(moduleMusic(), Loop, OutputRate); });
}
void BM_DecodeModuleMusicAlone(benchmark::State& state) {
    decodeTenSeconds(state, [] { return openModule(moduleMusic(), OutputRate, false, true); });
}
void BM_MixWithMidiMusic(benchmark::State& state) {
    mixTenSeconds(state, [](AudioSystem& audio) { return audio.midiStreamCreateFile(midiMusic(), Loop, OutputRate); });
}
void BM_DecodeMidiMusicAlone(benchmark::State& state) {
    decodeTenSeconds(state, [] { return openMidi(midiMusic(), GeneralMidiFont, OutputRate, false, true); });
}

// Each mix is registered just before its decode baseline, so the pair is reported together. An
// iteration covers ten seconds of sound: 50 ms would be 0.5% of real time.
BENCHMARK(BM_MixWithOggMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOggMusicAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixWithModuleMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeModuleMusicAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixWithMidiMusic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeMidiMusicAlone)->Unit(benchmark::kMillisecond);

}  // namespace
