#include "app/audio/sound_loading.h"

#include <algorithm>
#include <cstring>

namespace yeb {

namespace {

using namespace audio;

// The decoded PCM of a down-mix, read in blocks so that a header's claimed length never sizes an
// allocation; nothing when it would pass MaxPcmBytes or a read fails.
std::optional<std::vector<std::uint8_t>> readAllData(AudioSystem& audio, std::int32_t channel) {
    constexpr std::size_t BlockBytes = 64 * 1024;
    std::vector<std::uint8_t> data;
    for (;;) {
        const std::size_t at = data.size();
        // One frame past the limit is asked for, so a down-mix that would pass it is seen and refused.
        constexpr std::size_t Beyond = MaxPcmBytes + sizeof(std::int16_t);
        const std::size_t want = std::min(BlockBytes, Beyond - at);
        reserveWithin(data, at + want, Beyond);
        data.resize(at + want);
        const std::int64_t got = audio.channelGetData(channel, data.data() + at, want);
        if (got < 0) return std::nullopt;
        data.resize(at + static_cast<std::size_t>(got));
        if (data.size() > MaxPcmBytes) return std::nullopt;
        if (static_cast<std::size_t>(got) < want) return data;
    }
}

// A stereo sample folded to one channel through a decode-only mixer, made a sample of its own.
std::int32_t foldToMonoSample(AudioSystem& audio, const SoundResource& sound, std::uint32_t flags) {
    const std::int32_t stream = audio.streamCreateFile(sound.data, DecodeOnly);
    if (stream == 0) return 0;
    ChannelInfo info;
    std::int32_t handle = 0;
    std::int32_t reader = stream;
    if (audio.channelGetInfo(stream, info) && info.channels > 1) {
        const std::int32_t mixer = audio.mixerStreamCreate(info.rate, 1, DecodeOnly | MixerEnd);
        if (mixer != 0 && audio.mixerStreamAddChannel(mixer, stream, MixerDownmix | NoRampIn | AutoFree)) {
            reader = mixer;
            const std::optional<std::vector<std::uint8_t>> mixed = readAllData(audio, mixer);
            if (mixed && !mixed->empty()) {
                const std::span<std::uint8_t> target =
                    audio.sampleCreate(mixed->size(), info.rate, 1, sound.maxPlaybacks, flags);
                if (target.size() == mixed->size()) {
                    std::memcpy(target.data(), mixed->data(), mixed->size());
                    handle = audio.sampleCreateDone();
                }
            }
        } else if (mixer != 0) {
            audio.streamFree(mixer);
        }
    }
    audio.streamFree(reader);  // a mixer frees its source with it
    return handle;
}

std::int32_t createHandle(AudioSystem& audio, const SoundResource& sound, std::uint32_t flags) {
    switch (sound.kind) {
        case SoundSample:
            return audio.sampleLoad(sound.data, sound.maxPlaybacks, flags);
        case SoundStream:
            return audio.streamCreateFile(sound.data, flags);
        case SoundModule:
            return audio.musicLoad(sound.data, flags, OutputRate);
        case SoundMidi:
            return audio.midiStreamCreateFile(sound.data, flags, OutputRate);
        case SoundWma:
            return audio.wmaStreamCreateFile(sound.data, flags);
        default:
            return 0;
    }
}

}  // namespace

void loadSound(std::vector<SoundResource>& sounds, std::int32_t index, AudioSystem& audio) {
    if (index < 0 || static_cast<std::size_t>(index) >= sounds.size()) return;
    SoundResource& sound = sounds[static_cast<std::size_t>(index)];
    if (sound.noData != 0) return;
    const bool device3d = (audio.info().initFlags & DeviceThreeD) != 0;
    std::uint32_t flags = 0;
    if (device3d && sound.positional) flags |= ThreeD | Mono;
    if (sound.loop) flags |= Loop;
    sound.handle = createHandle(audio, sound, flags);
    if (sound.kind == SoundSample && device3d && sound.positional == 1 && sound.handle == 0)
        sound.handle = foldToMonoSample(audio, sound, flags);
    if (sound.kind != SoundStream && sound.kind != SoundWma) std::vector<std::uint8_t>().swap(sound.data);
}

}  // namespace yeb
