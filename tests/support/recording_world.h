#pragma once
// The world's services for tests: every call is kept in order, and each answer is one the test chose.
// Scripts return scriptResult's value (nothing by default) after onScript has run inside the call, as a real
// event script may change the world there; draws come from draws in order, 0 once they run out (every draw
// is counted) or from source when set; the voice is on; text lays out one glyph per character (its code minus 32), a
// pilcrow starting a new line, unless layout says otherwise.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "world/world_services.h"

namespace yeb::test {

class RecordingWorld : public WorldServices {
  public:
    std::vector<ScriptRun> scripts;
    std::function<void(const ScriptRun&)> onScript;
    std::function<Variant(const ScriptRun&)> scriptResult;
    std::vector<float> draws;
    std::size_t drawsTaken = 0;
    std::function<float()> source;  // when set, every draw comes from it instead
    std::vector<std::u16string> spoken;
    bool voice = true;
    std::int32_t cameraUpdates = 0;
    std::vector<std::pair<bool, bool>> viewRecalcs;
    std::vector<std::int32_t> channels;
    std::vector<std::int32_t> sounds;
    std::vector<std::int32_t> wrapWidths;  // of every layoutText call
    std::function<LaidOutText(std::u16string_view text)> layout;
    std::vector<std::u16string> messages;
    std::vector<std::u16string> errors;
    std::vector<std::int32_t> weatherPlaced;

    Variant runScript(const ScriptRun& run) override {
        scripts.push_back(run);
        if (onScript) onScript(run);
        return scriptResult ? scriptResult(run) : Variant{};
    }
    float random() override {
        const std::size_t taken = drawsTaken++;
        if (source) return source();
        return taken < draws.size() ? draws[taken] : 0.0f;
    }
    void speak(std::u16string_view text, std::int32_t) override { spoken.emplace_back(text); }
    bool voiceEnabled() override { return voice; }
    void updateCameraTarget() override { ++cameraUpdates; }
    void recalcView(bool fill, bool music) override { viewRecalcs.emplace_back(fill, music); }
    void playChannel(std::int32_t channel) override { channels.push_back(channel); }
    void playSound(std::int32_t sound) override { sounds.push_back(sound); }
    LaidOutText layoutText(std::int32_t, std::u16string_view text, std::int32_t wrapWidth) override {
        wrapWidths.push_back(wrapWidth);
        if (layout) return layout(text);
        LaidOutText laid;
        laid.lineCount = 1;
        for (const char16_t c : text) {
            laid.glyphs.push_back(static_cast<std::uint8_t>(c - 32));
            if (c == u'\u00B6') ++laid.lineCount;
        }
        return laid;
    }
    void postMessage(std::u16string_view text) override { messages.emplace_back(text); }
    void logError(std::u16string_view text) override { errors.emplace_back(text); }
    void placeWeather(std::int32_t map) override { weatherPlaced.push_back(map); }
};

}  // namespace yeb::test
