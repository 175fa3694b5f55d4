#pragma once
// The one speech voice of the program: the installed voices, the chosen voice, rate and volume, and speak.
// Every call of the synthesiser runs on the voice's own speech thread; what it says plays through a
// 22,050 Hz channel of the mixer. Every speak first drops what is still being said.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/speech/speech_engine.h"

namespace yeb {

// Speak flags: in the background, and drop what is being said first.
inline constexpr std::int32_t SpeakAsync = 1;
inline constexpr std::int32_t SpeakPurgeBeforeSpeak = 2;

// The number createVoice answers when no synthesiser can start.
inline constexpr std::int32_t VoiceUnavailable = 429;

// wpm = clamp(round(175 x 3^(rate / 10)), 80, 450): rate 0 is espeak-ng's usual pace, +-10 three times faster
// or slower within what stays intelligible.
int wordsPerMinute(std::int32_t rate);

class Voice {
  public:
    // Makes the synthesiser on the speech thread, at each createVoice; an engine that cannot start leaves
    // speech off.
    using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;
    Voice(audio::AudioSystem& audio, EngineFactory makeEngine);
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // 0, or VoiceUnavailable with one line on stderr saying why speech is off.
    std::int32_t createVoice();
    void releaseVoice();
    bool exists() const { return thread_.joinable(); }

    // Text in UTF-8. Flags 3 returns at once; flags 2 returns when the channel has played the text (bounded by
    // its length plus a second; at once without an audio device). An empty text only silences the voice.
    void speak(const std::string& text, std::int32_t flags);
    // The attribute texts are not matched: every installed voice is listed.
    std::int32_t getVoices(const std::string& required, const std::string& optional);
    std::string voiceDescription(std::int32_t index) const;
    // Raises error 5 for an index outside the voices getVoices gave.
    void selectVoice(std::int32_t index);
    void setVoiceRate(std::int32_t rate);      // -10 to 10, clamped
    void setVoiceVolume(std::int32_t volume);  // 0 to 100, clamped

  private:
    void run();
    // Runs job on the speech thread; waits for it when wait is set.
    void post(std::function<void()> job, bool wait);
    void purge();

    audio::AudioSystem& audio_;
    EngineFactory makeEngine_;
    std::unique_ptr<SpeechEngine> engine_;
    std::int32_t channel_ = 0;
    std::int32_t volume_ = 100;
    std::vector<std::string> voiceTokens_;

    std::thread thread_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::uint64_t generation_ = 0;  // raised by every purge; a synthesis of an older one aborts
    std::uint64_t jobsDone_ = 0;
    std::uint64_t jobsPosted_ = 0;
};

}  // namespace yeb
