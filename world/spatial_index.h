#pragma once
// The world's index of where the objects of each map stand, kept so that a query looks only at what lies
// near its shape. Whoever writes an indexed object's position, box, rectangle or existence (world
// operations, the per-frame stages, script members, the saved-game load) tells the index in the same step;
// a checked build compares every query with the plain scan, so a writer that forgets is found by the tests.
//
// Each kind is indexed by the box its queries test: a character's collision box joined with its reserved
// box, every other kind's rectangle. Vehicles are few and their outline follows their type, so their
// queries scan them all; telling the index about one costs nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "world/query_reach.h"
#include "world/world_context.h"

namespace yeb {

enum class IndexedKind : std::uint8_t { Character, Door, Vehicle, Scenery, MapItem, Turret, Zone, BlockingRect };

// Object `index` of `kind` on the map was placed, moved, resized, appended or retired.
void notePlaced(Map& m, IndexedKind kind, std::int32_t index);
void notePlaced(const WorldContext& world, std::int32_t map, IndexedKind kind, std::int32_t index);

// The map's lists were read or replaced as a whole (a map or a saved game loaded).
void reindexMap(Map& m);
void reindexMap(const WorldContext& world, std::int32_t map);

// The path grid a map keeps between path requests (world/path_grid.h) lives beside the index: the writer's one
// notePlaced reaches both, and reindexMap drops both. Null until the map's first path request.
struct PathGridKeep;
using PathGridKeepPtr = std::unique_ptr<PathGridKeep, void (*)(PathGridKeep*)>;
PathGridKeepPtr& pathGridKeepSlot(Map& m);

// The indices, in ascending order, of the objects of `kind` whose indexed box may meet `reach`; every index
// when the reach is everywhere. Valid until the next call for the same map and kind.
const std::vector<std::int32_t>& candidates(Map& m, IndexedKind kind, const QueryReach& reach);

// The same, but only the objects whose indexed box, corners in order, meets `reach`: the index keeps each box, so
// a query whose every test begins with its reach meeting the object's box (or a box within it) opens no record
// of an object that could not pass.
const std::vector<std::int32_t>& candidatesMeeting(Map& m, IndexedKind kind, const QueryReach& reach);

}  // namespace yeb
