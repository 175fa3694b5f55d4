#pragma once
// The water mill on the lake shore north of the village that gives Millbrook its name: its house and the wheel
// turning in the water, as one look whose cells turn the wheel. File names are what the demo's sources refer to.
#include <filesystem>

namespace yeb::demo {

void writeMillPictures(const std::filesystem::path& folder);

}  // namespace yeb::demo
