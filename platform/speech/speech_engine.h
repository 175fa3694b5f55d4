#pragma once
// What the voice needs of a speech synthesiser. Every call comes from the voice's one speech thread.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace yeb {

class SpeechEngine {
  public:
    virtual ~SpeechEngine() = default;
    // False, with why, when the synthesiser cannot speak at all (no voice data).
    virtual bool start(std::string& why) = 0;
    // Installed voices by name, in the order they are offered to the player.
    virtual std::vector<std::string> voices() = 0;
    virtual bool selectVoice(const std::string& name) = 0;
    virtual void setWordsPerMinute(int wpm) = 0;
    // Mono 16-bit PCM at this rate.
    virtual int rate() const = 0;
    // Speaks UTF-8 text as plain text, handing PCM to sink as it is made; sink answers false to abort.
    virtual void synthesize(const std::string& text,
                            const std::function<bool(std::span<const std::int16_t>)>& sink) = 0;
};

}  // namespace yeb
