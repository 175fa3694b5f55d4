#pragma once
// Sounds libsndfile reads (WAV, OGG, FLAC, MP3), opened over bytes in memory: a stream decoded as it plays,
// and a sample decoded whole to 16-bit PCM.
#include <memory>
#include <optional>

#include "platform/audio/audio_source.h"
#include "platform/audio/pcm_sample.h"

namespace yeb::audio {

// Null when libsndfile does not recognise the bytes.
std::unique_ptr<AudioSource> openSndfileStream(SharedBytes bytes, bool mono);

// Decodes in blocks and grows; nothing when the bytes are not a sound or the PCM would exceed MaxPcmBytes.
std::optional<PcmSample> decodeSndfileSample(std::span<const std::uint8_t> bytes, bool mono);

}  // namespace yeb::audio
