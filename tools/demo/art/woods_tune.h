#pragma once
// The woods' tune: a four-channel tracker module written from samples synthesised here.
#include <filesystem>

namespace yeb::demo {

void writeWoodsTune(const std::filesystem::path& path);

}  // namespace yeb::demo
