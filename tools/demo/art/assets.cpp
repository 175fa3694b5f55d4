/*
 * Creates the output folder, then runs the demo's picture, font and sound writers on it in turn.
 * The folder must come first, since saving a canvas into a missing one throws and stops the rest.
 */
#include "assets.h"

#include "font_sheet.h"
#include "market_pictures.h"
#include "mill_pictures.h"
#include "pictures.h"
#include "sky_pictures.h"
#include "sounds.h"
#include "system_pictures.h"
#include "woods_pictures.h"
#include "woods_tune.h"

namespace yeb::demo {

void writeDemoAssets(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    writePictures(folder);
    writeMarketPictures(folder);
    writeMillPictures(folder);
    writeSkyPictures(folder);
    writeSystemPictures(folder);
    writeFontSheet(folder, "font_plain");
    writeSounds(folder);
    writeWoodsPictures(folder);
    writeWoodsTune(folder / "woods.mod");
}

}  // namespace yeb::demo
