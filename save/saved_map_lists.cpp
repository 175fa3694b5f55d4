#include "save/saved_map_lists.h"

#include <type_traits>

#include "game/map_lists.h"
#include "save/saved_lists.h"

namespace yeb {

namespace {

// The party's slot stands on no map: its characters are read and written in a context of their own.
template <class List>
const MapContext& contextOf(const SlotContexts& contexts) {
    return std::is_same_v<typename List::Record, Character> ? contexts.characters : contexts.list;
}

// A save older than the mark of a slot a move left behind holds that slot's copy index where a character keeps its
// spawn, and nothing of the map the copy went to. Such a slot (out of the world, unnamed, not the character its
// spawn copies) takes no spawn, so that nothing reads the copy's index as one once a script brings it back.
void forgetForwardIndices(Map& map) {
    for (std::size_t i = 0; i < map.characters.size(); ++i) {
        Character& c = map.characters[i];
        if (c.nonExistent == 0 || !c.name.empty() || c.spawnIndex < 0) continue;
        const auto s = static_cast<std::size_t>(c.spawnIndex);
        if (s >= map.spawns.size() || map.spawns[s].linkedCharacter != static_cast<std::int32_t>(i)) {
            c.spawnIndex = -1;
        }
    }
}

}  // namespace

void writeMapLists(ByteBuffer& buffer, const Map& map, const SlotContexts& contexts) {
    const StoredForm form{SavedListsVersion, true};
    forEachMapList([&](auto list) {
        using List = decltype(list);
        const MapContext& context = contextOf<List>(contexts);
        const auto& entries = List::of(map);
        buffer.appendInt32(static_cast<std::int32_t>(entries.size()) - 1);
        for (const auto& entry : entries) List::write(buffer, entry, form, context);
    });
}

void readMapLists(ByteBuffer& buffer, std::int32_t version, Map& map, const SlotContexts& contexts) {
    const StoredForm form{version, true};
    forEachMapList([&](auto list) {
        using List = decltype(list);
        if (version < list.savesFrom) return;
        const MapContext& context = contextOf<List>(contexts);
        readSavedList(buffer, List::of(map), list.name,
                      [&](auto& entry, std::int32_t index) { List::read(buffer, form, entry, index, context); });
    });
    if (version < SavedMovesVersion) forgetForwardIndices(map);
}

std::int64_t smallestSavedSlot(std::int32_t version) {
    std::int64_t bytes = 4;
    forEachMapList([&](const auto& list) {
        if (version >= list.savesFrom) bytes += 4;
    });
    return bytes;
}

}  // namespace yeb
