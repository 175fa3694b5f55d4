// Character members of items, equipment and statistics. Items and equipment go through the world's
// inventory and equipment operations; a statistic changed here runs the game's statistics hook (system
// script 2) for the character, and a change of hit points is settled by the world's damage rule, which
// kills or revives.
#include <cstdlib>

#include "data/held_sums.h"
#include "game/map_objects.h"
#include "members/object_names.h"
#include "members/objects/character_call.h"
#include "members/objects/object_fields.h"
#include "members/table_names.h"
#include "script/value_words.h"
#include "world/damage.h"
#include "world/death.h"
#include "world/equipment.h"
#include "world/inventories.h"
#include "world/spatial_index.h"
#include "world/weapons.h"

namespace yeb {
namespace {

constexpr std::int32_t StatisticsHook = 2;

std::int32_t itemArgument(const CharacterCall& c, std::size_t n) {
    const ScriptContext& context = c.context;
    const ObjectNames names(context.data, context.state, context.runtime, context.maps);
    return names.resolveItem(c.call.argument(n).text(), true).value.toLong();
}

bool flagArgument(const CharacterCall& c, std::size_t n) {
    return c.call.argument(n).flag();
}

bool optionalFlag(const CharacterCall& c, std::size_t n) {
    return c.call.argumentCount() > n && flagArgument(c, n);
}

std::int32_t statisticArgument(const CharacterCall& c) {
    const std::int32_t s = findStatistic(c.context.data, c.call.argument(0).text(), true);
    if (static_cast<std::size_t>(s) >= c.record().stats.size()) raise(err::Subscript);
    return s;
}

StatValue& statistic(const CharacterCall& c, std::int32_t s) {
    auto& stats = c.record().stats;
    if (static_cast<std::size_t>(s) >= stats.size()) raise(err::Subscript);
    return stats[static_cast<std::size_t>(s)];
}

Player* partyOf(const CharacterCall& c) {
    const std::int32_t player = c.record().playerIndex;
    auto& players = c.context.state.players;
    if (player < 0 || static_cast<std::size_t>(player) >= players.size()) return nullptr;
    return &players[static_cast<std::size_t>(player)];
}

std::int32_t firstCount(const std::vector<InventoryEntry>& inventory, std::int32_t itemType) {
    for (const InventoryEntry& entry : inventory) {
        if (entry.itemType == itemType) return entry.count;
    }
    return 0;
}

bool holdsInWeaponSlot(const Character& character, std::int32_t itemType) {
    return !character.equipment.empty() && character.equipment[WeaponSlot].itemType == itemType;
}

void runHook(CharacterCall& c) {
    ScriptRun event;
    event.ownerKind = ScriptOwnerKind::system;
    event.ownerIndex = StatisticsHook;
    event.event = c.index;
    event.map = c.map;
    c.engine.runScript(event);
}

// The hook with the character marked as changing a statistic; the mark is put back afterwards, on the
// record as it is then (the hook may have appended to the character's list).
void runMarkedHook(CharacterCall& c) {
    const std::int32_t kept = c.record().state;
    c.record().state = CharacterChangingStatistic;
    notePlaced(c.world(), c.map, IndexedKind::Character, c.index);
    runHook(c);
    c.record().state = kept;
    notePlaced(c.world(), c.map, IndexedKind::Character, c.index);
}

void showHurt(CharacterCall& c, std::int64_t change) {
    Character& character = c.record();
    character.hurtTimer = HurtTimeMs;
    character.damageNumberTimer = DamageFigureMs;
    character.damageNumberSpeed = DamageFigureSpeed;
    character.damageNumberHeight = 0;
    const std::int64_t shown =
        std::llabs(change) > DamageFigureLimit ? (change > 0 ? 1 : -1) * DamageFigureLimit : change;
    character.damageNumberValue = static_cast<std::int32_t>(-shown);
}

// The assigned value as a new maximum of statistic s. Hit points and the second statistic are held within
// 0 .. maximum, so theirs is never below 0: a character held to less than nothing would live on at it.
std::int32_t newMaximum(const CharacterCall& c, std::int32_t s) {
    const std::int32_t value = c.call.assigned().number(Quantity::Amount).toLong();
    if (s <= 1 && value < 0) raise(err::InvalidArgument);
    return value;
}

// Hit points and the second statistic are held within 0 .. maximum.
void holdWithinMaximum(StatValue& value) {
    if (value.current > value.maximum) value.current = value.maximum;
    if (value.current < 0) value.current = 0;
}

// Stores the assigned value as the current value of statistic s, held within 0 .. maximum when held; gives
// the change the assignment made before it was held. The value is converted before the statistic is found.
std::int64_t storeCurrent(CharacterCall& c, std::int32_t s, bool held) {
    const std::int32_t value = c.call.assigned().number(Quantity::Amount).toLong();
    StatValue& stat = statistic(c, s);
    const std::int64_t change = static_cast<std::int64_t>(value) - stat.current;
    stat.current = value;
    if (held) holdWithinMaximum(stat);
    return change;
}

void currentStat(CharacterCall& c, std::int32_t s) {
    if (!c.call.assign) {
        c.call.pending = Variant::fromLong(statistic(c, s).current);
        return;
    }
    const std::int64_t change = storeCurrent(c, s, s <= 1);
    if (c.record().state != CharacterChangingStatistic) runMarkedHook(c);
    if (s > 1 && change != 0) showHurt(c, change);
    if (s == HitPoints) settleHitPoints(c.world(), c.map, c.index);
}

// A new maximum refills hit points and the second statistic when it rises and holds them to it when it
// falls, so that a character never keeps more than its maximum.
void maximumStat(CharacterCall& c, std::int32_t s) {
    if (!c.call.assign) {
        c.call.pending = Variant::fromLong(statistic(c, s).maximum);
        return;
    }
    const std::int32_t value = newMaximum(c, s);
    StatValue& stat = statistic(c, s);
    stat.maximum = value;
    if (s <= 1) stat.current = value;
    runHook(c);
    if (s == HitPoints) settleHitPoints(c.world(), c.map, c.index);
}

void ammunition(CharacterCall& c) {
    c.call.pending = Variant::fromLong(0);
    const Player* player = partyOf(c);
    if (player == nullptr) return;
    const std::int32_t item = itemArgument(c, 0);
    const ItemType& type = c.context.data.itemTypes[static_cast<std::size_t>(item)];
    const bool firesRounds =
        type.kind == WeaponItem && (type.weaponKind == SingleShotWeapon || type.weaponKind == AutomaticWeapon);
    const bool countsItself =
        type.kind != WeaponItem || type.weaponKind == UsedUpWeapon || type.weaponKind == PlacedWeapon;
    if (!countsItself && !(firesRounds && type.ammunition >= 0)) {
        c.call.pending = Variant::fromString(u"");
        return;
    }
    std::int32_t count = firstCount(player->inventory, countsItself ? item : type.ammunition);
    if (!firesRounds) {
        const Maps& maps = c.context.state.maps;
        const std::int32_t member = player->controlledMember;
        if (member >= 0 && static_cast<std::size_t>(member) < player->party.size() && player->mapIndex >= -1 &&
            player->mapIndex <= maps.upper()) {
            const auto& characters = maps[player->mapIndex].characters;
            const std::int32_t held = player->party[static_cast<std::size_t>(member)].character;
            if (held >= 0 && static_cast<std::size_t>(held) < characters.size() &&
                holdsInWeaponSlot(characters[static_cast<std::size_t>(held)], item)) {
                count = wholeSum(count, 1);
            }
        }
    }
    c.call.pending = Variant::fromLong(count);
}

void fire(CharacterCall& c) {
    const float angle = c.call.argument(0).number(Quantity::Angle).toSingle();
    const float interval = flagArgument(c, 1) ? 1.0f : 0.0f;
    fireCharacterWeapon(c.world(), c.map, c.index, angle, false, interval);
}

constexpr CharacterMemberEntry Members[] = {
    {u"AddItem",
     [](CharacterCall& c) {
         const std::int32_t item = itemArgument(c, 0);
         giveItem(c.world(), c.map, c.index, item, c.call.argument(1).number(Quantity::Count).toLong());
     }},
    {u"ItemCount",
     [](CharacterCall& c) {
         refuseAssignment(c.call, u"You cannot change the item count directly this way. Use Add/Remove Item.");
         const std::int32_t item = itemArgument(c, 0);
         const Player* player = partyOf(c);
         std::int32_t count = firstCount(player ? player->inventory : c.record().inventory, item);
         // The unit in the hand is counted with the party's, which may already be the most a count holds.
         if (player != nullptr && holdsInWeaponSlot(c.record(), item)) count = wholeSum(count, 1);
         c.call.pending = Variant::fromLong(count);
     }},
    {u"Ammo", ammunition},
    {u"Equipment",
     [](CharacterCall& c) {
         refuseAssignment(c.call, u"You cannot directly access equipment this way. Use Equip/Unequip.");
         const std::int32_t area = findEquipmentArea(c.context.data, c.call.argument(0).text(), true);
         const auto& equipment = c.record().equipment;
         if (area < 0 || static_cast<std::size_t>(area) >= equipment.size()) raise(err::Subscript);
         const std::int32_t item = equipment[static_cast<std::size_t>(area)].itemType;
         const auto& items = c.context.data.itemTypes;
         c.call.pending = Variant::fromString(item < 0 || static_cast<std::size_t>(item) >= items.size()
                                                  ? u""
                                                  : items[static_cast<std::size_t>(item)].name);
     }},
    {u"Equip",
     [](CharacterCall& c) {
         const std::int32_t area = findEquipmentArea(c.context.data, c.call.argument(0).text(), true);
         const std::int32_t item = itemArgument(c, 1);
         if (optionalFlag(c, 2)) giveItem(c.world(), c.map, c.index, item, 1);
         equipItem(c.world(), c.map, c.index, area, item, false);
     }},
    {u"Unequip",
     [](CharacterCall& c) {
         const std::int32_t area = findEquipmentArea(c.context.data, c.call.argument(0).text(), true);
         const std::int32_t old = equipItem(c.world(), c.map, c.index, area, -1, false);
         if (old >= 0 && optionalFlag(c, 1)) giveItem(c.world(), c.map, c.index, old, -1);
     }},
    {u"UseItem", fire},
    {u"UseWeapon", fire},
    {u"CurrentStat", [](CharacterCall& c) { currentStat(c, statisticArgument(c)); }},
    {u"Stat",
     [](CharacterCall& c) {
         const std::int32_t s = statisticArgument(c);
         // Inside the hook a change of the current value started, the statistic reads as that value.
         if (c.record().state == CharacterChangingStatistic) {
             currentStat(c, s);
         } else {
             maximumStat(c, s);
         }
     }},
    // Not CurrentStat of statistic 0, and on purpose: the hit points run the marked hook even inside it, show
    // the hurt although they are the first statistic, and then settle (a death at 0, a revival above it).
    {u"HP",
     [](CharacterCall& c) {
         if (!c.call.assign) {
             c.call.pending = Variant::fromLong(statistic(c, HitPoints).current);
             return;
         }
         const std::int64_t change = storeCurrent(c, HitPoints, true);
         runMarkedHook(c);
         if (change != 0) showHurt(c, change);
         damageCharacter(c.world(), c.map, c.index, 0, NoAttacker);
     }},
    {u"MaxHP",
     [](CharacterCall& c) {
         if (!c.call.assign) {
             c.call.pending = Variant::fromLong(statistic(c, HitPoints).maximum);
             return;
         }
         const std::int32_t value = newMaximum(c, HitPoints);
         StatValue& stat = statistic(c, HitPoints);
         stat.maximum = value;
         if (stat.current > value) stat.current = value;
         runHook(c);
         damageCharacter(c.world(), c.map, c.index, 0, NoAttacker);
     }},
    // A true flag is a quiet death: no hurt events, no figure, straight into the death sequence.
    {u"Kill",
     [](CharacterCall& c) {
         if (!flagArgument(c, 0)) {
             damageCharacter(c.world(), c.map, c.index, Unlimited, NoAttacker);
             return;
         }
         statistic(c, HitPoints).current = 0;
         handleCharacterDeath(c.world(), c.map, c.index, NoAttacker);
     }},
};

}  // namespace

std::span<const CharacterMemberEntry> inventoryMembers() {
    return Members;
}

}  // namespace yeb
