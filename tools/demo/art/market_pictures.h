#pragma once
// The pictures of the village's market corner: the shop's stall and counter, the inn's front and sign, the
// keepers' clothes and the goods only the shop sells. File names are what the demo's sources refer to.
#include <filesystem>

namespace yeb::demo {

// Writes every market picture as PNG into folder.
void writeMarketPictures(const std::filesystem::path& folder);

}  // namespace yeb::demo
