#pragma once
// The running game's saves and loads in the program, for the slot screens and the start's load: the
// container's files read anew for each, the loading screen, the music and the tile preparation of the map
// loader, the icons made on the device when there is one. A load that fails leaves the running game as it was;
// a failure's reason goes to the error log and the message log.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/root/game_sound.h"
#include "app/root/program_saved_game_services.h"
#include "base/random_source.h"
#include "data/resources.h"
#include "game/data_files.h"
#include "game/error_log.h"
#include "interface/menu_screens/save_load_calls.h"
#include "mathlib/binding/math_library.h"
#include "render/device/graphics.h"
#include "save/saved_games.h"
#include "world/map_loader.h"
#include "world/world_services.h"

namespace yeb {

// The game's container as the data-file readers take it: its entries by name, its folder, and where the
// notices of the files read go until the fonts can show them.
struct GameFiles {
    const Resources& resources;
    std::filesystem::path container;
    MathLibrary& math;
    std::vector<std::u16string>& notices;

    // Refers to the container's entries and to notices: neither may go before the result.
    DataFileLoading loading() const;
};

struct ProgramSavedGameParts {
    GameFiles files;
    GameData& data;
    GameState& state;
    MapLoader& mapLoader;
    RandomSource& random;
    Graphics& graphics;
    const GameSound& sound;  // the music of a loaded map
    ErrorLog& errorLog;
    WorldServices& world;    // the message log
    std::uint64_t rawBound;  // SavedGames::rawBound
};

class ProgramSavedGames final : public SaveLoadCalls {
  public:
    explicit ProgramSavedGames(ProgramSavedGameParts parts) : parts_(std::move(parts)) {}

    void save(const std::filesystem::path& path) override;
    LoadResult load(const std::filesystem::path& path) override;
    void reportFailure(std::u16string_view text) override;
    // The load the game was started with: a failure's description goes to the error log and is kept, its number
    // is the result.
    std::int32_t loadAtStart(const std::filesystem::path& path);
    // Why the load at the start failed; empty when it did not, or there was none.
    const std::u16string& startFailure() const { return startFailure_; }

  private:
    SavedGames savedGames(const DataFileLoading& files);

    ProgramSavedGameParts parts_;
    ProgramSavedGameServices services_{{.random = parts_.random,
                                        .mapLoad = parts_.mapLoader.services,
                                        .sound = parts_.sound,
                                        .graphics = parts_.graphics}};
    std::u16string startFailure_;
};

}  // namespace yeb
