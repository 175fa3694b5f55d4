/*
 * Builds the map, item types and fighters that combat tests share. Call addStatistics before
 * addItem and addFighter, because both size their stat lists from the definitions present at the
 * time of the call.
 */
#include "combat_testing.h"

#include <algorithm>

namespace yeb::test {

CombatFixture::CombatFixture() {
    addMap(19, 19);
    lastCellX = 19;
}

void CombatFixture::addStatistics() {
    for (const char16_t* name : {u"HP", u"MP", u"Strength"}) {
        StatDefinition d;
        d.name = name;
        data.statDefinitions.push_back(d);
    }
}

std::int32_t CombatFixture::addItem(const ItemType& item) {
    data.itemTypes.push_back(item);
    // A short list is padded with zeros to one modifier per statistic; a longer one is never cut.
    data.itemTypes.back().statModifiers.resize(std::max(item.statModifiers.size(), data.statDefinitions.size()));
    return static_cast<std::int32_t>(data.itemTypes.size()) - 1;
}

std::int32_t CombatFixture::addFighter(float x, float y, std::int32_t hp) {
    const std::int32_t c = addCharacter(map, x, y);
    Character& f = character(map, c);
    // Every statistic, not only HP, starts with hp in both of its values. Without definitions the
    // list is empty.
    f.stats.assign(data.statDefinitions.size(), StatValue{hp, hp});
    f.equipment.resize(1);
    return c;
}

// Keeps the order in which the recorder stored the runs, so tests can compare whole sequences.
std::vector<ScriptTriple> CombatFixture::scriptTriples() const {
    std::vector<ScriptTriple> triples;
    for (const ScriptRun& run : recorder.scripts) triples.push_back({run.ownerKind, run.ownerIndex, run.event});
    return triples;
}

ItemType weaponItem(std::int32_t weaponKind, std::int32_t shots) {
    ItemType w;
    w.name = u"Gun";
    w.kind = WeaponItem;
    w.weaponKind = weaponKind;
    w.shots = shots;
    w.ammunition = -1;
    w.soundIndex = -1;
    w.bulletLook = -1;
    w.explosionLook = -1;
    w.accuracy = 1.0f;
    w.interval = 300;
    return w;
}

ItemType usableItem(std::vector<std::int32_t> modifiers, std::int32_t useFlags) {
    ItemType item = namedItem(u"Potion");
    // Replaces the kind 1 that namedItem has set.
    item.kind = UsableItem;
    item.statModifiers = std::move(modifiers);
    item.useFlags = useFlags;
    return item;
}

ItemType namedItem(std::u16string name) {
    ItemType item;
    item.name = std::move(name);
    item.kind = 1;
    item.soundIndex = -1;
    item.ammunition = -1;
    item.bulletLook = -1;
    item.explosionLook = -1;
    return item;
}

}  // namespace yeb::test
