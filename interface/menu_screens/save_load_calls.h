#pragma once
// What the slot screens ask of the program: the running game's saving and loading, and where a failure's
// reason goes. The program implements it once (app/root/program_saved_games.h); tests with fakes that succeed or
// fail.
#include <filesystem>
#include <string_view>

#include "save/saved_games.h"

namespace yeb {

class SaveLoadCalls {
  public:
    // Writes the running game to the file; raises on failure with the file and the game as they were.
    virtual void save(const std::filesystem::path& path) = 0;
    // Replaces the running game by the one saved in the file, or leaves it exactly as it was.
    virtual LoadResult load(const std::filesystem::path& path) = 0;
    // The reason a save, a load or a slot name failed, or why one that was written may not last: the message log
    // and the error log.
    virtual void reportFailure(std::u16string_view text) = 0;

  protected:
    ~SaveLoadCalls() = default;
};

}  // namespace yeb
