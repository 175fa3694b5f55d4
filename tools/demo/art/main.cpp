// demo_art <folder>: draws and synthesises the demo game's pictures, font and sounds into folder.
#include <cstdio>
#include <exception>

#include "assets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_art <folder>\n");
        return 2;
    }
    try {
        yeb::demo::writeDemoAssets(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "demo_art: %s\n", error.what());
        return 1;
    }
    return 0;
}
