#pragma once
// The pictures the woods add: the bandit's hood, the wolf and its fangs, the bow and arrows, the looks of shots
// and weather (arrow, sling stone, raindrop, cloud shadow), the hand cart and the crossbow post.
#include <filesystem>

namespace yeb::demo {

void writeWoodsPictures(const std::filesystem::path& folder);

}  // namespace yeb::demo
