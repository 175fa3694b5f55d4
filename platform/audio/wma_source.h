#pragma once
// WMA sounds: an ASF container read by FFmpeg from memory only (no protocol, no file, no other demuxer) and
// decoded by the WMA decoders alone, so bytes from game data can never make it open anything.
#include <memory>

#include "platform/audio/audio_source.h"

namespace yeb::audio {

// Null when the bytes are not an ASF file with a WMA audio stream.
std::unique_ptr<AudioSource> openWma(SharedBytes bytes, bool mono);

}  // namespace yeb::audio
