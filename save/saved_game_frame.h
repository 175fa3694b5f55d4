#pragma once
// The frame of a saved-game file: the int32 size of the raw stream, then the raw stream compressed by zlib at
// level 9. Bytes after the end of the compressed stream are ignored, as older files carry a stale tail there.
#include <cstdint>
#include <string>
#include <vector>

namespace yeb {

std::vector<std::uint8_t> frameSavedGame(std::vector<std::uint8_t> raw);

// The raw stream of a saved-game file's bytes. source names the file in errors: a file too short for its
// size, a negative or impossible size, and a stream that is damaged or inflates to another size are errors
// naming it.
std::vector<std::uint8_t> unframeSavedGame(std::vector<std::uint8_t> file, const std::u16string& source);

}  // namespace yeb
