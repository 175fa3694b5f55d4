#include "world/death.h"

#include <algorithm>
#include <cmath>

#include "base/geometry.h"
#include "data/held_sums.h"
#include "script/run_budget.h"
#include "world/combat_access.h"
#include "world/experience.h"
#include "world/party_leadership.h"
#include "world/spatial_index.h"

namespace yeb {

namespace {

constexpr float LootAngleStep = SixteenthTurn;
constexpr float LootRadiusStep = 2.0f;
constexpr std::int32_t CharacterDiedScript = 8;
constexpr std::int32_t PartyDefeatedScript = 10;
constexpr std::int32_t SpawnCompleteEvent = 3;

// An entry's units are drawn for in shares, as even as possible (the first ones a unit larger), each dropped whole
// when its one draw passes the entry's drop chance: a share is a unit up to LootSharesMost units, and an entry
// of more splits into that many shares, so that a death's draws and time grow with its entries, not with the
// counts a script gave them. Every share draws, also those of an entry that names no item (which then drops
// nothing), so the draws after it are the same whatever the entry holds; each draw is charged to the world's work.
constexpr std::int32_t LootSharesMost = 1'000;

std::int32_t droppedUnits(const WorldContext& world, const InventoryEntry& entry) {
    if (entry.count <= 0) return 0;
    const std::int32_t shares = std::min(entry.count, LootSharesMost);
    const std::int32_t size = entry.count / shares, larger = entry.count % shares;
    std::int32_t dropped = 0;
    for (std::int32_t share = 0; share < shares; ++share) {
        if (static_cast<float>(entry.dropChance) >= drawRandom(world) * 100.0f) {
            dropped += share < larger ? size + 1 : size;
        }
    }
    world.state.workDone += shares * LootShareUnits;
    return dropped;
}

// Each entry of the victim's own inventory becomes a map item on a spiral around it, holding the units that
// passed their drop chance; the inventory itself stays as it was.
void dropLoot(const WorldContext& world, std::int32_t map, std::int32_t character) {
    const std::size_t entries = characterOf(world, map, character).inventory.size();
    for (std::size_t i = 0; i < entries; ++i) {
        const Character& victim = characterOf(world, map, character);
        const InventoryEntry entry = victim.inventory[i];
        const float turn = static_cast<float>(i) * LootAngleStep;
        const float radius = LootRadiusStep * static_cast<float>(i);
        const std::int32_t x = roundPixel(victim.x + radius * std::cos(turn));
        const std::int32_t y = roundPixel(victim.y + radius * std::sin(turn));
        const std::int32_t dropped = droppedUnits(world, entry);
        if (dropped == 0 || entry.itemType < 0) continue;
        MapItem item;
        item.x = x;
        item.y = y;
        item.items[0].itemType = entry.itemType;
        item.items[0].count = dropped;
        item.items[1].itemType = -1;
        item.rect = makeRect(x - LootHalfWidth, y - LootHalfHeight, x + LootHalfWidth, y + LootHalfHeight);
        item.passable = 1;
        item.look = -1;
        item.color = -1;
        item.face = 1;
        item.dropped = 1;
        std::vector<MapItem>& items = world.state.maps[map].mapItems;
        items.push_back(item);
        chargeDrawnRecord(world.state, map);
        notePlaced(world, map, IndexedKind::MapItem, static_cast<std::int32_t>(items.size()) - 1);
    }
}

// The charges the victim would have set off itself end at the next world update.
void endRemoteCharges(const WorldContext& world, std::int32_t map, std::int32_t character) {
    std::vector<Projectile>& projectiles = world.state.maps[map].projectiles;
    for (auto p = projectiles.rbegin(); p != projectiles.rend(); ++p) {
        if (p->shooter == character && p->kind == PlacedChargeKind && p->triggerMode == RemoteCharge) p->range = 0.0f;
    }
}

// A kill by a member of another Player (or of a Player, of a character outside any party) pays that
// Player the victim's money and every one of its members in play on this map the whole experience.
void payKiller(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t byCharacter) {
    if (byCharacter < 0) return;
    const std::int32_t killer = characterOf(world, map, byCharacter).playerIndex;
    const Character& victim = characterOf(world, map, character);
    if (killer < 0 || killer == victim.playerIndex) return;
    const std::int32_t experience = victim.experienceValue;
    Player& paid = playerOf(world, killer);
    paid.money = moneySum(paid.money, victim.moneyValue);
    const std::size_t members = paid.party.size();
    for (std::size_t m = 0; m < members; ++m) {
        const std::int32_t member = static_cast<std::int32_t>(m);
        const Character* c = memberCharacter(world, map, element(playerOf(world, killer).party, member).character);
        if (c != nullptr && c->nonExistent == 0) addExperience(world, killer, member, experience);
    }
}

bool inPlay(const Character* c) {
    return c != nullptr && c->nonExistent == 0;
}

// The victim leaves its party's chain; the party keeps a leader, one who can act when any member can (else
// one in play, so that the party is still led), and when nobody of it is left standing the party-defeated
// script runs.
void settleParty(const WorldContext& world, std::int32_t map, std::int32_t character, const Attacker& by) {
    const Character& victim = characterOf(world, map, character);
    const std::int32_t player = victim.playerIndex;
    if (player < 0) return;
    const std::int32_t fallen = victim.member;
    detachPartyMember(world, player, fallen);

    const Player& p = playerOf(world, player);
    const auto members = static_cast<std::int32_t>(p.party.size());
    auto characterOfMember = [&](std::int32_t m) {
        return memberCharacter(world, p.mapIndex, p.party[static_cast<std::size_t>(m)].character);
    };
    auto firstMember = [&](bool (*qualifies)(const Character*)) {
        for (std::int32_t m = 0; m < members; ++m) {
            if (qualifies(characterOfMember(m))) return m;
        }
        return -1;
    };
    const std::int32_t standing = firstMember(ableToLead);
    const std::int32_t led = p.controlledMember;
    if (standing >= 0 && (led < 0 || !ableToLead(characterOfMember(led)))) {
        setPartyLeader(world, player, standing);
    } else if (led < 0) {
        playerOf(world, player).controlledMember = firstMember(inPlay);
    }
    if (standing < 0) {
        raiseEvent(
            world,
            aboutAttack(
                {.ownerKind = ScriptOwnerKind::system, .ownerIndex = PartyDefeatedScript, .event = 0, .map = map}, by));
    }
}

}  // namespace

void handleCharacterDeath(const WorldContext& world, std::int32_t map, std::int32_t character, const Attacker& by) {
    {
        Character& victim = characterOf(world, map, character);
        if (victim.state == CharacterDying || victim.state == CharacterDead) return;
        // A slot a move left behind is no one while out of the world: its object lives on as the copy, which alone
        // may fall, drop what it carries and leave its party.
        if (victim.movedToMap != NotMoved && victim.nonExistent != 0) return;
        victim.state = CharacterDying;
        victim.aiState = ReturnHomeAiState;
        victim.hurtTimer = 0;
    }
    notePlaced(world, map, IndexedKind::Character, character);
    dropLoot(world, map, character);
    endRemoteCharges(world, map, character);
    payKiller(world, map, character, by.character);

    raiseEvent(
        world,
        aboutAttack(
            {.ownerKind = ScriptOwnerKind::character, .ownerIndex = character, .event = CharacterDiedEvent, .map = map},
            by));
    raiseEvent(
        world,
        aboutAttack(
            {.ownerKind = ScriptOwnerKind::system, .ownerIndex = CharacterDiedScript, .event = character, .map = map},
            by));
    settleParty(world, map, character, by);

    const std::int32_t spawnIndex = characterOf(world, map, character).spawnIndex;
    if (spawnIndex < 0) return;
    Spawn& spawn = element(world.state.maps[map].spawns, spawnIndex);
    spawn.died = wholeSum(spawn.died, 1);
    if (spawn.died == spawn.count) {
        raiseEvent(world, aboutAttack({.ownerKind = ScriptOwnerKind::spawn,
                                       .ownerIndex = spawnIndex,
                                       .event = SpawnCompleteEvent,
                                       .map = map},
                                      by));
    }
}

bool hasHitPoints(const Character& c) {
    if (c.stats.empty()) return false;
    return c.playerIndex >= 0 || c.stats[HitPoints].maximum >= 1;
}

void settleHitPoints(const WorldContext& world, std::int32_t map, std::int32_t character, const Attacker& by) {
    Character& c = characterOf(world, map, character);
    if (!hasHitPoints(c)) return;
    if (c.stats[HitPoints].current <= 0) {
        handleCharacterDeath(world, map, character, by);
        return;
    }
    if (c.state != CharacterDying && c.state != CharacterDead) return;
    c.state = CharacterNormal;
    notePlaced(world, map, IndexedKind::Character, character);
    if (c.playerIndex >= 0 && c.member >= 0) rejoinParty(world, c.playerIndex, c.member);
}

}  // namespace yeb
