#pragma once
// The sound library under SDL's ALSA output writes its own complaints to stderr, a dozen lines and more on a
// machine without a sound card. The program says in one line of its own when it plays without sound, so theirs
// are dropped: this gives the library an error handler that drops them, once for the process.
namespace yeb::audio {

void quietenSoundLibrary();

}  // namespace yeb::audio
