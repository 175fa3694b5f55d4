#pragma once
// Shared by the saved-game tests: a small game in a container made by the test-side writers (the game
// information, a map with one entry in every list, an interface), started as a new game, and the services a
// save and a load call, recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_data.h"
#include "game/game_state.h"
#include "game/view.h"
#include "save/saved_games.h"
#include "support/buffer_writer.h"
#include "support/container_writer.h"
#include "support/loading_screen_stand_ins.h"
#include "support/map_load_stand_ins.h"
#include "support/recording_world.h"
#include "support/saved_game_stand_ins.h"
#include "support/stand_in_readers.h"
#include "support/temp_folder.h"

namespace yeb::test {

struct Game {
    GameData data;
    GameState state;
};

// What the services were asked, in order.
struct SavedGameCalls {
    RecordingLoadingScreen loadingScreen;  // the pictures and the progress texts
    std::vector<std::int32_t> music;
    std::int32_t iconRemakes = 0;
};

class SavedGameFixture : public ::testing::Test {
  protected:
    SavedGameFixture();

    // A new game from the container: the game information, the map "Town" and the interface "Hall".
    void startGame(Game& game);
    // Run-time values a game reaches only by playing, and the awkward cases a save must keep: unresolved
    // references, a half-open door, a driven vehicle with held inputs, projectiles, waits and interpolations.
    void playGame(Game& game);
    SavedGames games(Game& game, FileCalls calls = systemFileCalls());

    std::filesystem::path slot(int n) const { return saveFolder / ("SAVE" + std::to_string(n) + ".YSV"); }
    // Adds or replaces a container entry.
    void store(const std::u16string& name, Bytes bytes);

    TempFolder folder;
    std::filesystem::path saveFolder;
    Resources resources;
    MathLibrary math{MathLibrary::besideProgram()};
    std::vector<std::u16string> notices;
    DataFileLoading files;
    SavedGameCalls calls;
    StandInReaders readers = worldReaders();
    StandInMapLoad loads;  // starting a game loads its maps
    StandInSavedGames savedGameServices{calls.loadingScreen};
    RecordingWorld worldServices;  // what starting and playing a game asked of the world's services
    View worldView;
};

// The file's raw stream.
Bytes rawStreamOf(const std::filesystem::path& file);
// The raw stream with the save count of its block set to count, to compare two saves of the same game.
Bytes withSaveCount(Bytes raw, std::int32_t count);
std::int32_t saveCountOf(const Bytes& raw);
Bytes fileBytes(const std::filesystem::path& file);
// The names of what folder holds, sorted: a save leaves nothing of its own beside the slots.
std::vector<std::string> folderListing(const std::filesystem::path& folder);

}  // namespace yeb::test
