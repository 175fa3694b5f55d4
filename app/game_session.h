#pragma once
// The program's binding of one play: the window, the graphics and input devices, the game's data and state,
// the clock, and every seam the shell calls, bound once here; the random source is the program's. A headless
// session runs on a stepped clock with scripted input and keeps the game's state as text when its frames end.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/frontend/settings.h"
#include "app/input_script.h"
#include "base/message_box.h"
#include "base/random_source.h"
#include "data/resources.h"
#include "platform/audio/audio_system.h"
#include "platform/image.h"
#include "platform/speech/voice.h"
#include "script/members/member_library.h"

namespace yeb {

struct SessionOptions {
    std::filesystem::path container;
    std::filesystem::path programFolder;
    bool headless = false;
    std::int64_t frames = -1;  // headless: loop passes before the game is asked to quit
    std::uint32_t step = 16;   // headless: the clock's step per pass
    InputScript input;
    bool trace = false;  // keep a hash of the state at the head of every pass
    // Headless: the passes at whose head the state's text and the frame drawn last are kept, for a test to
    // check a run at its milestones without replaying it to each.
    std::vector<std::int64_t> snapshotPasses;
    std::u16string saveFile;
    // The game's design size and the player's choices, from the settings files (headlessSettings for a
    // headless run).
    GameRunSettings settings;
};

// The game at the head of a pass: the state's text (as the digest writes it), the frame on the screen and the
// drawing's cost so far.
struct SessionSnapshot {
    std::int64_t pass = 0;
    std::string state;
    Image screen;
    std::uint64_t drawCalls = 0;  // OpenGL draw calls the device has made so far
};

class GameSession {
  public:
    // The game plays on the program's mixer (its device open or not), draws from the program's random source
    // (seeded once per run, so a second game goes on with the sequence) and speaks with its voice (none: silent).
    GameSession(const Resources& resources, SessionOptions options, MessageBoxes& boxes, audio::AudioSystem& audio,
                RandomSource& random, Voice* voice);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Plays from the devices to the window's close.
    void run();

    // The state's text as the last game run's frames ended (headless).
    const std::string& digest() const;
    // "<pass> <hash>" per pass when tracing.
    const std::vector<std::string>& trace() const;
    // Why the saved game the session was started with could not be loaded; empty when it was, or none was given.
    const std::u16string& loadFailure() const;
    // One per snapshot pass the run reached, in pass order.
    const std::vector<SessionSnapshot>& snapshots() const;
    // The members the game's scripts call, built with the session: a caller may add its own before run().
    MemberLibrary& members();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace yeb
