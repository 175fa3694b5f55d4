#pragma once
// Every picture of the demo game, drawn in code: the tile sheets, the character pieces with their portrait,
// the door, the items, the statistics and equipment areas. File names are what the demo's sources refer to.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"

namespace yeb::demo {

inline constexpr int TileTexels = 32;

// Draws one tile with its top-left corner at (x, y) of a sheet.
using TileDrawing = std::function<void(Canvas&, int x, int y)>;

// A 256 x 256 sheet of 8 x 8 tiles; tile n is drawn at column n % 8, row n / 8.
void writeSheet(const std::filesystem::path& path, const std::vector<std::pair<int, TileDrawing>>& tiles);

// Writes every picture as PNG into folder.
void writePictures(const std::filesystem::path& folder);

// A figure 32 texels wide and 48 high, facing direction (0 south, 1 west, 2 north, 3 east) in walk frame
// frame (0 standing, 1 and 2 the two steps). What it shows depends on the piece.
using FigureDrawing = std::function<void(Canvas&, int direction, int frame)>;

// Writes the twelve frame pictures of a character piece drawn as stem; each holds eight slices of the figure
// side by side.
void writePiece(const std::filesystem::path& folder, const std::string& stem, const FigureDrawing& draw);

// An item's picture drawn on 32 x 32 texels. The game lays each item picture out at its own size in a cell of
// 128 x 128 of its item sheets, which lists and the map show shrunk to their size, so the drawing is saved four
// times as large.
void saveItemPicture(const Canvas& drawing, const std::filesystem::path& path);

// The name of the file holding frame f of facing d of a character piece drawn as stem.
std::string pieceFrameName(const std::string& stem, int direction, int frame);

}  // namespace yeb::demo
