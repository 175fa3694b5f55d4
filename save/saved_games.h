#pragma once
// Saving the running game to a slot file and loading one back. A save is built whole in memory and replaces
// the slot atomically, so a failing save leaves the previous one and the running game as they were. A load
// builds the saved game apart from the running one and swaps it in only when every part of it was read and
// checked, so a damaged file never touches the running game.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data_files.h"
#include "game/game_data.h"
#include "game/game_information.h"
#include "game/game_state.h"
#include "game/map.h"
#include "mathlib/binding/math_library.h"
#include "save/file_seam.h"
#include "save/saved_game_frame.h"
#include "world/loading_screen_calls.h"

namespace yeb {

// The version of the saved games this runtime writes.
inline constexpr std::int32_t SavedGameVersion = SavedListsVersion;
// Saves from this version on hold the running interpolations.
inline constexpr std::int32_t SavedLerpsFrom = 100427;

// What saving and loading ask of the shell, the sound and the drawing. The program implements it once
// (ProgramSavedGameServices, app/); a save or a load calls every method it needs and never skips one.
class SavedGameServices {
  public:
    virtual float randomDraw() = 0;  // the program's random source, [0, 1): the loading picture
    virtual LoadingScreenCalls& loadingScreen() = 0;
    // Plays a sound as music (-1 none); may raise when the sound is not music.
    virtual void playMusic(std::int32_t soundIndex) = 0;
    virtual void prepareTiles(Maps& maps, std::int32_t map) = 0;  // the renderer's preparation of a map's tiles
    // The icon textures made again from the icon bytes, after a load.
    virtual void makeIconTextures(GameData& data) = 0;

  protected:
    ~SavedGameServices() = default;
};

// The game objects a save reads and a load replaces, and what they are read and written with.
struct SavedGames {
    GameData& data;
    GameState& state;
    MathLibrary& math;
    const DataFileLoading& files;  // the container: "INTRO.yst", the statistics and the map headers
    const MapServices& readers;
    SavedGameServices& services;
    FileCalls fileCalls = systemFileCalls();
    std::int32_t waitScreenCount = -1;  // the last loading picture; -1 none
    // The bound of savedGameRawLimit for both the saves and the loads made with these objects.
    std::uint64_t rawBound = MaxSavedGameRawSize;
};

// The raw stream of the running game: version, global block, every map slot's lists, waits, interpolations.
// The block carries the save count the save makes.
std::vector<std::uint8_t> writeSavedGameStream(const GameData& data, const GameState& state,
                                               const MapServices& readers);

// The saved-game file of the running game: the stream above in its frame, compressed part by part as it is
// written, byte for byte the frame of the whole stream. Raises error 6 once the stream passes rawLimit bytes.
std::vector<std::uint8_t> writeFramedSavedGame(const GameData& data, const GameState& state, const MapServices& readers,
                                               std::uint64_t rawLimit);

struct LoadResult {
    std::int32_t number = 0;     // 0 loaded; else the error that stopped the load (53: no file at path)
    std::u16string description;  // naming the file and the offset, list, entry or field
};

// Writes the running game to path, replacing the file there only once the new one is whole, loads back and is
// synced. Raises on failure (error 75 naming the path and the system's reason for the file system, -1 for a
// value no saved form holds, 6 for a game whose stream would pass the limit a load takes, and the load's own
// error, "(read back)", for a file the load would refuse) with the slot, the game and its save count
// unchanged; on success the save count goes up by one, and what the player is to be told of a save in place
// whose folder could not be synced is returned (see replaceSaveFile).
std::optional<std::u16string> saveGame(const SavedGames& games, const std::filesystem::path& path);

// Reads file, the bytes a save of path is about to write, as loadGame reads a slot, into a game of its own that
// is then dropped: the running game is untouched, and the part of its data a load fills is put back. Its tiles
// and weather are not prepared and nothing is drawn or played, so the running game draws nothing from its
// random sequence for it. The result is the one loadGame would give for the file.
LoadResult checkSaveLoadsBack(const SavedGames& games, std::vector<std::uint8_t> file,
                              const std::filesystem::path& path);

// Replaces the running game by the one saved at path, or leaves it exactly as it was: the saved game is read
// into a game of its own (the game information of "INTRO.yst", then the saved block, maps, waits and
// interpolations), checked, given its grids and lighting, and only then swapped in; the music restored and
// the icon textures remade follow. Never raises. The caller recalculates the view.
LoadResult loadGame(const SavedGames& games, const std::filesystem::path& path);

}  // namespace yeb
