#include "packer.h"

#include "base/text.h"
#include "demo_sources.h"
#include "pack_game.h"
#include "pack_maps.h"
#include "pack_types.h"
#include "support/container_writer.h"

namespace yeb::demo {

std::vector<std::uint8_t> packDemo(const std::filesystem::path& sourceFolder, const std::filesystem::path& assets) {
    DemoSources sources(sourceFolder, assets);
    PackedEntries packed;
    packDataFiles(sources, packed);
    packGameInformation(sources, packed);
    packMaps(sources, packed);
    for (const char* picture : {"S0.bmp", "S1.bmp"}) packed.add(picture, sources.asset(picture));
    // The start menu reads DATA.INI in the 8-bit code page; the source is UTF-8 like every other.
    packed.add("DATA.INI", test::textBytes(toAnsi(utf16(sources.text("DATA.INI")))));
    test::ContainerSpec container;
    container.entries = std::move(packed.entries);
    return test::writeContainer(container);
}

}  // namespace yeb::demo
