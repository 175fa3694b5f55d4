#pragma once
// A speech engine that never starts, for tests that play the program with its voice off whatever the settings ask:
// createVoice then answers VoiceUnavailable, as it does on a machine without voice data.
#include <memory>

#include "platform/speech/speech_engine.h"

namespace yeb::test {

class MuteSpeech final : public SpeechEngine {
  public:
    static std::unique_ptr<SpeechEngine> make() { return std::make_unique<MuteSpeech>(); }

    bool start(std::string& why) override {
        why = "this test plays without a voice";
        return false;
    }
    std::vector<std::string> voices() override { return {}; }
    bool selectVoice(const std::string&) override { return false; }
    void setWordsPerMinute(int) override {}
    int rate() const override { return 22050; }
    void synthesize(const std::string&, const std::function<bool(std::span<const std::int16_t>)>&) override {}
};

}  // namespace yeb::test
