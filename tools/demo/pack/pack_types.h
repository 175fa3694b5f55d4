#pragma once
// The data files of the demo: sounds, tile sets, character pieces, door and item types, fonts and the
// statistics, each kind from its JSON file under data/. Each declares its records' names so that later kinds,
// the game information and the maps can refer to them; the kinds are packed in the order a later one needs.
#include "demo_sources.h"
#include "packed_entries.h"

namespace yeb::demo {

void packDataFiles(DemoSources& sources, PackedEntries& out);

// The piece kind of a word ("body", "hair", ...); anything else is a SourceError.
int pieceKindOf(const std::string& word);

}  // namespace yeb::demo
