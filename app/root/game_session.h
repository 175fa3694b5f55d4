#pragma once
// The program's binding of one play: the window, the graphics and input devices, the game's data and state,
// and every seam the shell calls, bound once here; the random source is the program's. The platform it plays
// on (desktop or headless: the clock, the input, what is kept of the game) is the caller's choice.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/frontend/settings.h"
#include "app/platforms/session_platform.h"
#include "app/shell/game_driver.h"
#include "base/random_source.h"
#include "data/resources.h"
#include "game/interface_windows.h"
#include "members/member_library.h"
#include "platform/audio/audio_system.h"
#include "platform/speech/voice.h"
#include "save/saved_game_frame.h"
#include "save/saved_games.h"
#include "script/runtime_records.h"

namespace yeb {

struct SessionOptions {
    std::filesystem::path container;
    std::filesystem::path programFolder;
    // Where the game keeps the player's files: the slots' names in SETTINGS.INI, the saved games and the
    // controls in INPUT.INI.
    std::filesystem::path gameFolder;
    std::filesystem::path saveFile;  // the saved game to start from; empty: a new game
    // The game's design size and the player's choices, from the settings files (headlessSettings for a
    // headless run).
    GameRunSettings settings;
    // The bound of the saves and loads the game makes (SavedGames::rawBound); lowered only by tests.
    std::uint64_t savedGameBound = MaxSavedGameRawSize;
};

class GameSession {
  public:
    // The game plays on the program's mixer (its device open or not), draws from the program's random source
    // (seeded once per run, so a second game goes on with the sequence) and speaks with its voice (none: silent).
    // The platform's message boxes are the game's.
    GameSession(const Resources& resources, SessionOptions options, SessionPlatform& platform,
                audio::AudioSystem& audio, RandomSource& random, Voice* voice);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Plays from the devices to the window's close; how the last game run ended. NeverBegan also when the
    // graphics could not start. The boxes told why play never began or ended by an error.
    PlayEnd run();

    // Why the saved game the session was started with could not be loaded; empty when it was, or none was given.
    const std::u16string& loadFailure() const;
    // The members the game's scripts call, built with the session: a caller may add its own before run().
    MemberLibrary& members();

    // For a fuzzer or test that plays where it likes, called at the head of a pass (from the platform's pass
    // observer): source (lines separated by CR LF) becomes the new game's script, which a saved game keeps, and
    // runs as a new game runs it. False, with nothing replaced or run, while that script still runs or waits.
    bool runScript(std::u16string source);
    // For such a caller: source becomes the script the owner runs for the event (an item's use, a character's
    // Action, a zone the party enters), compiled as the game's own, and runs whenever the game raises that event.
    // False, with nothing replaced, while that script runs or waits; an owner or event the game does not have
    // raises the subscript fault.
    bool putScript(const ScriptRun& owner, std::u16string source);
    // Replaces the running game by the one saved in file as a load at the start does (no window of the game before
    // it left open, no popup saying so), or leaves it as it was.
    LoadResult load(const std::filesystem::path& file);
    // The game as it stands, for such a caller to read: the names of its objects, the world's work so far.
    const GameData& data() const;
    // For such a caller that starts again and again from one game: the item types put back as it kept them. They
    // are the game's data, which a load leaves as lines made them (a price, a description, a script's kept values).
    void putItemTypes(std::vector<ItemType> types);
    const GameState& state() const;
    // The in-game windows as they stand: which are shown, and what they show.
    const InterfaceWindows& windows() const;
    // The work one script run may do without waiting (see RunBudget): lowered only by such a caller, whose
    // loops without a wait then end sooner.
    void setRunBudget(std::int64_t units);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace yeb
