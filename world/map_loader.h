#pragma once
// Loading a map or interface map from the container into a new slot of the game's maps, and finishing it
// for play: border walls, spawn links, resolved characters, wall heights, collision grid, view and lighting.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

#include "data/byte_buffer.h"
#include "data/game/error_log.h"
#include "data/game/map.h"
#include "data/resources.h"
#include "world/loading_screen_calls.h"
#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t OldestMapVersion = 100300;

// What the load asks of the renderer and the shell. The program binds every member once (checkBound at
// start-up); a call through a member left empty is an error.
struct MapLoadServices {
    std::function<float()> randomDraw;  // the program's random generator: [0, 1)
    LoadingScreenCalls* loadingScreen = nullptr;
    PostMessage postMessage;
    // The renderer's preparation of the tiles read with the header (sunken ground, corner heights); it runs
    // before the collision grid is built.
    std::function<void(Maps&, std::int32_t map)> prepareTiles;
    std::function<void(bool fillWindowContents, bool playMapMusic)> recalcView;
};

// Error 5 naming the first member of services left empty.
void checkBound(const MapLoadServices& services);

struct MapLoader {
    const Resources& resources;  // maps are read from its entries in memory
    WorldContext world;
    const MapServices& readers;
    MapLoadServices services;
    std::int32_t waitScreenCount = -1;  // the last loading picture; -1 none
};

// Reads the header of a map file of the given version (buffer after the version) into slot map and readies
// its ground for the lists: corner heights flat, then the renderer's tile preparation. The lists' readers
// set characters on that ground.
void readPreparedHeader(ByteBuffer& buffer, std::int32_t version, Maps& maps, std::int32_t map,
                        const MapContext& context, const std::function<void(Maps&, std::int32_t)>& prepareTiles);
// Loads the container entry name + ".ymp" (or ".yui" for an interface) as a new last map named name and
// marks it an interface or not. A file of another version is refused with a message and appends nothing.
// Error -1 when there is no such entry.
void loadMapByName(const MapLoader& loader, std::u16string_view name, bool isInterface);

// Reads the map file at path as the map called name into a new slot. Error 53 when there is no file, -1 for
// an empty one; any error ends the load with the slot removed again. Old plain indices outside their table
// are read as none, with one message-log line for the map naming the first.
void loadMap(const MapLoader& loader, const std::filesystem::path& path, std::u16string_view name);

}  // namespace yeb
