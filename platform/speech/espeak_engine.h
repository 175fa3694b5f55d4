#pragma once
// espeak-ng in synchronous mode: its PCM comes back through a callback and goes into the mixer. The library
// keeps global state, so one engine is used at a time, and it is started once per process. Its noise source
// runs on from one text to the next: the same texts in the same order from the start of a process give the
// same samples, one text spoken twice does not.
#include <filesystem>
#include <optional>

#include "platform/speech/speech_engine.h"

namespace yeb {

class EspeakEngine final : public SpeechEngine {
  public:
    // dataFolder: where espeak-ng's voice data lies; nothing for its installed place.
    explicit EspeakEngine(std::optional<std::filesystem::path> dataFolder = std::nullopt);
    ~EspeakEngine() override;
    EspeakEngine(const EspeakEngine&) = delete;
    EspeakEngine& operator=(const EspeakEngine&) = delete;

    bool start(std::string& why) override;
    std::vector<std::string> voices() override;
    bool selectVoice(const std::string& name) override;
    void setWordsPerMinute(int wpm) override;
    int rate() const override { return rate_; }
    void synthesize(const std::string& text, const std::function<bool(std::span<const std::int16_t>)>& sink) override;

  private:
    std::optional<std::filesystem::path> dataFolder_;
    bool started_ = false;
    int rate_ = 22050;
};

}  // namespace yeb
