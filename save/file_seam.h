#pragma once
// A save is written to a new file beside the slot and renamed over it only once it is whole and on the disk,
// so a crash, a full disk or a failing call at any step leaves the previous save as it was.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/file_calls.h"

namespace yeb {

// The end of the names of the files a save of a slot is written to before it takes the slot's place
// ("SAVE0.YSV.<process>.<n>.part", createTemporaryBeside). One left behind by a save that was killed is
// ignored by loads and removed by a later save of that slot once its process has ended.
inline constexpr std::string_view PartialSaveSuffix = ".part";

// Writes bytes to path, replacing it only once they are all written and synced (replaceFileAtomically in
// base/file_calls.h). A step that fails before the rename leaves path untouched and raises error 75 naming
// the path, the step and the system's reason. Once the new save has taken path's name the game is saved: a
// folder sync that fails after it raises nothing, and what the player is to be told of it is returned
// (unsyncedNotice); nothing is returned when the save is synced.
std::optional<std::u16string> replaceSaveFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                                              const FileCalls& calls);

}  // namespace yeb
