#include "platform/speech/voice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>

#include "base/error.h"

namespace yeb {

int wordsPerMinute(std::int32_t rate) {
    const double clamped = std::clamp(rate, -10, 10);
    const double wpm = std::nearbyint(175.0 * std::pow(3.0, clamped / 10.0));
    return std::clamp(static_cast<int>(wpm), 80, 450);
}

Voice::Voice(audio::AudioSystem& audio, EngineFactory makeEngine) : audio_(audio), makeEngine_(std::move(makeEngine)) {}

Voice::~Voice() {
    releaseVoice();
}

void Voice::run() {
    std::unique_lock guard(lock_);
    for (;;) {
        changed_.wait(guard, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        guard.unlock();
        job();
        guard.lock();
        ++jobsDone_;
        changed_.notify_all();
    }
}

void Voice::post(std::function<void()> job, bool wait) {
    std::unique_lock guard(lock_);
    jobs_.push_back(std::move(job));
    const std::uint64_t ticket = ++jobsPosted_;
    changed_.notify_all();
    if (wait) changed_.wait(guard, [&] { return jobsDone_ >= ticket; });
}

std::int32_t Voice::createVoice() {
    releaseVoice();
    {
        std::lock_guard guard(lock_);
        stopping_ = false;
        jobs_.clear();
        jobsDone_ = jobsPosted_ = 0;
    }
    // The speech thread runs only the jobs posted to it: the synthesiser is its own, the queue is shared under
    // lock_, and the mixer is reached only through its locked calls.
    thread_ = std::thread([this] { run(); });
    bool started = false;
    std::string why;
    post(
        [&] {
            engine_ = makeEngine_();
            started = engine_->start(why);
            if (!started) engine_.reset();
        },
        true);
    if (!started) {
        std::cerr << "Speech is off: " << why << "\n";
        releaseVoice();
        return VoiceUnavailable;
    }
    volume_ = 100;
    channel_ = audio_.pushStreamCreate(engine_->rate(), 1);
    return 0;
}

void Voice::releaseVoice() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard guard(lock_);
        ++generation_;  // a synthesis under way aborts at its next block
        jobs_.clear();
        stopping_ = true;
        changed_.notify_all();
    }
    thread_.join();
    engine_.reset();
    voiceTokens_.clear();
    if (channel_ != 0) audio_.streamFree(channel_);
    channel_ = 0;
}

void Voice::purge() {
    std::lock_guard guard(lock_);
    ++generation_;
    jobsDone_ += jobs_.size();  // dropped jobs count as done for whoever waits on a later one
    jobs_.clear();
    if (channel_ != 0) audio_.pushStreamClear(channel_);
}

void Voice::speak(const std::string& text, std::int32_t flags) {
    if (!exists()) return;
    if (flags & SpeakPurgeBeforeSpeak) purge();
    if (text.empty() || channel_ == 0) return;  // without an audio device nothing would be heard
    std::uint64_t generation = 0;
    {
        std::lock_guard guard(lock_);
        generation = generation_;
    }
    const bool wait = (flags & SpeakAsync) == 0;
    std::size_t frames = 0;
    post(
        [this, text, generation, &frames, wait] {
            std::size_t made = 0;
            engine_->synthesize(text, [&](std::span<const std::int16_t> pcm) {
                // Checked and written under the lock a purge takes, so nothing of a purged text slips in after it.
                std::lock_guard guard(lock_);
                if (generation != generation_) return false;
                audio_.pushStreamWrite(channel_, pcm);
                audio_.channelPlay(channel_, false);
                made += pcm.size();
                return true;
            });
            if (wait) frames = made;
        },
        wait);
    if (!wait || channel_ == 0) return;
    // The channel plays out what was made; a stalled device cannot hold the caller past the text's length.
    const auto limit = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(1000 + frames * 1000 / static_cast<std::size_t>(engine_->rate()));
    while (audio_.channelIsActive(channel_) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

std::int32_t Voice::getVoices(const std::string&, const std::string&) {
    if (!exists()) return 0;
    post([this] { voiceTokens_ = engine_->voices(); }, true);
    return static_cast<std::int32_t>(voiceTokens_.size());
}

std::string Voice::voiceDescription(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= voiceTokens_.size()) return {};
    return voiceTokens_[static_cast<std::size_t>(index)];
}

void Voice::selectVoice(std::int32_t index) {
    if (!exists() || index < 0 || static_cast<std::size_t>(index) >= voiceTokens_.size()) raise(err::InvalidArgument);
    const std::string name = voiceTokens_[static_cast<std::size_t>(index)];
    post([this, name] { engine_->selectVoice(name); }, true);
}

void Voice::setVoiceRate(std::int32_t rate) {
    if (!exists()) return;
    const int wpm = wordsPerMinute(rate);
    post([this, wpm] { engine_->setWordsPerMinute(wpm); }, true);
}

void Voice::setVoiceVolume(std::int32_t volume) {
    volume_ = std::clamp(volume, 0, 100);
    if (channel_ != 0) audio_.channelSetAttributes(channel_, 0, volume_, 0);
}

}  // namespace yeb
