/*
 * Puts together a fresh SavedGames over the running game for each save or load, and sends failures
 * to the logs. Both paths first take a DataFileLoading from the container, hold it in a local and
 * lend it to savedGames. loadAtStart goes through the same load, but turns its result into a
 * number and a kept description.
 */
#include "app/root/program_saved_games.h"

#include "base/paths.h"

namespace yeb {

DataFileLoading GameFiles::loading() const {
    // For a container at data/game.bin, the entries are looked up under game.bin and the folder
    // handed on is data.
    return {resources, entriesFromMemory(resources, fromPath(container.filename())), container.parent_path(),
            colourLerpOf(math), notices};
}

SavedGames ProgramSavedGames::savedGames(const DataFileLoading& files) {
    // Filled by position, so the order here must follow what SavedGames expects.
    return {parts_.data,
            parts_.state,
            parts_.files.math,
            files,
            parts_.mapLoader.readers,
            services_,
            systemFileCalls(),
            parts_.mapLoader.waitScreenCount,
            parts_.rawBound};
}

void ProgramSavedGames::save(const std::filesystem::path& path) {
    // A named local, so that it outlives the whole saveGame call that works through it.
    const DataFileLoading files = parts_.files.loading();
    // A save in place that may not last is a save all the same: the player is told, and the slot screen says
    // the game is saved.
    if (const std::optional<std::u16string> notice = saveGame(savedGames(files), path)) reportFailure(*notice);
}

LoadResult ProgramSavedGames::load(const std::filesystem::path& path) {
    const DataFileLoading files = parts_.files.loading();
    return loadGame(savedGames(files), path);
}

void ProgramSavedGames::reportFailure(std::u16string_view text) {
    // The file alone is enough here, since the message log below shows the same text to the
    // player.
    parts_.errorLog.write(text, ErrorShown::InFileOnly);
    parts_.world.postMessage(text);
}

std::int32_t ProgramSavedGames::loadAtStart(const std::filesystem::path& path) {
    const LoadResult result = load(path);
    // Zero means the load succeeded; then startFailure_ stays as it was, empty at the start.
    if (result.number != 0) {
        parts_.errorLog.write(result.description, ErrorShown::InFileOnly);
        startFailure_ = result.description;
    }
    return result.number;
}

}  // namespace yeb
