// Hostile sound data of every kind: each create call on the same bytes, then a few blocks played.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/audio_system.h"

// The system's sound-file library loses the stream information of a damaged OGG Vorbis file whose open it
// refuses; the reader closes every handle it gets, so that loss is the library's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace yeb::audio;
    static AudioSystem* audio = [] {
        auto* made = new AudioSystem;
        made->initWithoutOutput(OutputRate, DeviceThreeD);
        return made;
    }();
    const std::span<const std::uint8_t> bytes(data, size);
    const std::int32_t sample = audio->sampleLoad(bytes, 2, 0);
    const std::vector<std::int32_t> channels = {
        audio->sampleGetChannel(sample, false),    audio->streamCreateFile(bytes, Loop),
        audio->musicLoad(bytes, Mono, OutputRate), audio->midiStreamCreateFile(bytes, 0, OutputRate),
        audio->wmaStreamCreateFile(bytes, Loop),
    };
    for (std::int32_t channel : channels) audio->channelPlay(channel, false);
    std::vector<std::int16_t> out(2 * 1024);
    for (int block = 0; block < 4; ++block) audio->render(out.data(), 1024);
    audio->sampleFree(sample);
    audio->streamFree(channels[1]);
    audio->musicFree(channels[2]);
    audio->streamFree(channels[3]);
    audio->streamFree(channels[4]);
    return 0;
}
