#pragma once
// The demo game packed into a temporary folder, and loaded the way a new game loads it: the container, the
// game information with every data file, then maps by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/platforms/headless_platform.h"
#include "app/root/game_session.h"

#include "data/resources.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "mathlib/binding/math_library.h"
#include "support/recording_message_boxes.h"
#include "support/temp_folder.h"

namespace yeb::test {

inline const std::filesystem::path DemoSources = YEB_DEMO_SOURCES;

// The headless platform with a call at the head of every pass, given the pass and the game, before the pass's
// own observer: what a caller of the session may do there (save, load, run a script).
class CallingPlatform final : public SessionPlatform, private PassObserver {
  public:
    using Call = std::function<void(std::uint32_t, PlayedGame&)>;
    CallingPlatform(MessageBoxes& boxes, HeadlessOptions options, Call call)
        : inner_(boxes, std::move(options)), call_(std::move(call)) {}

    Clock& clock() override { return inner_.clock(); }
    MessageBoxes& boxes() override { return inner_.boxes(); }
    PassObserver& open(Window& window, PlayedGame& game) override {
        game_ = &game;
        next_ = &inner_.open(window, game);
        return *this;
    }
    void framesEnded(const PlayedGame& game) override { inner_.framesEnded(game); }
    void playEnded(const PlayedGame& game) override { inner_.playEnded(game); }

    const HeadlessPlatform& headless() const { return inner_; }

  private:
    void beforePass(std::uint32_t pass) override {
        call_(pass, *game_);
        next_->beforePass(pass);
    }

    HeadlessPlatform inner_;
    Call call_;
    PlayedGame* game_ = nullptr;
    PassObserver* next_ = nullptr;
};

// What one headless run of the demo kept: the state and the screen at the head of each pass asked for (fewer
// when the run ended early), and the state at its end, to show what went wrong.
struct DemoRun {
    std::vector<SessionSnapshot> snapshots;
    std::string lastDigest;
};

struct DemoGame {
    TempFolder folder;  // the program folder: the container and the generated pictures
    std::filesystem::path assets = folder / "assets";
    Resources resources;
    RecordingMessageBoxes boxes;
    MathLibrary math{MathLibrary::besideProgram()};
    std::vector<std::u16string> messages;
    GameData data;
    GameState state;

    DemoGame();

    // Packs the sources at sources into DATA.YRC in the folder and reads it back as the runtime does.
    void pack(const std::filesystem::path& sources = DemoSources);
    // Replaces the one run of bytes from in the packed entry by to, of the same length, as an editor that stored
    // another value there would have written the file, and writes and reads the container back; false when the
    // entry is missing or holds from other than once.
    bool replaceInEntry(std::u16string_view entry, const std::vector<std::uint8_t>& from,
                        const std::vector<std::uint8_t>& to);
    // A new game from the container: the game information, the statistics and every data file.
    void startNewGame();
    // Loads the map or interface map by name into a new slot and returns its index.
    std::int32_t loadMap(std::u16string_view name, bool isInterface = false);
    // Saves the game as it stands as the program saves it, into the folder's first slot, and returns the file.
    std::filesystem::path saveToFirstSlot();
    // Plays the packed container headless in the program's own session (the stepped clock, seed 2026, no sound)
    // with the input script's keys, until the last of passes; a saved game given is loaded as the start menu's
    // Load Saved Game does. prepare, when given, is handed the session before it runs (to add members).
    DemoRun play(const std::string& input, std::vector<std::int64_t> passes, const std::filesystem::path& saveFile = {},
                 const std::function<void(GameSession&)>& prepare = {});
    // Plays the packed container in the program's own session on platform at the smallest screen (seed 2026, no
    // sound): drawing is most of a pass's cost. bind is handed the session before it runs; choose, when given, the
    // player's other choices (a text pace).
    void playOn(SessionPlatform& platform, const std::function<void(GameSession&)>& bind,
                const std::function<void(GameRunSettings&)>& choose = {});
};

// Where scripts/new_game.txt places the party, as it writes it: a copy that starts the party elsewhere replaces
// this text.
inline const std::string NewGamePlacement = R"(Position("village", 640, 992, 0, "north"))";

// A copy of the demo's sources in a temporary folder, to be changed by a test.
struct DemoSourcesCopy {
    TempFolder folder;
    std::filesystem::path path = folder / "demo";

    DemoSourcesCopy();
    // Replaces the first from in the file (relative to the copy) by to; false when the file holds no from.
    bool replace(const std::string& file, const std::string& from, const std::string& to) const;
    // The village's first arrival takes the party on to the woods instead of the elder's welcome, then runs line,
    // in which Char("relate") names the slot the leader (P0, the village's character 3) left behind.
    bool leaveTheLeadersSlot(const std::string& line) const;
};

// Gives the copy's village so many flickering lamps of so wide a reach that relighting them keeps each frame
// there for many seconds of processor time, with no script running, and has the new game enter the village in
// its first frame, after that frame has looked for a signal and read its events: the lamps' work stops the
// entering scripts with LampsNotice in the error log, then the frame lights them. False when the map has no list
// of lights, or the new game no placement.
bool crowdTheVillageWithLamps(const DemoSourcesCopy& copy);
inline const std::string LampsNotice = "Error: Script stopped: too much work on the world without a wait.";

// Whether the error log at path holds text.
bool errorLogSays(const std::filesystem::path& path, const std::string& text);

// playDemo packed from sources, or DemoGame::play once packed.
DemoRun playDemo(const std::filesystem::path& sources, const std::string& input, std::vector<std::int64_t> passes);

// The stored picture tests/demo/golden/<name>.png, within the screenshot harness's tolerance; a missing or
// different one writes the actual screen for a person to look at.
::testing::AssertionResult matchesReviewed(const Image& screen, const std::string& name);

}  // namespace yeb::test
