#pragma once
// A save is written to a new file beside the slot and renamed over it only once it is whole and on the disk,
// so a crash, a full disk or a failing call at any step leaves the previous save as it was.
#include <cstdint>
#include <filesystem>
#include <span>

#include "base/file_calls.h"

namespace yeb {

// The file a save of path is written to before it takes the slot's place: path with ".part" appended. One
// left behind by a save that was killed is ignored by loads and removed by the next save of that slot.
std::filesystem::path partialSavePath(const std::filesystem::path& path);

// Writes bytes to path, replacing it only once they are all written and synced: a new file created
// exclusively beside it, written, synced, closed, the folder synced, the file renamed over path, then the
// folder synced again. A step that fails before the rename removes the new file, leaves path untouched and
// raises error 75 naming the path, the step and the system's reason; the last folder sync raises the same
// error with the new save already in place.
void replaceFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                           const FileCalls& calls);

}  // namespace yeb
