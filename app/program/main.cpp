// RunTimeYeb: reads the game's resource container and reports what it holds. The game itself is not
// playable yet.
#include <cstdio>

#include "base/message_box.h"
#include "base/paths.h"
#include "base/text.h"
#include "data/resources.h"

int main(int argc, char** argv) {
    using namespace yeb;
    ConsoleMessageBoxes boxes;
    Resources resources;
    const std::filesystem::path program = programFolder();
    const bool named = argc > 1 && argv[1][0] != '\0';
    const std::filesystem::path container = named ? std::filesystem::path(argv[1]) : program / "DATA.YRC";
    if (loadResourceFile(resources, container, 50, boxes) != 0) {
        if (!named) {
            const std::u16string programName = fromPath(std::filesystem::path(argv[0]).stem());
            boxes.show({u"Could not load resource file properly.  Make sure DATA.YRC is located in the same folder as " +
                            programName + u".",
                        u"Resource File Error", MessageIcon::Error});
            return 1;
        }
        boxes.show({u"Could not load resource file properly.", u"Resource File Error", MessageIcon::Error});
    }
    std::printf("%s: %d entries\n", container.string().c_str(), resources.size());
    for (const auto& entry : resources.entries()) {
        std::printf("  %-40s %10zu bytes\n", toUtf8(entry.name).c_str(), entry.data.size());
    }
    std::fprintf(stderr, "RunTimeYeb: the game itself cannot be played yet.\n");
    return 0;
}
