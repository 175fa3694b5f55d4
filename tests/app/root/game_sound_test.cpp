// A game run's sound and speech: the game's sounds loaded into the program's mixer and heard through the
// shell's, the scripts' and the world's seams at the player's volume, nothing with sound off, and the voice
// speaking the windows' texts only when it is on and started. Once more through a whole headless game.
#include <gtest/gtest.h>

#include <mutex>
#include <sstream>

#include "app/platforms/headless_platform.h"
#include "app/root/game_session.h"
#include "app/root/game_sound.h"
#include "app/root/program_script_services.h"
#include "base/error.h"
#include "base/message_box.h"
#include "base/text.h"
#include "script/compiler.h"
#include "support/container_writer.h"
#include "support/data_file_writer.h"
#include "support/game_information_writer.h"
#include "support/sound_writer.h"
#include "support/temp_folder.h"

namespace yeb {
namespace {

using namespace test;

// Checks sound without a sound device by pulling frames out of the mixer and measuring how loud
// they are. A test writes tones into the game's sound table, loads them, which gives them handles,
// then plays them and renders; nothing is mixed until it renders, so plays started before one
// render sound together. Speech goes to an engine that logs texts from the speech thread, so a
// test has to wait for that thread before it reads the log. The last fixture packs a small game
// into a container and runs it through a whole session.
std::vector<std::int16_t> heard(audio::AudioSystem& audio, std::size_t frames = 4410) {
    // A frame holds two values, one for each channel, so the default 4410 frames make 8820 values.
    std::vector<std::int16_t> out(frames * 2);
    audio.render(out.data(), frames);
    return out;
}

// The loudest value of either channel, regardless of sign; an empty buffer gives 0. Values are
// widened to int first, so -32768 counts as 32768, which 16 bits could not hold.
int peak(const std::vector<std::int16_t>& stereo) {
    int best = 0;
    for (const std::int16_t value : stereo) best = std::max(best, std::abs(int{value}));
    return best;
}

// Notes every text it is asked to say; it says nothing aloud.
struct SpokenLog {
    // Texts are added on the speech thread and read on the test's, so both sides take this lock.
    std::mutex lock;
    std::vector<std::string> texts;
};

// Reports success for every request, so the voice under test takes it for a working engine.
class RecordingEngine final : public SpeechEngine {
  public:
    explicit RecordingEngine(SpokenLog& log) : log_(log) {}
    bool start(std::string&) override { return true; }
    std::vector<std::string> voices() override { return {"plain"}; }
    bool selectVoice(const std::string&) override { return true; }
    void setWordsPerMinute(int) override {}
    int rate() const override { return 22050; }
    // The function that would receive the samples is never called, so speech adds nothing to what
    // the mixer renders.
    void synthesize(const std::string& text, const std::function<bool(std::span<const std::int16_t>)>&) override {
        std::lock_guard guard(log_.lock);
        log_.texts.push_back(text);
    }

  private:
    // Not owned: the log must outlive the engine. Both fixtures declare it before the voice, which
    // is therefore destroyed first.
    SpokenLog& log_;
};

// Sound 0 is a short sample, 1 a looping stream.
class GameSoundBinding : public testing::Test {
  protected:
    // Also called in the middle of a test to start over. Loading empties the sample's bytes, so
    // they have to be written again before another bind.
    void SetUp() override {
        audio.initWithoutOutput(audio::OutputRate, 0);
        data.soundResources.resize(2);
        SoundResource& bang = data.soundResources[0];
        bang.name = u"Bang";
        // Leaves room for the two simultaneous plays that TwoPlaysOfASampleAreHeardTogether needs.
        bang.maxPlaybacks = 2;
        bang.data = writeWav(44100, 1, 16, sineFrames(44100, 1, 441.0, 0.5, 44100));
        SoundResource& tune = data.soundResources[1];
        tune.name = u"Tune";
        tune.kind = SoundStream;
        tune.loop = 1;
        tune.data = writeWav(44100, 1, 16, sineFrames(44100, 1, 882.0, 0.5, 44100));
    }
    // Kept out of SetUp so that a test can change the settings before the sounds are loaded.
    void bind() {
        for (std::int32_t i = 0; i < 2; ++i) loadGameSound(sound, i);
    }

    audio::AudioSystem audio;
    SpokenLog spoken;
    // The voice gets a factory rather than an engine; whichever engines it makes, their texts land
    // in the one log.
    Voice voice{audio, [this] { return std::make_unique<RecordingEngine>(spoken); }};
    AudioSettings settings;
    GameData data;
    GameState state;
    // Built before a test touches the settings, yet it must obey them: tests change the volume and
    // the switches afterwards.
    GameSound sound{audio, &voice, settings, data, state};
    RandomSource random;
    InputDevices devices;
    ProgramScriptServices scripts{{.random = random, .state = state, .sound = sound, .devices = devices}};
};

// The mixer has its own copy of a loaded sample, so the game's bytes can go. A stream is read
// while it plays, so its bytes must stay in the table.
TEST_F(GameSoundBinding, LoadedSoundsGetHandlesAndTheSampleDropsItsBytes) {
    bind();
    EXPECT_NE(data.soundResources[0].handle, 0);
    EXPECT_NE(data.soundResources[1].handle, 0);
    EXPECT_TRUE(data.soundResources[0].data.empty());
    EXPECT_FALSE(data.soundResources[1].data.empty()) << "a stream goes on reading its bytes";
}

TEST_F(GameSoundBinding, ItemAndScriptSoundsPlayOnNewChannelsAtThePlayersVolume) {
    struct Case {
        const char* name;
        std::int16_t soundEnabled;
        std::int32_t volume;
        std::int32_t index;
        bool heard;
    };
    // The table has two sounds, so index 2 is the first one past its end and -1 stands for none.
    // These, like the stream, must be passed over quietly by both ways in.
    const Case cases[] = {
        {"a sample", -1, 100, 0, true},           {"at volume 0", -1, 0, 0, false},
        {"with sound off", 0, 100, 0, false},     {"a stream is no sample", -1, 100, 1, false},
        {"outside the table", -1, 100, 2, false}, {"no sound", -1, 100, -1, false},
    };
    for (const Case& c : cases) {
        for (const bool fromScript : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromScript ? ", from a script" : ", from the world"));
            // A fresh mixer for each round: the sample is far longer than the 4410 frames
            // rendered, so one left over from the round before would be heard in the silent cases.
            audio.free();
            SetUp();
            settings.soundEnabled = c.soundEnabled;
            settings.soundVolume = c.volume;
            bind();
            if (fromScript) {
                scripts.playSample(c.index);
            } else {
                playGameSample(sound, c.index);
            }
            // A half-scale tone peaks near 16384 at full volume, so 1000 separates sound from
            // silence with a wide margin.
            EXPECT_EQ(peak(heard(audio)) > 1000, c.heard);
        }
    }
}

TEST_F(GameSoundBinding, TwoPlaysOfASampleAreHeardTogether) {
    bind();
    playGameSample(sound, 0);
    playGameSample(sound, 0);
    // One play alone stays near 16384. Passing 25000 takes both, started before the same render so
    // that their waves line up.
    EXPECT_GT(peak(heard(audio)), 25000) << "two channels of the half-scale tone add up";
}

TEST_F(GameSoundBinding, MapMusicPlaysWhileSoundIsOn) {
    bind();
    playGameMusic(sound, 1);
    EXPECT_EQ(state.currentMusic, 1);
    EXPECT_GT(peak(heard(audio)), 10000);
    // Index -1 stops the tune and is also what the state keeps when there is no music.
    playGameMusic(sound, -1);
    EXPECT_EQ(state.currentMusic, -1);
    EXPECT_LT(peak(heard(audio)), 100);
    // A sample is no music: the script sees the error.
    EXPECT_THROW(scripts.playMusic(0), Error);
    EXPECT_TRUE(scripts.soundEnabled());
}

// The music is the game's, which a save keeps; only hearing it is the player's switch.
TEST_F(GameSoundBinding, SoundOffPlaysNoMusicYetTheGameKeepsItAndTellsTheScripts) {
    settings.soundEnabled = 0;
    bind();
    playGameMusic(sound, 1);
    EXPECT_EQ(state.currentMusic, 1);
    EXPECT_LT(peak(heard(audio)), 100);
    // Index 0 makes the scripts' playMusic throw while sound is on; with sound off the same sample
    // just leaves the game without music.
    for (const std::int32_t noMusic : {0, 2, -1}) {
        SCOPED_TRACE(noMusic);
        // Set again each round, so the -1 below must come from this call and not from the previous
        // one.
        state.currentMusic = 1;
        EXPECT_NO_THROW(playGameMusic(sound, noMusic)) << "a sample, an index outside the table, none";
        EXPECT_EQ(state.currentMusic, -1);
    }
    EXPECT_FALSE(scripts.soundEnabled());
    // Playing by handle rather than by index must respect the switch too.
    playGameChannel(sound, data.soundResources[1].handle);
    EXPECT_LT(peak(heard(audio)), 100);
}

TEST_F(GameSoundBinding, TheVoiceSpeaksOnlyWhenItIsOnAndStarted) {
    struct Case {
        std::int16_t voiceEnabled;
        bool started;
        bool speaks;
    };
    // The last case needs a voice that is not started, which holds because the first two release
    // theirs at the end of their rounds.
    for (const Case c : {Case{-1, true, true}, Case{0, true, false}, Case{-1, false, false}}) {
        SCOPED_TRACE(std::to_string(c.voiceEnabled) + (c.started ? " started" : " not started"));
        settings.voiceEnabled = c.voiceEnabled;
        if (c.started) {
            ASSERT_EQ(voice.createVoice(), 0);
        }
        bind();
        EXPECT_EQ(gameVoiceOn(sound), c.speaks);
        // The call may return before anything is spoken, hence the wait on the next line. The
        // UTF-16 text reaches the engine as UTF-8, where the accented letter becomes the two bytes
        // c3 a9.
        speakGameText(sound, u"Caf\u00e9", SpeakAsync | SpeakPurgeBeforeSpeak);
        voice.getVoices({}, {});  // waits for the speech thread's earlier jobs
        std::lock_guard guard(spoken.lock);
        EXPECT_EQ(spoken.texts, c.speaks ? std::vector<std::string>{"Caf\xc3\xa9"} : std::vector<std::string>{});
        spoken.texts.clear();
        voice.releaseVoice();
    }
}

// A game whose new-game script starts the music "Tune" and shows a message, played headless in this process.
struct SoundingGame : testing::Test {
    TempFolder folder;
    // Built from folder, so it has to be declared after it.
    std::filesystem::path container = folder / "DATA.YRC";
    audio::AudioSystem audio;
    SpokenLog spoken;
    Voice voice{audio, [this] { return std::make_unique<RecordingEngine>(spoken); }};

    SoundingGame() {
        ContainerSpec game = minimalGame();
        SoundSpec tune;
        tune.id = makeIdentifier(9);
        // The script below asks for its music by this name, so the two must match.
        tune.name = u"Tune";
        tune.kind = SoundStream;
        tune.loop = 1;
        tune.data = writeWav(44100, 1, 16, sineFrames(44100, 1, 882.0, 0.5, 44100));
        game.entries.emplace_back("1.yso", writeSoundFile(tune));
        GameInformationSpec information;
        information.players = {PlayerSpec{}};
        information.systemScripts[0].source = u"Music.Play(\"Tune\")\r\nMsgBox.Show(\"Hello there\")";
        // Compiling works on the source set just above and must come before the game information
        // is written into the container.
        compileScript(information.systemScripts[0]);
        game.entries.emplace_back("INTRO.yst", writeGameInformation(information));
        writeFileBytes(container, writeContainer(game));
        audio.initWithoutOutput(audio::OutputRate, 0);
    }

    // Plays four frames of a new session and returns the platform's digest. Resources, platform
    // and random source are new on each call, while the mixer and the voice are shared by all runs
    // of the test.
    std::string play(std::int16_t soundEnabled, std::int16_t voiceEnabled) {
        Resources resources;
        ConsoleMessageBoxes boxes;
        // ASSERT macros need a function returning void, so a failed load is only noted here and
        // the run goes on.
        EXPECT_EQ(loadResourceFile(resources, container, 50, boxes), 0);
        SessionOptions options;
        options.container = container;
        options.programFolder = folder.path();
        options.gameFolder = folder.path();
        options.settings.sound.soundEnabled = soundEnabled;
        options.settings.sound.voiceEnabled = voiceEnabled;
        HeadlessPlatform platform(boxes, {.frames = 4});
        RandomSource random(7);
        GameSession session(resources, std::move(options), platform, audio, random, &voice);
        session.run();
        // Lets the speech thread finish its queued texts, so the caller can read the log straight
        // away.
        voice.getVoices({}, {});
        return platform.digest();
    }
};

TEST_F(SoundingGame, TheNewGamePlaysItsMusicAndSpeaksItsMessageAsThePlayerChose) {
    // Started once for all the runs, so in the last case it is the player's setting alone that
    // keeps the voice quiet.
    ASSERT_EQ(voice.createVoice(), 0);
    struct Case {
        std::int16_t soundEnabled, voiceEnabled;
        const char* music;
        std::vector<std::string> spoken;
    };
    // With sound off the game still has its music (a save keeps it); GameSoundBinding shows none is heard.
    const Case cases[] = {{-1, -1, "currentMusic=1 ", {"Hello there"}},
                          {0, -1, "currentMusic=1 ", {"Hello there"}},
                          {-1, 0, "currentMusic=1 ", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.soundEnabled) + " " + std::to_string(c.voiceEnabled));
        const std::string digest = play(c.soundEnabled, c.voiceEnabled);
        EXPECT_NE(digest.find(c.music), std::string::npos) << digest.substr(0, 400);
        std::lock_guard guard(spoken.lock);
        EXPECT_EQ(spoken.texts, c.spoken);
        // Without this the run with the voice off would find the earlier runs' texts. The lock is
        // released at the end of the round, before the next run speaks.
        spoken.texts.clear();
    }
}

}  // namespace
}  // namespace yeb
