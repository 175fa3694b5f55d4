#include "world/spatial_index.h"

namespace yeb {

// The queries still bound their scans by reach alone; the kept index replaces these.
void notePlaced(const WorldContext&, std::int32_t, IndexedKind, std::int32_t) {}

void reindexMap(const WorldContext&, std::int32_t) {}

}  // namespace yeb
