#pragma once
// Loading a map or interface map from the container into a new slot of the game's maps, and finishing it
// for play: border walls, spawn links, resolved characters, wall heights, collision grid, view and lighting.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "data/byte_buffer.h"
#include "data/resources.h"
#include "game/map.h"
#include "world/loading_screen_calls.h"
#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t OldestMapVersion = 100300;

// What the load asks of the renderer and the shell. The program implements it once (ProgramMapLoadServices,
// app/); a load calls every method it needs and never skips one.
class MapLoadServices {
  public:
    virtual float randomDraw() = 0;  // the program's random generator: [0, 1)
    virtual LoadingScreenCalls& loadingScreen() = 0;
    virtual void postMessage(std::u16string_view text) = 0;  // a line in the message log
    // A load that ends without its map, and why: the description of the error it raises next, or the notice of a
    // file of another version. A game's start that needed the map ends with it.
    virtual void refused(std::u16string_view reason) = 0;
    // The renderer's preparation of the tiles read with the header (sunken ground, corner heights); it runs
    // before the collision grid is built.
    virtual void prepareTiles(Maps& maps, std::int32_t map) = 0;
    virtual void recalcView(bool fillWindowContents, bool playMapMusic) = 0;

  protected:
    ~MapLoadServices() = default;
};

struct MapLoader {
    const Resources& resources;  // maps are read from its entries in memory
    WorldContext world;
    const MapServices& readers;
    MapLoadServices& services;
    std::int32_t waitScreenCount = -1;  // the last loading picture; -1 none
};

// Reads the header of a map file in the map-file form given (buffer after the version) into slot map with its
// corner heights flat. The caller runs the renderer's tile preparation next, before the lists' readers set
// characters on that ground.
void readHeaderOnFlatGround(ByteBuffer& buffer, StoredForm form, Maps& maps, std::int32_t map,
                            const MapContext& context);
// Loads the container entry name + ".ymp" (or ".yui" for an interface) as a new last map named name and
// marks it an interface or not. A file of another version is refused with a message and appends nothing.
// Error -1 when there is no such entry. Every load that ends without its map is told to the services' refused.
void loadMapByName(const MapLoader& loader, std::u16string_view name, bool isInterface);

// Reads the map file at path as the map called name into a new slot. Error 53 when there is no file, -1 for
// an empty one; any error ends the load with the slot removed again. Old plain indices outside their table
// are read as none, with one message-log line for the map naming the first; finite numbers beyond their kind
// are held at its bound, with one error-log line for the map naming the first (NaN and the infinities are
// refused).
void loadMap(const MapLoader& loader, const std::filesystem::path& path, std::u16string_view name);

}  // namespace yeb
