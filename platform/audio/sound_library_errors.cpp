#include "platform/audio/sound_library_errors.h"

#include <alsa/asoundlib.h>

#include <mutex>

namespace yeb::audio {

namespace {

void dropError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void quietenSoundLibrary() {
    static std::once_flag once;
    // SDL loads the same shared library when it opens its ALSA output, so the handler set here is the one it meets.
    std::call_once(once, [] { snd_lib_error_set_handler(&dropError); });
}

}  // namespace yeb::audio
