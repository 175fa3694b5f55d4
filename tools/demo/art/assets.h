#pragma once
// Everything of the demo game that is drawn or synthesised rather than written: pictures, font, sounds.
#include <filesystem>

namespace yeb::demo {

// Writes every generated file into folder (created when missing).
void writeDemoAssets(const std::filesystem::path& folder);

}  // namespace yeb::demo
