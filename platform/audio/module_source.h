#pragma once
// Tracker modules (MOD, S3M, XM, IT) through libopenmpt, rendered at the rate the game asks for.
#include <memory>

#include "platform/audio/audio_source.h"

namespace yeb::audio {

// Null when libopenmpt cannot read the bytes. A looping module repeats for ever; dither is off, so the same
// module renders the same samples every time.
std::unique_ptr<AudioSource> openModule(std::span<const std::uint8_t> bytes, int rate, bool mono, bool loop);

}  // namespace yeb::audio
