#pragma once
// Every picture of the demo game, drawn in code: the tile sheets, the character pieces with their portrait,
// the door, the items, the statistics and equipment areas. File names are what the demo's sources refer to.
#include <filesystem>
#include <string>

namespace yeb::demo {

// Writes every picture as PNG into folder.
void writePictures(const std::filesystem::path& folder);

// The name of the file holding frame f of facing d of a character piece drawn as stem.
std::string pieceFrameName(const std::string& stem, int direction, int frame);

}  // namespace yeb::demo
