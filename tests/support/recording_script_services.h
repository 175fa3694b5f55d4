#pragma once
// The scripts' services for tests: every call that reaches the shell is kept in order ("quit", "music 3",
// "sample 1"), and each answer is one the test chose. Draws come from draws in order, afterDraws once they run
// out; sound is on; a control is named by controlNames, "[unassigned]" when it is not there; the clipboard is
// the text last put on it; the program is to end once endAsked is set.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "members/script_services.h"

namespace yeb::test {

class RecordingScriptServices : public ScriptServices {
  public:
    std::deque<float> draws;
    float afterDraws = 0.5f;
    bool soundOn = true;
    std::map<ActionNumber, std::u16string> controlNames;
    std::u16string clipboard;
    std::vector<std::string> calls;
    bool endAsked = false;  // what endRequested answers

    float randomDraw() override {
        if (draws.empty()) return afterDraws;
        const float draw = draws.front();
        draws.pop_front();
        return draw;
    }
    void requestQuit() override { calls.emplace_back("quit"); }
    bool soundEnabled() override { return soundOn; }
    void playMusic(std::int32_t sound) override { calls.push_back("music " + std::to_string(sound)); }
    void playSample(std::int32_t sound) override { calls.push_back("sample " + std::to_string(sound)); }
    std::u16string controlNamesFor(ActionNumber action) override {
        const auto found = controlNames.find(action);
        return found == controlNames.end() ? std::u16string(u"[unassigned]") : found->second;
    }
    void setClipboardText(std::u16string_view text) override { clipboard = text; }
    bool endRequested() override { return endAsked; }
};

}  // namespace yeb::test
