#pragma once
// What scripts need from the application shell: the random source, quitting, the sound switch, music and
// sample playback, the names of the controls bound to an input action, the clipboard, and whether the program
// is to end (the run budget's watch, asked now and then while a run works). The program
// implements it once (app/root/program_script_services.h); each test implements it with a fake that decides every
// answer. Nothing is optional: a script that draws a number, quits or plays a sound always reaches the shell.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/action_number.h"
#include "script/run_budget.h"

namespace yeb {

class ScriptServices : public RunWatch {
  public:
    virtual float randomDraw() = 0;   // [0, 1), the program's one random source
    virtual void requestQuit() = 0;   // the frame loop ends after the current frame
    virtual bool soundEnabled() = 0;  // the player's switch: with it off, the scripts' music and sounds do nothing
    // The sound resource to play as music, -1 to stop it; raises for a resource of the sample kind.
    virtual void playMusic(std::int32_t sound) = 0;
    // A new channel of the sample of a sound resource, played once at the sound volume.
    virtual void playSample(std::int32_t sound) = 0;
    // The controls bound to an input action joined by " or ", "[unassigned]" when none is.
    virtual std::u16string controlNamesFor(ActionNumber action) = 0;
    // Replaces the clipboard's content with the text.
    virtual void setClipboardText(std::u16string_view text) = 0;
    // endRequested (RunWatch): true once the program is asked to end (a termination signal, the window's close
    // box); from then on every run stops where it is and play ends after the frame.

  protected:
    ~ScriptServices() = default;
};

}  // namespace yeb
