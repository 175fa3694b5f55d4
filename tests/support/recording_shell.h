#pragma once
// The shell's services for tests: every call is kept, and each answer is one the test chose. Scripts run
// onScript inside the call when set; an interpolation is written (kept) unless onInterpolation says otherwise;
// a colour interpolation gives its target unless colourLerp is set; nothing collides unless collision says
// so; a saved game loads (0) unless loadResult is set; music plays what onMusic does, nothing by default.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/shell_services.h"

namespace yeb::test {

class RecordingShell : public ShellServices {
  public:
    std::vector<ScriptRun> scripts;
    std::function<void(const ScriptRun&)> onScript;
    std::vector<std::pair<std::u16string, Variant>> interpolations;  // property, value
    std::function<bool(const LerpRecord&, const Variant&)> onInterpolation;
    std::function<std::int32_t(std::int32_t from, std::int32_t to, float t)> colourLerp;
    std::function<bool(std::int32_t map, const Rect& rect, std::int32_t level)> collision;
    std::int32_t screenUpdates = 0;
    std::vector<std::int32_t> keys;
    std::vector<bool> windowLayouts;  // fillContents of each
    std::vector<std::filesystem::path> loads;
    std::function<std::int32_t(const std::filesystem::path& path)> loadResult;
    std::vector<std::int32_t> music;
    std::function<void(std::int32_t sound)> onMusic;
    std::int32_t frames = 0;
    std::vector<std::u16string> errors;

    void runScript(const ScriptRun& run) override {
        scripts.push_back(run);
        if (onScript) onScript(run);
    }
    bool applyInterpolation(const LerpRecord& record, const Variant& value) override {
        interpolations.emplace_back(record.property, value);
        return onInterpolation ? onInterpolation(record, value) : true;
    }
    std::int32_t colorLerp(std::int32_t from, std::int32_t to, float t) override {
        return colourLerp ? colourLerp(from, to, t) : to;
    }
    bool collisionHits(std::int32_t map, const Rect& rect, std::int32_t level) override {
        return collision ? collision(map, rect, level) : false;
    }
    void updateInterfaceScreens() override { ++screenUpdates; }
    void keyPress(std::int32_t keyAscii) override { keys.push_back(keyAscii); }
    void initBuiltinWindows(bool fillContents) override { windowLayouts.push_back(fillContents); }
    std::int32_t loadGame(const std::filesystem::path& path) override {
        loads.push_back(path);
        return loadResult ? loadResult(path) : 0;
    }
    void playMusic(std::int32_t sound) override {
        music.push_back(sound);
        if (onMusic) onMusic(sound);
    }
    void renderFrame() override { ++frames; }
    void logError(std::u16string_view text) override { errors.emplace_back(text); }
};

}  // namespace yeb::test
