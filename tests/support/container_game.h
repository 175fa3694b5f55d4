#pragma once
// A new game read from a packed container the way the program's start reads it: the container, then the game
// information with the statistics and every data file it names, all from memory.
#include <filesystem>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/message_box.h"
#include "data/byte_buffer.h"
#include "data/resources.h"
#include "game/data_files.h"
#include "game/game_information.h"
#include "mathlib/binding/math_library.h"

namespace yeb::test {

struct ContainerGame {
    Resources resources;
    MathLibrary math{MathLibrary::besideProgram()};
    std::vector<std::u16string> notices;
    DataFileLoading files;
    GameData data;
    GameState state;

    // folder stands for the container's folder; a container that cannot be read raises the error that stopped
    // the read.
    ContainerGame(const std::filesystem::path& container, const std::filesystem::path& folder)
        : resources(opened(container)),
          files{resources, entriesFromMemory(resources, u"DATA.YRC"), folder, colourLerpOf(math), notices} {
        ByteBuffer intro = copyEntry(files.readEntry, u"INTRO.yst");
        loadGameInformation(intro, false, false, data, state, files);
    }

  private:
    static Resources opened(const std::filesystem::path& container) {
        Resources resources;
        ConsoleMessageBoxes boxes;
        if (const int fault = loadResourceFile(resources, container, 50, boxes); fault != 0) raise(fault);
        return resources;
    }
};

}  // namespace yeb::test
