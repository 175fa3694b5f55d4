/*
 * Stands in for the real video, input, sound and voice calls of the front end, so that a test can
 * check which were made and in what order. Calls that act append a line to log through note, with
 * their arguments where they matter, while queries such as adapters, desktopSize or voiceExists
 * answer from fields and leave no entry. A test sets the public fields first, and the private ones
 * remember whether sound and voice are open, so later queries agree with earlier calls.
 */
#pragma once
// A front-end host that writes every call into one ordered log and fails where a test tells it to.
#include <functional>
#include <string>
#include <vector>

#include "app/frontend/front_end_host.h"
#include "base/text.h"

namespace yeb::test {

class RecordingHost final : public FrontEndHost {
  public:
    std::vector<std::string> log;

    int startVideoResult = 0, directInputResult = 0, openGraphicsSystemResult = 0;
    int audioInitsThatSucceed = 1;  // 0: none, 1: the first, 2: only the second (the plain one)
    bool voiceCreates = true;
    int voiceCount = 2;
    std::vector<std::string> adapterNames{"Test adapter"};
    std::vector<DisplayMode> modes;
    bool referenceAvailable = false;
    std::pair<int, int> desktop{1920, 1080};
    std::filesystem::path fontFolder;  // where the last loadMidiFont looked

    // The comma operator writes the log entry before it yields the configured result, so a call
    // that is told to fail still shows up in the log.
    int startVideo() override { return note("startVideo"), startVideoResult; }
    int openInputSystem() override { return note("openInputSystem"), directInputResult; }
    void buildActionMap() override { note("buildActionMap"); }
    int openGraphicsSystem() override { return note("openGraphicsSystem"), openGraphicsSystemResult; }
    void closeGraphicsSystem() override { note("closeGraphicsSystem"); }
    void releaseInputDevices() override { note("releaseInputDevices"); }
    void closeInputSystem() override { note("closeInputSystem"); }
    void stopVideo() override { note("stopVideo"); }

    std::vector<std::string> adapters() override { return adapterNames; }
    std::vector<DisplayMode> displayModes(int) override { return modes; }
    bool deviceTypeAvailable(int, int type) override { return type == 1 || referenceAvailable; }
    std::pair<int, int> desktopSize() override { return desktop; }

    // Gives a fixed 1 while sound is open, not the device number that audioInit was given.
    int audioCurrentDevice() override { return audioOpen_ ? 1 : -1; }
    bool audioInit(int device, int rate, std::uint32_t flags) override {
        note("audioInit " + std::to_string(device) + " " + std::to_string(rate) + " " + std::to_string(flags));
        ++audioAttempts_;
        // The test is for equality, not "at least". With audioInitsThatSucceed at 2, the first
        // attempt compares 2 with 1 and fails, the second succeeds, and a third would fail again
        // and leave sound closed. The count is never reset, not even by audioFree.
        audioOpen_ = audioInitsThatSucceed == audioAttempts_;
        // Keeps the flags of the last success; a failed attempt or audioFree leaves them as they
        // were.
        if (audioOpen_) flags_ = flags;
        return audioOpen_;
    }
    std::uint32_t audioInitFlags() override { return flags_; }
    void tellWithoutSound() override { note("tellWithoutSound"); }
    std::int32_t loadMidiFont(const std::filesystem::path& folder) override {
        note("loadMidiFont");
        fontFolder = folder;
        // A fixed handle, so a later release can be expected in the log as "midiFontFree 7".
        return 7;
    }
    void midiFontFree(std::int32_t font) override { note("midiFontFree " + std::to_string(font)); }
    void audioFree() override {
        note("audioFree");
        audioOpen_ = false;
    }

    bool voiceExists() override { return voice_; }
    std::int32_t createVoice() override {
        note("createVoice");
        // A creation that fails also clears voice_, so voiceExists then says false even if a voice
        // was there before.
        voice_ = voiceCreates;
        return voiceCreates ? 0 : 429;
    }
    void releaseVoice() override {
        note("releaseVoice");
        voice_ = false;
    }
    std::int32_t getVoices() override { return note("getVoices"), voiceCount; }
    std::u16string voiceDescription(std::int32_t index) override { return u"voice " + toText(index); }
    void selectVoice(std::int32_t index) override { note("selectVoice " + std::to_string(index)); }
    void setVoiceRate(std::int32_t rate) override { note("setVoiceRate " + std::to_string(rate)); }
    void setVoiceVolume(std::int32_t volume) override { note("setVoiceVolume " + std::to_string(volume)); }
    void speak(std::u16string_view text, std::int32_t flags) override {
        note("speak \"" + toUtf8(text) + "\" " + std::to_string(flags));
    }

    bool startGame(const std::filesystem::path& saveFile) override {
        note("startGame \"" + saveFile.string() + "\"");
        // Runs after the startGame entry is logged, so whatever it logs comes behind that entry.
        // It also runs before keepRunning is read, so it may still change the result.
        if (duringGame) duringGame();
        return keepRunning;
    }
    bool keepRunning = true;           // false: the game ends the program
    std::function<void()> duringGame;  // what the game does while it plays
    void openWebAddress(const std::string& address) override { note("openWebAddress " + address); }

    // The log from the first entry that starts with prefix, for tests that look at one stretch.
    std::vector<std::string> from(const std::string& prefix) const {
        for (size_t i = 0; i < log.size(); ++i) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test.
            if (log[i].rfind(prefix, 0) == 0) return {log.begin() + static_cast<std::ptrdiff_t>(i), log.end()};
        }
        // No match gives an empty list, so a comparison with the expected entries fails in the
        // normal way.
        return {};
    }

  private:
    void note(const std::string& entry) { log.push_back(entry); }
    bool audioOpen_ = false;
    int audioAttempts_ = 0;
    std::uint32_t flags_ = 0;
    bool voice_ = false;
};

}  // namespace yeb::test
