// The speech voice: purging, waiting and silence with a scripted engine, and espeak-ng itself.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

#include "audio_testing.h"
#include "base/error.h"
#include "platform/speech/espeak_engine.h"
#include "platform/speech/voice.h"
#include "support/temp_folder.h"

namespace yeb::test {
namespace {

using namespace audio;

// Speaks each text as a run of one constant value, in blocks, and notes what it was asked and whether the
// voice cut it short.
struct ScriptedLog {
    // Guards calls: add() takes it itself, so a test that compares calls directly has to take it
    // first, as the tests below do.
    std::mutex lock;
    std::vector<std::string> calls;
    void add(std::string call) {
        std::lock_guard guard(lock);
        calls.push_back(std::move(call));
    }
};

// Holds a reference to the log, so the log has to outlive the engine made from it.
class ScriptedEngine final : public SpeechEngine {
  public:
    // With starts false, start() refuses and hands back "no voice data"; the reason is filled in
    // either way and means something only on a refusal.
    explicit ScriptedEngine(ScriptedLog& log, bool starts = true) : log_(log), starts_(starts) {}
    bool start(std::string& why) override {
        why = "no voice data";
        return starts_;
    }
    std::vector<std::string> voices() override { return {"first voice", "second voice"}; }
    bool selectVoice(const std::string& name) override {
        log_.add("select " + name);
        return true;
    }
    void setWordsPerMinute(int wpm) override { log_.add("wpm " + std::to_string(wpm)); }
    int rate() const override { return 22050; }
    // Pushes up to 20 blocks of 441 frames, 8820 in all, which is 0.4 s at 22050. A sink that
    // returns false ends the text at that block and logs "cut"; "spoke" is logged only once the
    // last block was accepted, so a text leaves one entry or the other.
    void synthesize(const std::string& text, const std::function<bool(std::span<const std::int16_t>)>& sink) override {
        const std::vector<std::int16_t> block(BlockFrames, valueOf(text));
        for (int i = 0; i < Blocks; ++i) {
            if (!sink(block)) {
                log_.add("cut " + text);
                return;
            }
        }
        log_.add("spoke " + text);
    }

    static constexpr int BlockFrames = 441;
    static constexpr int Blocks = 20;  // 0.4 s
    // The length of the text picks its level, so a test can tell texts apart in the mix: "bb"
    // gives 2000 and "aaaa" 4000. Texts up to 32 characters fit a 16-bit sample.
    static std::int16_t valueOf(const std::string& text) { return static_cast<std::int16_t>(1000 * text.size()); }

  private:
    ScriptedLog& log_;
    bool starts_;
};

// Plays the mixer as a device would, keeping everything it produced.
class Listener {
  public:
    explicit Listener(AudioSystem& audio)
        : thread_([this, &audio](std::stop_token stop) {
              while (!stop.stop_requested()) {
                  // Rendered before the lock is taken, so heard() waits for the append at most and
                  // not for the mixer.
                  const auto block = renderFrames(audio, 512);
                  {
                      std::lock_guard guard(lock_);
                      heard_.insert(heard_.end(), block.begin(), block.end());
                  }
                  // 512 frames last about 12 ms at 44100 Hz, so a pause of 0.2 ms plays far faster
                  // than a real device and keeps the tests short.
                  std::this_thread::sleep_for(std::chrono::microseconds(200));
              }
          }) {}
    // Returns a copy, since the thread goes on appending while the test looks at the samples.
    std::vector<std::int16_t> heard() {
        std::lock_guard guard(lock_);
        return heard_;
    }

  private:
    // Declared before thread_, as is heard_: both exist before the thread starts, and the jthread,
    // destroyed first, stops and joins while they are still alive.
    std::mutex lock_;
    std::vector<std::int16_t> heard_;
    std::jthread thread_;
};

// Left-side frames holding exactly value.
std::size_t framesOf(const std::vector<std::int16_t>& stereo, int value) {
    // Samples are interleaved left and right, so a step of two from index 0 stays on the left
    // side.
    std::size_t count = 0;
    for (std::size_t i = 0; i < stereo.size(); i += 2) count += stereo[i] == value;
    return count;
}

class ScriptedVoice : public testing::Test {
  protected:
    void SetUp() override {
        openOffline(audio);
        ASSERT_EQ(voice.createVoice(), 0);
    }
    // The order of these members matters: voice refers to audio, and its engine to log, so voice
    // is declared last and destroyed first.
    AudioSystem audio;
    ScriptedLog log;
    Voice voice{audio, [this] { return std::make_unique<ScriptedEngine>(log); }};
};

TEST_F(ScriptedVoice, WaitingSpeechReturnsWhenItsTextHasBeenHeardAndCutsTheOneBefore) {
    Listener listener(audio);
    voice.speak("aaaa", SpeakAsync | SpeakPurgeBeforeSpeak);
    // Without SpeakAsync the call blocks until the text was played, so the copy taken next already
    // holds the whole of it.
    voice.speak("bb", SpeakPurgeBeforeSpeak);
    const auto heard = listener.heard();
    // Played at twice its rate, each frame of the text is heard twice; the edges blend with silence.
    EXPECT_GE(framesOf(heard, 2000), 2u * ScriptedEngine::BlockFrames * ScriptedEngine::Blocks - 2);
    // A complete text gives 2 * 441 * 20 = 17640 frames of its value, with two allowed for the
    // blended edges. The first text has to stay below the 17638 that the second has to reach.
    EXPECT_LT(framesOf(heard, 4000), 2u * ScriptedEngine::BlockFrames * ScriptedEngine::Blocks - 2)
        << "the first text does not play to its end";
    EXPECT_EQ(heard.back(), 0) << "the channel has run dry";
}

TEST_F(ScriptedVoice, EmptyTextSilencesTheVoiceAtOnce) {
    voice.speak("aaaa", SpeakAsync | SpeakPurgeBeforeSpeak);
    voice.speak("", SpeakAsync | SpeakPurgeBeforeSpeak);
    // No Listener runs in this test, so a call that waited for playback here would never return.
    voice.speak("", SpeakPurgeBeforeSpeak);  // nothing to wait for
    // "aaaa" would fill 17640 frames with 4000, so 4096 silent ones show that it was purged and
    // not merely delayed.
    EXPECT_TRUE(silent(renderFrames(audio, 4096)));
}

TEST_F(ScriptedVoice, VolumeScalesTheSpeechAndRateBecomesWordsPerMinute) {
    // Leaves no entry in the log: the volume is applied to the samples after the engine made them,
    // so "bb" is heard at 1000 instead of 2000.
    voice.setVoiceVolume(50);
    voice.setVoiceRate(10);
    voice.setVoiceRate(-10);
    voice.setVoiceRate(0);
    // A rate past the end of the range is clamped: 99 gives the same 450 words per minute as 10.
    voice.setVoiceRate(99);
    ASSERT_EQ(voice.getVoices("", ""), 2);
    EXPECT_EQ(voice.voiceDescription(1), "second voice");
    voice.selectVoice(1);
    // With two voices the last index is 1. The refused call adds no "select" entry to the log, so
    // the index is checked before the engine is asked.
    EXPECT_THROW(voice.selectVoice(2), Error);
    {
        Listener listener(audio);
        voice.speak("bb", SpeakPurgeBeforeSpeak);
        EXPECT_GT(framesOf(listener.heard(), 1000), 1000u);
        EXPECT_EQ(framesOf(listener.heard(), 2000), 0u);
    }
    std::lock_guard guard(log.lock);
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"wpm 450", "wpm 80", "wpm 175", "wpm 450", "select second voice", "spoke bb"}));
}

TEST_F(ScriptedVoice, ReleasingDuringSpeechStopsItAndAFreshVoiceStartsOver) {
    voice.speak("aaaa", SpeakAsync | SpeakPurgeBeforeSpeak);
    voice.releaseVoice();
    EXPECT_FALSE(voice.exists());
    voice.speak("aaaa", SpeakAsync | SpeakPurgeBeforeSpeak);  // no voice: nothing happens
    EXPECT_TRUE(silent(renderFrames(audio, 2048)));
    ASSERT_EQ(voice.createVoice(), 0);
    EXPECT_EQ(voice.getVoices("", ""), 2);
}

TEST(Voice, WithoutAnAudioDeviceWaitingSpeechReturnsAtOnce) {
    AudioSystem audio;  // never opened
    ScriptedLog log;
    Voice voice(audio, [&] { return std::make_unique<ScriptedEngine>(log); });
    ASSERT_EQ(voice.createVoice(), 0);
    // Nothing takes samples from an unopened system, so a wait for the text to be heard would hang
    // the test.
    voice.speak("Quit", SpeakPurgeBeforeSpeak);
    std::lock_guard guard(log.lock);
    EXPECT_TRUE(log.calls.empty()) << "nothing synthesised for no one";
}

TEST(Voice, AnEngineThatCannotStartLeavesSpeechOffWithAReason) {
    AudioSystem audio;
    ScriptedLog log;
    Voice voice(audio, [&] { return std::make_unique<ScriptedEngine>(log, false); });
    // The reason is printed during createVoice(), so capturing has to begin before it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(voice.createVoice(), VoiceUnavailable);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Speech is off: no voice data\n");
    EXPECT_FALSE(voice.exists());
}

// Collects a whole text: the sink accepts each block, so the engine is never told to stop early.
std::vector<std::int16_t> synthesize(EspeakEngine& engine, const std::string& text) {
    std::vector<std::int16_t> pcm;
    engine.synthesize(text, [&](std::span<const std::int16_t> block) {
        pcm.insert(pcm.end(), block.begin(), block.end());
        return true;
    });
    return pcm;
}

TEST(Espeak, SpeaksEnglishAtASteadyLengthAndFasterAtHigherRates) {
    EspeakEngine engine;
    std::string why;
    ASSERT_TRUE(engine.start(why)) << why;
    EXPECT_EQ(engine.rate(), 22050);
    const auto voices = engine.voices();
    ASSERT_FALSE(voices.empty());
    EXPECT_NE(voices.front().find("English"), std::string::npos) << voices.front();
    const auto menu = synthesize(engine, "Main Menu");
    EXPECT_GT(*std::max_element(menu.begin(), menu.end()), 1000);
    const auto again = synthesize(engine, "Main Menu");
    // Two runs of the same text may differ a little in length, hence a margin of 5% instead of
    // equality.
    EXPECT_NEAR(static_cast<double>(again.size()), static_cast<double>(menu.size()),
                0.05 * static_cast<double>(menu.size()));
    std::vector<std::size_t> lengths;
    for (int rate : {-10, 0, 10}) {
        // The slowest rate comes first, so the lengths have to fall from one entry to the next.
        engine.setWordsPerMinute(wordsPerMinute(rate));
        lengths.push_back(synthesize(engine, "Load Saved Game").size());
    }
    EXPECT_GT(lengths[0], lengths[1]);
    EXPECT_GT(lengths[1], lengths[2]);
}

TEST(Espeak, VolumeZeroIsSilentThroughTheMixer) {
    AudioSystem audio;
    openOffline(audio);
    Voice voice(audio, [] { return std::make_unique<EspeakEngine>(); });
    ASSERT_EQ(voice.createVoice(), 0);
    voice.setVoiceVolume(0);
    // The waiting speak() below needs someone to play the mixer, even when what is played is
    // silence.
    Listener listener(audio);
    voice.speak("Quit", SpeakPurgeBeforeSpeak);
    EXPECT_TRUE(silent(listener.heard()));
}

TEST(Espeak, AVoiceReleasedAndCreatedAgainSpeaks) {
    AudioSystem audio;
    openOffline(audio);
    Voice voice(audio, [] { return std::make_unique<EspeakEngine>(); });
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(voice.createVoice(), 0);
        EXPECT_GT(voice.getVoices("", ""), 0);
        // Made anew in each round, so the sound of the first round cannot satisfy the check of the
        // second.
        Listener listener(audio);
        voice.speak("Main Menu", SpeakPurgeBeforeSpeak);
        EXPECT_GT(peak(listener.heard(), 0), 1000);
        voice.releaseVoice();
    }
}

TEST(Espeak, WithoutVoiceDataCreateVoiceFails) {
    AudioSystem audio;
    // A folder without voice data makes the real engine's start fail. The text after the prefix is
    // the engine's own, so just the prefix is checked.
    TempFolder empty;
    Voice voice(audio, [&] { return std::make_unique<EspeakEngine>(empty.path()); });
    testing::internal::CaptureStderr();
    EXPECT_EQ(voice.createVoice(), VoiceUnavailable);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Speech is off: "), std::string::npos);
}

}  // namespace
}  // namespace yeb::test
