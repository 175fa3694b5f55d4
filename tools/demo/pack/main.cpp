// demo_pack <sources> <assets> <container>: packs the demo game's sources and generated files into a resource
// container. The container is written to a temporary file beside it and renamed over it, so a failed run
// never leaves a half-written container for the runtime to find.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "packer.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: demo_pack <sources> <assets> <container>\n");
        return 2;
    }
    try {
        const std::vector<std::uint8_t> container = yeb::demo::packDemo(argv[1], argv[2]);
        const std::filesystem::path target = argv[3];
        std::filesystem::path partial = target;
        partial += ".partial";
        {
            std::ofstream file(partial, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(container.data()), static_cast<std::streamsize>(container.size()));
            file.close();
            if (!file) throw std::runtime_error("cannot write " + partial.string());
        }
        std::filesystem::rename(partial, target);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "demo_pack: %s\n", error.what());
        return 1;
    }
    return 0;
}
