#pragma once
// The pictures of the sky over the demo's maps: soft clouds whose shade drifts over the ground. File names are
// what the demo's sources refer to.
#include <filesystem>

namespace yeb::demo {

// Writes every sky picture as PNG into folder.
void writeSkyPictures(const std::filesystem::path& folder);

}  // namespace yeb::demo
