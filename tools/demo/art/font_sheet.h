#pragma once
// The demo's bitmap font: the glyphs of character codes 32 to 255 on one 256 x 256 picture, and a text file
// of their places on it (one line per code: code, left, top, width, height in texels).
#include <filesystem>
#include <string>

namespace yeb::demo {

inline constexpr int FontCellWidth = 16, FontCellHeight = 18, FontColumns = 16;

void writeFontSheet(const std::filesystem::path& folder, const std::string& stem);

}  // namespace yeb::demo
