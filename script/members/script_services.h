#pragma once
// What scripts need from the application shell: the random source, the quit and sound-on flags, music and
// sample playback, the names of the controls bound to an input action, and the clipboard. The program binds
// them once; tests bind fakes. An empty member is not called (an empty randomDraw draws 0).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace yeb {

struct ScriptServices {
    std::function<float()> randomDraw;  // [0, 1), the program's one random source
    std::function<void()> requestQuit;  // the frame loop ends after the current frame
    std::function<bool()> soundEnabled;
    // The sound resource to play as music, -1 to stop it; raises for a resource of the sample kind.
    std::function<void(std::int32_t sound)> playMusic;
    // A new channel of the sample of a sound resource, played once at the sound volume.
    std::function<void(std::int32_t sound)> playSample;
    // The controls bound to an input action joined by " or ", "[unassigned]" when none is.
    std::function<std::u16string(std::int32_t action)> controlNamesFor;
    // Replaces the clipboard's content with the text.
    std::function<void(std::u16string_view text)> setClipboardText;
};

}  // namespace yeb
