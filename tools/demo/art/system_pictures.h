#pragma once
// The two system pictures every game ships: the window skin with the action markers, and the parachute canopy
// with the coin and the experience orb that dropped loot shows.
#include <filesystem>

namespace yeb::demo {

// Writes S0.bmp and S1.bmp into folder.
void writeSystemPictures(const std::filesystem::path& folder);

}  // namespace yeb::demo
