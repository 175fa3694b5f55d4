#pragma once
// Cuts one tile's picture out of a tile sheet, for the per-tile pictures a tile set stores beside its sheet.
#include <cstdint>
#include <string>
#include <vector>

namespace yeb::demo {

// The 32 x 32 tile number tile (row by row, eight to a row) of the PNG sheet, as a PNG of its own. A sheet that
// does not decode, or is too small for the tile, is a SourceError naming sheetName.
std::vector<std::uint8_t> cutTile(const std::vector<std::uint8_t>& sheet, int tile, const std::string& sheetName);

}  // namespace yeb::demo
