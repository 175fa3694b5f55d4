#pragma once
// The scripts' services for benchmarks: sound is off and quitting, the clipboard and the controls reach
// nothing, so that only the scripts' own work is measured; every draw is 0.
#include "members/script_services.h"

namespace yeb {

class QuietScriptServices final : public ScriptServices {
  public:
    float randomDraw() override { return 0.0f; }
    void requestQuit() override {}
    bool soundEnabled() override { return false; }
    void playMusic(std::int32_t) override {}
    void playSample(std::int32_t) override {}
    std::u16string controlNamesFor(ActionNumber) override { return u"[unassigned]"; }
    void setClipboardText(std::u16string_view) override {}
    bool endRequested() override { return false; }
};

}  // namespace yeb
