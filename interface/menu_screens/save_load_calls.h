#pragma once
// What the slot screens ask of the program: the running game's saving and loading, and where a failure's
// reason goes. Tests bind fakes that succeed or fail.
#include <filesystem>
#include <functional>
#include <string_view>

#include "save/saved_games.h"

namespace yeb {

struct SaveLoadCalls {
    // Writes the running game to the file; raises on failure with the file and the game as they were.
    std::function<void(const std::filesystem::path&)> save;
    // Replaces the running game by the one saved in the file, or leaves it exactly as it was.
    std::function<LoadResult(const std::filesystem::path&)> load;
    // The reason a save, a load or a slot name failed: the message log and the error log.
    std::function<void(std::u16string_view)> reportFailure;
};

}  // namespace yeb
