#pragma once
// What a game run changes: the players, the global variables, switches and teams, the clocks and counters,
// the camera, the fade and the music. One object per running game, passed to whatever reads or writes it;
// a saved game can be read into a fresh one and swapped in once it loaded completely.
#include <cstdint>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "data/record_id.h"
#include "game/map.h"
#include "game/message_log.h"
#include "game/players.h"
#include "script/runtime_records.h"
#include "script/script_records.h"

namespace yeb {

// A named on/off flag for scripts.
struct Switch {
    std::u16string name;
    std::int16_t value = 0;  // 16-bit Boolean

    friend bool operator==(const Switch&, const Switch&) = default;
};

inline constexpr std::int32_t Friendly = 1;
inline constexpr std::int32_t Neutral = 0;
inline constexpr std::int32_t Hostile = -1;

struct Team {
    std::u16string name;
    std::vector<std::int32_t> relations;  // towards each team by number: Friendly, Neutral or Hostile

    friend bool operator==(const Team&, const Team&) = default;
};

// The list of a map a world stage walks, by index, while the scripts it raises run.
enum class HeldList : std::int32_t { None, Characters, Turrets };

// While a stage holds a list, neither that list nor the map table may grow under it.
struct ListHold {
    std::int32_t map = NoRecord;
    HeldList list = HeldList::None;
};

inline constexpr float StartCameraAngle = EighthTurn;
inline constexpr float StartCameraDistance = 1000.0f;

// The values of GameState::cameraFollowKind; cameraFollowIndex names the character or the vehicle.
enum CameraFollowKind : std::int32_t { FollowPlayer = 0, FollowCharacter = 1, FollowVehicle = 2 };
// A pan target, in both coordinates, that ends the pan on what the camera follows.
inline constexpr std::int32_t PanToFollowed = -2147483647;

struct GameState {
    Maps maps;
    std::vector<Player> players;
    std::int32_t localPlayer = 0;  // the one player at this machine
    std::vector<ScriptVariable> variables;
    std::vector<Switch> switches;
    std::vector<Team> teams;

    std::int32_t gameClockMs = 0;    // milliseconds of play
    std::int32_t lastTickCount = 0;  // the system tick count of the previous frame
    std::int32_t saveCount = 0;
    std::int32_t stepsWalked = 0;  // pixels walked by the local player's controlled character
    std::uint8_t saveDisabled = 0;
    std::uint8_t hudWanted = 1;

    std::int32_t currentMusic = NoRecord;  // SoundResources
    RecordId currentMusicId;

    float cameraAngle = StartCameraAngle;
    float cameraDistance = StartCameraDistance;
    std::uint8_t freeCamera = 0;
    std::uint8_t cameraPanActive = 0;
    std::int32_t cameraPanStartX = 0;
    std::int32_t cameraPanStartY = 0;
    std::int32_t cameraPanTargetX = 0;
    std::int32_t cameraPanTargetY = 0;
    std::int32_t cameraPanElapsed = 0;
    std::int32_t cameraPanDuration = 0;
    std::int32_t cameraFollowKind = FollowPlayer;  // a CameraFollowKind
    std::int32_t cameraFollowMap = NoRecord;
    std::int32_t cameraFollowIndex = NoRecord;

    std::int32_t fadeColour = 0;
    std::uint8_t fadeMode = 0;  // 0 none, 1 hiding, 2 showing
    std::int32_t fadeKind = -1;
    std::int32_t fadeElapsed = 0;
    std::int32_t fadeDuration = 0;

    std::int32_t messageBoxSpeaker = NoRecord;
    std::int32_t messageBoxSpeakerMap = NoRecord;
    std::uint8_t messageBoxPortraitRight = 0;  // 1: the speaker's portrait stands at the box's right side

    // How a game run ends: the loop stops after its pass; a restart begins a new game from the information.
    std::int16_t quitRequested = 0;  // 16-bit Booleans, -1 set
    std::int16_t restartRequested = 0;
    std::int32_t currentScreen = 0;  // the open interface screen; 0 none, and the world runs

    // Frame clocks that are not saved: 100-ms ticks for walk animations, the 40-ms cycle for fields.
    std::int32_t tickRemainderMs = 0;
    std::int32_t frameTicks = 0;
    std::int32_t cycle40Ms = 0;
    ListHold listHold;  // not saved: a stage lets go before the frame ends
    // The world's work whose cost grows with the game (copies, weather, appends, path searches, relights, look-ups
    // that walk a list), in run-budget units (script/run_budget.h), a running total: the script run that makes it is
    // charged what it gained; the world's own stages add to it too, charged to no one. Not saved.
    std::int64_t workDone = 0;

    ScriptRuntime scripts;  // running, waiting and interpolating scripts
    MessageLog messageLog;  // not saved
};

// Brings the state of a game run back to its start, before a game is loaded and after it ended: no players,
// no maps but the party slot, an empty message log, the clocks, counters, camera, follow, hud and music at their start,
// and the tick count of the previous frame set to tickCount. The variables, switches, teams, the steps walked, the save
// lock, the fade's colour, mode and times and the pan points keep their values: the next game's information replaces
// what needs replacing. No screen is open, the frame clocks start again and no script runs, waits or interpolates.
void resetGameState(GameState& state, std::int32_t tickCount);

// The save count a save of the game makes and keeps: one more, held at the 32-bit end, where a loaded game may
// stand.
std::int32_t nextSaveCount(const GameState& state);

// Maps are never unloaded while a game runs, so a script that loads a map again and again would take the
// machine's memory; a game holds at most this many, interface maps included. No game comes near it.
inline constexpr std::int32_t MaxMaps = 1000;

// Scripts that would grow a held list or the map table fail with error 10 and the stage goes on. A map table
// that holds MaxMaps maps grows no further: error 7.
void checkMapTableMayGrow(const GameState& state);
void checkListMayGrow(const GameState& state, std::int32_t map, HeldList list);

// Charges the run in progress, through workDone, for the record just appended to map's loot or projectiles (a
// projectile, an effect, an explosion), which the drawing shows every frame while it stands: DrawnRecordUnits,
// or, once the map holds more than StandingDrawnRecords such records, all of them (script/run_budget.h).
void chargeDrawnRecord(GameState& state, std::int32_t map);

// Holds a map's list for the life of the scope (a stage's pass over one object).
class ListHoldScope {
  public:
    ListHoldScope(GameState& state, std::int32_t map, HeldList list) : state_(state) { state_.listHold = {map, list}; }
    ~ListHoldScope() { state_.listHold = {}; }
    ListHoldScope(const ListHoldScope&) = delete;
    ListHoldScope& operator=(const ListHoldScope&) = delete;

  private:
    GameState& state_;
};

}  // namespace yeb
