// The death sequence: loot, charges, rewards, died events, the party's leader and defeat, spawns.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "combat_testing.h"
#include "script/run_budget.h"
#include "world/damage.h"
#include "world/death.h"
#include "world/equipment.h"
#include "world/experience.h"
#include "world/item_use.h"
#include "world/world_objects.h"

namespace yeb::test {
namespace {

using Triples = std::vector<ScriptTriple>;

// Every death here goes through damageCharacter, so the hurt scripts come before those of the
// death. The victim is the first fighter, outside any party until a test adds it to one.
struct DeathTest : CombatFixture {
    std::int32_t victim = -1;
    void SetUp() override {
        addStatistics();
        victim = addFighter(100.0f, 100.0f);
    }
    // Unlimited kills whatever the hit points or their maximum are. With by left at -1 there is no
    // killer, so nobody is rewarded.
    void kill(std::int32_t c, std::int32_t by = -1) { damageCharacter(world, map, c, Unlimited, {.character = by}); }
    // Looks for the script anywhere in the record and says nothing about order; tests that care
    // about order compare the whole list or its last entry.
    bool ran(const ScriptTriple& script) const {
        const Triples triples = scriptTriples();
        return std::find(triples.begin(), triples.end(), script) != triples.end();
    }
    // The drop chance is a percentage, 100 being certain.
    InventoryEntry entry(std::int32_t itemType, std::int32_t count, std::uint8_t chance) {
        InventoryEntry e;
        e.itemType = itemType;
        e.count = count;
        e.dropChance = chance;
        return e;
    }
};

TEST_F(DeathTest, LootLiesOnASpiralAndKeepsTheInventory) {
    for (std::int32_t i = 0; i < 5; ++i) character(map, victim).inventory.push_back(entry(i, 1, 100));
    // A worn item is not loot: type 7 must not appear among the five dropped items.
    character(map, victim).equipment[0].itemType = 7;
    kill(victim);
    const std::vector<MapItem>& items = state.maps[map].mapItems;
    // The first item lies where the victim stood. The others fit a distance growing by 2 px and an
    // angle growing by 22.5 degrees per item: the third is 4 px away at 45 degrees, which is 2.83
    // each way and rounds to (103, 103).
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected{
        {100, 100}, {102, 101}, {103, 103}, {102, 106}, {100, 108}};
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].x, expected[i].first);
        EXPECT_EQ(items[i].y, expected[i].second);
        EXPECT_EQ(items[i].items[0].itemType, static_cast<std::int32_t>(i));
        EXPECT_EQ(items[i].items[0].count, 1);
        // Each inventory entry gets a map item of its own, so the second slot stays empty.
        EXPECT_EQ(items[i].items[1].itemType, -1);
        // The rectangle is 64 by 32 px, centred on the item's position.
        EXPECT_EQ(items[i].rect, makeRect(expected[i].first - 32, expected[i].second - 16, expected[i].first + 32,
                                          expected[i].second + 16));
        EXPECT_EQ(items[i].passable, 1);
        EXPECT_EQ(items[i].look, -1);
        EXPECT_EQ(items[i].color, -1);
        EXPECT_EQ(items[i].face, 1);
        EXPECT_EQ(items[i].respawnMs, 0);
    }
    EXPECT_EQ(character(map, victim).inventory.size(), 5u);
    EXPECT_EQ(character(map, victim).stats[0].current, 0);
}

// A share drops when its draw, taken as a percentage, is not above the drop chance. At 50 the
// draws 0.49, 0.5 and 0.2 pass and 0.51 fails, so three of four units drop. The same comparison
// lets a draw of exactly 0 pass at a chance of 0.
TEST_F(DeathTest, EachShareOfAnEntryDrawsOnceAgainstItsDropChance) {
    struct Case {
        const char* what;
        InventoryEntry loot;
        std::vector<float> draws;
        std::int32_t dropped;  // 0: no map item
        std::size_t drawsTaken;
    };
    // 1001 units make a thousand shares, the first of 2 units and the rest of 1. A draw of 0.9
    // misses at a chance of 50, so missing the first share leaves 999 units and missing the last
    // leaves 1000.
    std::vector<float> missedFirst(1000, 0.0f), missedLast(1000, 0.0f);
    missedFirst.front() = 0.9f;
    missedLast.back() = 0.9f;
    const std::vector<Case> cases{
        {"certain", entry(0, 3, 100), {0.99f, 0.5f, 0.0f}, 3, 3},
        {"never, unless the draw is exactly 0", entry(0, 3, 0), {0.5f, 0.0f, 0.9f}, 1, 3},
        {"never", entry(0, 2, 0), {0.5f, 0.01f}, 0, 2},
        {"half", entry(0, 4, 50), {0.49f, 0.5f, 0.51f, 0.2f}, 3, 4},
        {"no units", entry(0, 0, 100), {}, 0, 0},
        {"no item: nothing dropped, one draw per unit all the same", entry(-1, 3, 100), {0.1f, 0.2f, 0.3f}, 0, 3},
        {"an unresolved item", entry(-2, 2, 100), {0.1f, 0.2f}, 0, 2},
        // Past a thousand units, a thousand shares, the first ones a unit larger, each dropped whole.
        {"two billion, certain", entry(0, 2'000'000'000, 100), {}, 2'000'000'000, 1000},
        {"two billion, never", entry(0, 2'000'000'000, 0), std::vector<float>(1000, 0.5f), 0, 1000},
        {"a larger share missed", entry(0, 1001, 50), missedFirst, 999, 1000},
        {"a smaller share missed", entry(0, 1001, 50), missedLast, 1000, 1000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        state.maps[map].mapItems.clear();
        Character& c = character(map, victim);
        // The victim is stood up by hand before each case. One still dying from the case before
        // would not die again and so would drop nothing.
        c.state = 0;
        c.stats[0].current = 10;
        c.inventory = {k.loot};
        draws = k.draws;
        // The count starts again with each case, so it covers the draws of this one death.
        drawsTaken = 0;
        const std::int64_t workBefore = state.workDone;
        kill(victim);
        EXPECT_EQ(drawsTaken, k.drawsTaken);
        // Only a lower bound, as the rest of the death may be charged to the same counter.
        EXPECT_GE(state.workDone - workBefore, static_cast<std::int64_t>(k.drawsTaken) * LootShareUnits)
            << "every draw is charged to the world's work";
        // When every share misses, no map item is made at all, rather than one with a count of 0.
        if (k.dropped == 0) {
            EXPECT_TRUE(state.maps[map].mapItems.empty());
        } else {
            ASSERT_EQ(state.maps[map].mapItems.size(), 1u);
            EXPECT_EQ(state.maps[map].mapItems[0].items[0].count, k.dropped);
        }
    }
}

TEST_F(DeathTest, RemoteChargesOfTheVictimEnd) {
    // Every charge starts with a range of 50, so a range of 0 afterwards marks one that the death
    // ended.
    auto charge = [](std::int32_t shooter, std::uint8_t kind, std::uint8_t trigger) {
        Projectile p;
        p.shooter = shooter;
        p.kind = kind;
        p.triggerMode = trigger;
        p.range = 50.0f;
        return p;
    };
    // The first projectile meets all three conditions: shot by the victim, kind 4, trigger mode 1.
    // Each of the others differs from it in exactly one, the trigger, the shooter or the kind, and
    // must keep its range.
    state.maps[map].projectiles = {charge(victim, 4, 1), charge(victim, 4, 2), charge(victim + 1, 4, 1),
                                   charge(victim, 1, 1)};
    kill(victim);
    const std::vector<Projectile>& p = state.maps[map].projectiles;
    EXPECT_EQ(p[0].range, 0.0f);
    EXPECT_EQ(p[1].range, 50.0f);
    EXPECT_EQ(p[2].range, 50.0f);
    EXPECT_EQ(p[3].range, 50.0f);
}

TEST_F(DeathTest, KillerPartyGetsTheMoneyAndEveryMemberInPlayTheWholeExperience) {
    const std::int32_t a = addFighter(200.0f, 100.0f);
    const std::int32_t b = addFighter(220.0f, 100.0f);
    const std::int32_t gone = addFighter(240.0f, 100.0f);
    character(map, gone).nonExistent = 1;
    const std::int32_t player = addParty(map, {a, b, gone});
    // Lowest and highest level are both 1, so no member can step up. A level step would subtract
    // its threshold and the 30 points could not be read back as they were given.
    for (PartyMember& m : state.players[player].party) {
        m.level = 1;
        m.minimumLevel = 1;
        m.maximumLevel = 1;
    }
    character(map, victim).moneyValue = Currency{125000};
    character(map, victim).experienceValue = 30;
    // The killer is the second member, yet the first receives the same 30 points: the experience
    // is not divided. The money goes once to the player, and the member out of play gets no
    // experience.
    kill(victim, b);
    EXPECT_EQ(state.players[player].money.scaled, 125000);
    EXPECT_EQ(state.players[player].party[0].experience, 30);
    EXPECT_EQ(state.players[player].party[1].experience, 30);
    EXPECT_EQ(state.players[player].party[2].experience, 0);
}

TEST_F(DeathTest, NoRewardWithoutAKillerOfAnotherPlayer) {
    const std::int32_t member = addFighter(200.0f, 100.0f);
    const std::int32_t mate = addFighter(220.0f, 100.0f);
    const std::int32_t stranger = addFighter(240.0f, 100.0f);
    const std::int32_t player = addParty(map, {member, mate});
    // The four pairs are a member killed by its own party mate, a victim killed by a character of
    // no party, a death without a killer and a victim that killed itself.
    for (auto [dead, killer] :
         {std::pair{mate, member}, std::pair{victim, stranger}, std::pair{victim, -1}, std::pair{victim, victim}}) {
        Character& c = character(map, dead);
        // The victim dies three times in this loop, so state and hit points are restored to make
        // each kill a new death with money to give.
        c.state = 0;
        c.stats[0].current = 5;
        c.moneyValue = Currency{10000};
        kill(dead, killer);
        EXPECT_EQ(state.players[player].money.scaled, 0) << dead << " by " << killer;
    }
}

TEST_F(DeathTest, EventOrderOfAKillThatLevelsTheKillerAndDefeatsAParty) {
    const std::int32_t hero = addFighter(200.0f, 100.0f);
    const std::int32_t heroes = addParty(map, {hero});
    PartyMember& m = state.players[heroes].party[0];
    // The 25 points pass the threshold of 10 twice, leaving 15 and then 5, so the hero ends at
    // level 3 and system script 7 runs twice.
    m.level = 1;
    m.minimumLevel = 1;
    m.maximumLevel = 5;
    m.experienceBase = 10;
    // The table needs a row for each level the hero can reach, here 1 to 5, with one column for
    // each of the three statistics.
    m.statTable = LevelTable(1, 5, 3);
    const std::int32_t loner = addParty(map, {victim});  // the victim's own party of one
    Spawn spawn;
    // With a count of 1 this single death already completes the spawn and raises its event.
    spawn.count = 1;
    state.maps[map].spawns.push_back(spawn);
    character(map, victim).spawnIndex = 0;
    character(map, victim).experienceValue = 25;  // past the thresholds of levels 1 (10) and 2 (10)
    damageCharacter(world, map, victim, 1000, {.character = hero});
    // The killer's rewards, with their level scripts, come before the victim's own died event.
    // System script 8 follows, then the party's defeat as system script 10, and the spawn's event
    // closes the sequence.
    EXPECT_EQ(scriptTriples(), (Triples{{ScriptOwnerKind::system, 5, victim},
                                        {ScriptOwnerKind::character, victim, 9},
                                        {ScriptOwnerKind::system, 7, hero},
                                        {ScriptOwnerKind::system, 7, hero},
                                        {ScriptOwnerKind::character, victim, 3},
                                        {ScriptOwnerKind::system, 8, victim},
                                        {ScriptOwnerKind::system, 10, 0},
                                        {ScriptOwnerKind::spawn, 0, 3}}));
    EXPECT_EQ(state.players[loner].controlledMember, 0) << "the victim leads again: nobody else is in play";
}

TEST_F(DeathTest, ControlPassesToAFollowerAndAStandingMemberPreventsDefeat) {
    const std::int32_t follower = addFighter(200.0f, 100.0f);
    const std::int32_t player = addParty(map, {victim, follower});
    // The member following the fallen leader takes over control. It still has its hit points, so
    // the party is not defeated.
    character(map, follower).followTarget = victim;
    kill(victim);
    EXPECT_EQ(state.players[player].controlledMember, 1);
    // Comparing the index alone is enough, because the only characters here are 0 and 1 and cannot
    // be mistaken for system script 10.
    for (const auto& t : scriptTriples()) EXPECT_NE(t.index, 10) << "no party defeat";
}

TEST_F(DeathTest, PartyDefeatedWhenEveryOtherMemberIsDownOrOutOfPlay) {
    const std::int32_t down = addFighter(200.0f, 100.0f);
    const std::int32_t away = addFighter(220.0f, 100.0f);
    addParty(map, {down, victim, away});
    // The two others are unable to stand in for different reasons: one has no hit points, the
    // other still has all of its own but is not in play. Neither may count as standing.
    character(map, down).stats[0].current = 0;
    character(map, away).nonExistent = 1;
    kill(victim);
    // No spawn is involved, so the defeat must be the last script of the sequence.
    EXPECT_EQ(scriptTriples().back(), (ScriptTriple{ScriptOwnerKind::system, 10, 0}));
}

TEST_F(DeathTest, TheLeadGoesToAMemberWhoStandsNeverToOneLyingFallen) {
    const std::int32_t fallen = addFighter(200.0f, 100.0f);
    const std::int32_t standing = addFighter(220.0f, 100.0f);
    const std::int32_t player = addParty(map, {fallen, victim, standing});
    // The fallen member comes first in the party, so a search that took the first other member
    // would choose it. The lead has to skip to the third.
    character(map, fallen).stats[0].current = 0;
    character(map, fallen).state = CharacterDead;
    state.players[player].controlledMember = 1;  // the victim leads; nobody follows it
    kill(victim);
    EXPECT_EQ(state.players[player].controlledMember, 2);
    for (const auto& t : scriptTriples()) EXPECT_NE(t.index, 10) << "no party defeat";
}

// The member's worn item that gives it `hp` hit points, held by its party first.
std::int32_t wear(DeathTest& t, std::int32_t player, std::int32_t hp) {
    ItemType armour = namedItem(u"Mail");
    // Only the hit points change; the zeros keep the other two statistics as they are.
    armour.statModifiers = {hp, 0, 0};
    const std::int32_t item = t.addItem(armour);
    InventoryEntry held;
    held.itemType = item;
    held.count = 1;
    t.state.players[player].inventory.push_back(held);
    // Putting the item on raises the current hit points along with the maximum: a fallen member at
    // 0 who puts on a mail of 15 has 15.
    equipItem(t.world, t.map, t.victim, 0, item, false);
    return item;
}

// The member steps between levels 1 and 2 on 10 points of experience; its hit points are hpAt1 and hpAt2.
void levelTable(DeathTest& t, std::int32_t player, std::int32_t level, std::int32_t hpAt1, std::int32_t hpAt2) {
    PartyMember& m = t.state.players[player].party[0];
    m.level = level;
    m.minimumLevel = 1;
    m.maximumLevel = 2;
    m.experienceBase = 10;
    // One row for each of the two levels and a column per statistic; the hit points are column 0.
    // The experience given or taken decides which row applies.
    m.statTable = LevelTable(1, 2, 3);
    m.statTable.at(1, 0) = hpAt1;
    m.statTable.at(2, 0) = hpAt2;
}

// Whatever takes a member's hit points to nothing fells it, as a blow does: the died events run and, with nobody
// else in the party, the defeat. A party member always has hit points, so a maximum of 0 is no shield.
TEST_F(DeathTest, EveryPathThatTakesTheHitPointsToNothingFellsAMember) {
    const std::int32_t poison = addItem(usableItem({-100, 0, 0}, 1));
    // The prepare step sets the scene and its scripts are wiped from the record; only what the
    // take step raises is judged.
    struct Case {
        const char* what;
        std::function<void(std::int32_t player)> prepare;
        std::function<void(std::int32_t player)> take;
    };
    const std::vector<Case> cases{
        {"a blow", [](std::int32_t) {}, [&](std::int32_t) { damageCharacter(world, map, victim, 100, {}); }},
        {"a blow on a maximum of 0",
         [&](std::int32_t) {
             // The same blow leaves a character outside every party unharmed when its maximum is
             // 0. Membership is what makes it fatal here.
             stat(victim, 0) = StatValue{0, 0};
         },
         [&](std::int32_t) { damageCharacter(world, map, victim, 5, {}); }},
        {"an item taking every hit point", [](std::int32_t) {},
         [&](std::int32_t) { useItem(world, poison, map, victim, -1, -1, -1); }},
        {"a worn item taken off",
         [&](std::int32_t player) {
             // The mail adds 50, then the current value is set to 30. Taking the mail off removes
             // 50 again, more than is left, so the member falls without any blow.
             wear(*this, player, 50);
             stat(victim, 0).current = 30;
         },
         [&](std::int32_t) { equipItem(world, map, victim, 0, -1, false); }},
        {"a level lost to a maximum of none", [&](std::int32_t player) { levelTable(*this, player, 2, 0, 100); },
         [&](std::int32_t player) { addExperience(world, player, 0, -1); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Parties and item types of the case before are removed, so that each case has one party,
        // of the victim alone, and the armour made by wear does not pile up. The poison is the
        // item that is kept.
        state.players.clear();
        data.itemTypes.resize(1);
        Character& fresh = character(map, victim);
        fresh.stats.assign(3, StatValue{100, 100});
        fresh.state = CharacterNormal;
        fresh.equipment.assign(1, InventoryEntry{});
        const std::int32_t player = addParty(map, {victim});
        k.prepare(player);
        // Preparing may run scripts of its own, as a level or an equipment change can, so the
        // record is emptied just before the step under test.
        recorder.scripts.clear();
        k.take(player);
        EXPECT_EQ(character(map, victim).state, CharacterDying);
        EXPECT_TRUE(ran({ScriptOwnerKind::character, victim, 3})) << "the died event";
        EXPECT_TRUE(ran({ScriptOwnerKind::system, 10, 0})) << "the party's defeat";
    }
}

// Whatever gives a fallen member hit points stands it up, following its party's leader again.
TEST_F(DeathTest, EveryPathThatGivesHitPointsBackStandsTheFallenUp) {
    // All three ways give exactly 15 hit points to a member at 0, so one set of expectations
    // serves them all.
    const std::int32_t potion = addItem(usableItem({15, 0, 0}, 1));
    const std::int32_t leader = addFighter(200.0f, 100.0f);
    const std::int32_t player = addParty(map, {leader, victim});
    struct Case {
        const char* what;
        std::function<void()> restore;
    };
    const std::vector<Case> cases{
        {"a heal", [&] { damageCharacter(world, map, victim, -15, {}); }},
        {"an item raising the hit points", [&] { useItem(world, potion, map, victim, -1, -1, -1); }},
        {"a worn item put on", [&] { wear(*this, player, 15); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A kill leaves the character dying; the state is then overwritten so that one already
        // dead is covered as well.
        for (const std::int32_t fallenState : {CharacterDying, CharacterDead}) {
            kill(victim);
            character(map, victim).state = fallenState;
            // The slot is emptied each time, so that wear puts an item on rather than replacing
            // the one of the round before.
            character(map, victim).equipment.assign(1, InventoryEntry{});
            k.restore();
            const Character& c = character(map, victim);
            EXPECT_EQ(c.state, CharacterNormal);
            EXPECT_EQ(c.stats[0].current, 15);
            // The leader kept control while the victim was down, and standing up does not take it
            // back.
            EXPECT_EQ(c.followTarget, leader);
            EXPECT_EQ(state.players[player].controlledMember, 0);
        }
    }
}

// A villager outside every party with a maximum below 1 has no hit points: nothing that changes them fells him
// or stands him up, and only a kill ends him.
TEST_F(DeathTest, AVillagerWithoutHitPointsStandsUntilKilled) {
    const std::int32_t poison = addItem(usableItem({-100, 0, 0}, 1));
    stat(victim, 0) = StatValue{0, 0};
    // A blow, an item and a direct settling of the hit points each leave him standing. The first
    // two would fell a party member in the same condition.
    damageCharacter(world, map, victim, 100, {});
    useItem(world, poison, map, victim, -1, -1, -1);
    settleHitPoints(world, map, victim);
    EXPECT_EQ(character(map, victim).state, CharacterNormal);
    EXPECT_FALSE(ran({ScriptOwnerKind::character, victim, 3}));
    kill(victim);
    EXPECT_EQ(character(map, victim).state, CharacterDying);
    stat(victim, 0).current = 5;  // a maximum below 1 still: he lies as the kill left him
    settleHitPoints(world, map, victim);
    EXPECT_EQ(character(map, victim).state, CharacterDying);
}

TEST_F(DeathTest, SpawnEventAtTheDeathThatReachesItsCountOnly) {
    Spawn spawn;
    spawn.count = 3;
    state.maps[map].spawns.push_back(spawn);
    std::vector<std::int32_t> spawnEvents;
    for (std::int32_t k = 0; k < 4; ++k) {
        // Each round kills a new character of the same spawn, so every death is counted once.
        const std::int32_t c = addFighter(300.0f, 100.0f);
        character(map, c).spawnIndex = 0;
        recorder.scripts.clear();
        kill(c);
        // The spawn's event closes the death sequence, so looking at the last script is enough to
        // tell whether it ran.
        spawnEvents.push_back(scriptTriples().back().kind == ScriptOwnerKind::spawn ? 1 : 0);
    }
    // The event belongs to the death that makes the count equal to 3. The fourth death is still
    // counted in died but raises nothing.
    EXPECT_EQ(spawnEvents, (std::vector<std::int32_t>{0, 0, 1, 0}));
    EXPECT_EQ(state.maps[map].spawns[0].died, 4);
}

}  // namespace
}  // namespace yeb::test
