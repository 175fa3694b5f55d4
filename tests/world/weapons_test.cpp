// Firing a character's or a turret's weapon: when a shot leaves, what it spends, where it leaves from.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "combat_testing.h"
#include "data/quantities.h"
#include "world/weapons.h"

namespace yeb::test {
namespace {

// A shooter at (100, 100) facing east, alone in a party, with an arms piece and a bullet look
// whose numbers make the shot's origin traceable. Tests pick a weapon with arm, set the button
// with hold and the supplies with stock, then call fire and read the projectiles, cooldown, latch
// and inventory.
struct WeaponTest : CombatFixture {
    std::int32_t shooter = -1;
    std::int32_t player = -1;
    std::int32_t ammo = -1;

    void SetUp() override {
        addStatistics();
        DynamicObjectType bullet;
        bullet.boundsLeft = -4.0f;
        bullet.boundsRight = 4.0f;
        data.dynamicObjectTypes.push_back(bullet);
        CharacterPiece arms;
        for (std::size_t block = 0; block < 4; ++block) {
            // Each block gets its own x, so a shot's position tells which block was read.
            arms.directions[block].frames[1].points[4] = FramePoint{20 + static_cast<std::int32_t>(block), 30, 0.0f};
        }
        data.characterPieces[ArmsPiece].push_back(arms);
        ammo = addItem(namedItem(u"Bullet"));
        shooter = addFighter(100.0f, 100.0f);
        character(map, shooter).pieces[ArmsPiece] = 0;
        character(map, shooter).direction = 4;
        player = addParty(map, {shooter});
    }
    // Adds a new item type on every call and puts it in the first equipment slot. Look 0 is the
    // bullet from SetUp, 8 pixels wide. The returned index is what inventory entries and
    // projectiles refer to.
    std::int32_t arm(ItemType weapon) {
        weapon.bulletLook = 0;
        const std::int32_t w = addItem(weapon);
        character(map, shooter).equipment[0].itemType = w;
        return w;
    }
    // Flags are -1 when set and 0 when clear. The latch marks a press that has already been used,
    // so a test that fires twice must clear it in between.
    void hold(bool button, bool latch) {
        state.players[player].useItemButton = button ? -1 : 0;
        state.players[player].useItemLatch = latch ? -1 : 0;
    }
    // Replaces the whole inventory with a single entry, so inventory[0] is the stocked item until
    // it is used up.
    void stock(std::int32_t item, std::int32_t count) {
        InventoryEntry e;
        e.itemType = item;
        e.count = count;
        state.players[player].inventory = {e};
    }
    std::size_t shots() const { return state.maps[map].projectiles.size(); }
    // Aims at angle 0, which is east, with an interval factor of 1, so the wait is the weapon's
    // own interval.
    void fire() { fireCharacterWeapon(world, map, shooter, 0.0f, false, 1.0f); }
};

TEST_F(WeaponTest, HeightCooldownButtonAndLatchDecideWhetherAShotLeaves) {
    struct Case {
        const char* what;
        float z;
        std::int32_t cooldown;
        std::int32_t weaponKind;
        bool button;
        bool latch;
        bool fires;
        std::int32_t cooldownAfter;
    };
    // A shot from z 0 starts at height 38, as the muzzle test shows, so -38 brings it to exactly 0
    // and is refused, while -37.5 leaves 0.5 and fires. A cooldown of -20 is subtracted from the
    // interval: 300 + 20 = 320.
    const std::vector<Case> cases{
        {"ready", 0.0f, 0, 1, true, false, true, 300},
        {"too low", -38.0f, 0, 1, true, false, false, 0},
        {"just high enough", -37.5f, 0, 1, true, false, true, 300},
        {"cooling down", 0.0f, 1, 1, true, false, false, 1},
        {"past zero lengthens the wait", 0.0f, -20, 1, true, false, true, 320},
        {"no button", 0.0f, 0, 1, false, false, false, 0},
        {"press already used", 0.0f, 0, 1, true, true, false, 0},
        {"automatic fires on", 0.0f, 0, 2, true, true, true, 300},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Leftover projectiles from an earlier case would make shots() > 0 true without a new
        // shot.
        state.maps[map].projectiles.clear();
        arm(weaponItem(k.weaponKind));
        Character& c = character(map, shooter);
        c.z = k.z;
        c.weaponCooldown = k.cooldown;
        hold(k.button, k.latch);
        fire();
        EXPECT_EQ(shots() > 0, k.fires);
        EXPECT_EQ(character(map, shooter).weaponCooldown, k.cooldownAfter);
        // A press refused for height or cooldown is not used up; the latch changes only when a
        // shot leaves and otherwise keeps its value.
        EXPECT_EQ(state.players[player].useItemLatch, (k.fires || k.latch) ? -1 : 0);
    }
}

// A character's interval factor comes from its map or saved game: one that stretches the wait past what 32 bits
// hold makes it as long as they hold, and the shot leaves; nothing ends play.
TEST_F(WeaponTest, AWaitPastWhat32BitsHoldIsHeldAtTheirEnd) {
    arm(weaponItem(1));
    hold(true, false);
    // 300 times 1e9 is 3e11, far past 2147483647, so the wait has to be limited before it is
    // turned into an integer.
    fireCharacterWeapon(world, map, shooter, 0.0f, false, 1e9f);
    EXPECT_EQ(shots(), 1u);
    EXPECT_EQ(character(map, shooter).weaponCooldown, std::numeric_limits<std::int32_t>::max());
}

TEST_F(WeaponTest, FollowersAndScriptsFireWithoutTheButtonButSpendTheParty) {
    const std::int32_t leader = addFighter(200.0f, 100.0f);
    // Following someone is what frees the shooter from the button; it is still in the party, whose
    // inventory pays.
    character(map, shooter).followTarget = leader;
    ItemType gun = weaponItem(1, 2);
    gun.ammunition = ammo;
    arm(gun);
    stock(ammo, 5);
    hold(false, false);
    fire();
    EXPECT_EQ(shots(), 2u);
    // One round for each projectile: 5 - 2 = 3.
    EXPECT_EQ(state.players[player].inventory[0].count, 3);
    // No press was involved, so the latch must stay clear or the player's next real press would be
    // lost.
    EXPECT_EQ(state.players[player].useItemLatch, 0);
}

TEST_F(WeaponTest, AmmunitionShortfallStillFiresAndNoEntryRefuses) {
    ItemType gun = weaponItem(1, 5);
    gun.ammunition = ammo;
    arm(gun);
    hold(true, false);
    // Three rounds for a volley of five: all five leave, and the entry is removed rather than left
    // at 0 or below.
    stock(ammo, 3);
    fire();
    EXPECT_EQ(shots(), 5u);
    EXPECT_TRUE(state.players[player].inventory.empty());
    // Cooldown and latch are both cleared, so the missing ammunition is the only thing left that
    // can refuse the second shot.
    character(map, shooter).weaponCooldown = 0;
    hold(true, false);
    fire();
    EXPECT_EQ(shots(), 5u);
    EXPECT_EQ(state.players[player].useItemLatch, -1) << "the press is used up all the same";
}

TEST_F(WeaponTest, MeleeWeaponsItemsOfOtherKindsAndCharactersOutsideAPartySpendNothing) {
    ItemType sword = weaponItem(0);
    sword.ammunition = ammo;
    ItemType plain = namedItem(u"Stick");
    plain.ammunition = ammo;
    for (const ItemType& held : {sword, plain}) {
        arm(held);
        stock(ammo, 4);
        character(map, shooter).weaponCooldown = 0;
        hold(true, false);
        fire();
        EXPECT_EQ(state.players[player].inventory[0].count, 4) << std::string(held.name.begin(), held.name.end());
        EXPECT_EQ(character(map, shooter).weaponCooldown, held.interval) << "the shot left";
    }
    ItemType gun = weaponItem(1, 2);
    gun.ammunition = ammo;
    arm(gun);
    character(map, shooter).playerIndex = -1;  // outside any party: no button, nothing spent
    character(map, shooter).weaponCooldown = 0;
    hold(false, false);
    fire();
    // The projectile list is not cleared in this test, so a total of 2 also shows that the sword
    // and the stick added none.
    EXPECT_EQ(shots(), 2u);
    EXPECT_EQ(state.players[player].inventory[0].count, 4);
}

TEST_F(WeaponTest, LastThrowingItemIsUnequippedThrownAndTheSlotStaysEmpty) {
    const std::int32_t knife = arm(weaponItem(3));
    hold(true, false);
    // The inventory is empty, so the knife in the slot is the last one and has to come out of it.
    fire();
    EXPECT_EQ(shots(), 1u);
    EXPECT_EQ(character(map, shooter).equipment[0].itemType, -1);
    EXPECT_TRUE(state.players[player].inventory.empty());
    // The slot is already empty, so the projectile must carry the item's index itself.
    EXPECT_EQ(state.maps[map].projectiles[0].weapon, knife);

    stock(knife, 2);  // with spares, one spare goes and the held one stays
    character(map, shooter).equipment[0].itemType = knife;
    character(map, shooter).weaponCooldown = 0;
    hold(true, false);
    fire();
    EXPECT_EQ(character(map, shooter).equipment[0].itemType, knife);
    EXPECT_EQ(state.players[player].inventory[0].count, 1);
}

TEST_F(WeaponTest, WithoutAnArmsPieceNothingIsSpentAndNothingFires) {
    ItemType gun = weaponItem(1, 1);
    gun.ammunition = ammo;
    arm(gun);
    stock(ammo, 4);
    // SetUp added one arms piece, at index 0. The muzzle has to be found before anything is spent;
    // in the other order the party would lose a round, or the thrower the knife, with no shot to
    // show for it.
    character(map, shooter).pieces[ArmsPiece] = 3;  // names no arms piece
    hold(true, false);
    fire();
    EXPECT_EQ(shots(), 0u);
    EXPECT_EQ(state.players[player].inventory[0].count, 4);
    const std::int32_t knife = arm(weaponItem(4));
    stock(knife, 1);
    hold(true, false);
    fire();
    EXPECT_EQ(state.players[player].inventory[0].count, 1);
    EXPECT_EQ(character(map, shooter).equipment[0].itemType, knife);
}

// Blocks 1 and 3 shift the shot only in x and blocks 0 and 2 only in y, each by the point's
// coordinate less 16. Block 3 gives 100 + (23 - 16) = 107, and block 2 gives 100 + (30 - 16) =
// 114.
TEST_F(WeaponTest, MuzzleComesFromTheArmsPieceOfTheFacingBlock) {
    struct Case {
        std::int32_t direction;
        std::int32_t state;
        float x;  // the projectile before it moved half the look's width (4) east
        float y;
    };
    // Block b holds the muzzle point (20 + b, 30).
    const std::vector<Case> cases{
        {2, 0, 105.0f, 100.0f},  // north, block 1: (21 - 16, 0)
        {4, 0, 100.0f, 114.0f},  // east, block 2: (0, 30 - 16)
        {7, 0, 107.0f, 100.0f},  // south-west, block 3
        {1, 0, 100.0f, 114.0f},  // north-west, block 0
        {4, 1, 107.0f, 100.0f},  // falling slowly: block 3 whatever the facing
    };
    arm(weaponItem(1));
    state.players[player].useItemButton = -1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.direction);
        state.maps[map].projectiles.clear();
        Character& c = character(map, shooter);
        c.direction = k.direction;
        c.state = k.state;
        // The button stays down for the whole loop, so the cooldown and the latch must be cleared
        // each round for the next shot to leave.
        c.weaponCooldown = 0;
        state.players[player].useItemLatch = 0;
        fire();
        ASSERT_EQ(shots(), 1u);
        const Projectile& p = state.maps[map].projectiles[0];
        EXPECT_EQ(p.x, k.x + 4.0f);
        EXPECT_EQ(p.y, k.y);
        EXPECT_EQ(p.z, 38.0f);
    }
}

// A piece's file may put the muzzle point anywhere 32 bits reach: a character at the world's edge fires from beyond
// it, where the shot leaves from the end of 32 bits instead of ending the game.
TEST_F(WeaponTest, AMuzzleFarPastTheWorldsEdgeFiresFromTheEndOf32Bits) {
    arm(weaponItem(1));
    state.players[player].useItemButton = -1;
    for (const std::int32_t far :
         {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(far);
        // The shooter faces east, which reads block 2, and that block shifts the shot in y, so
        // only this coordinate needs the extreme value.
        data.characterPieces[ArmsPiece][0].directions[2].frames[1].points[4].y = far;
        state.maps[map].projectiles.clear();
        Character& c = character(map, shooter);
        // The character goes to the same side as the muzzle point, so the two add up past the
        // range instead of cancelling out.
        c.y = far > 0 ? FarthestPosition : -FarthestPosition;
        c.weaponCooldown = 0;
        state.players[player].useItemLatch = 0;
        ASSERT_NO_THROW(fire());
        ASSERT_EQ(shots(), 1u);
        // The position is a float, which cannot hold 2147483647 and rounds it to 2147483648; the
        // expected value is cast so that it rounds the same way.
        EXPECT_EQ(state.maps[map].projectiles[0].y, static_cast<float>(far));
    }
}

// Adds one turret to the weapon set-up and so keeps the bullet look, the shooter and the party.
// Its sides of 33 and 31 are odd, which puts its middle on half pixels and makes the rounding
// visible.
struct TurretFireTest : WeaponTest {
    std::int32_t turret = -1;
    void SetUp() override {
        WeaponTest::SetUp();
        TurretType type;
        type.rect = makeRect(0, -10, 30, 20);
        type.muzzleOffset = 3;
        // Added before addTurret, which creates a blank type 0 when the list is empty; this one
        // would then land at index 1.
        data.turretTypes.push_back(type);
        turret = addTurret(map, makeRect(100, 200, 133, 231));
        Turret& t = state.maps[map].turrets[turret];
        t.turretType = 0;
        t.z = 5;
    }
    // A fresh lookup each time, so no reference outlives a change to the turret list.
    Turret& gun() { return state.maps[map].turrets[turret]; }
};

TEST_F(TurretFireTest, MuzzleHalvesGoToTheEvenNeighbourAndCooldownGates) {
    ItemType w = weaponItem(2);
    w.bulletLook = 0;
    gun().weapon = addItem(w);
    gun().mannedBy = shooter;
    // Player -1 means no button is consulted; the projectile's shooter comes from mannedBy.
    fireTurret(world, map, turret, -1, 0.0f, 1.0f);
    ASSERT_EQ(shots(), 1u);
    const Projectile& p = state.maps[map].projectiles[0];
    EXPECT_EQ(p.x, 116.0f + 4.0f);  // 16.5 + 100 = 116.5 goes to 116
    EXPECT_EQ(p.y, 216.0f);         // 15.5 + 200 = 215.5 goes to 216
    EXPECT_EQ(p.z, 8.0f);           // 15.5 + 5 - 10 - 3 = 7.5 goes to 8
    EXPECT_EQ(p.shooter, shooter);
    EXPECT_EQ(p.turret, turret);
    EXPECT_EQ(gun().cooldown, 300);
    // The wait of 300 from the first shot is still running, so the count stays at 1.
    fireTurret(world, map, turret, -1, 0.0f, 1.0f);
    EXPECT_EQ(shots(), 1u);
}

// A turret at the world's edge whose type's file sets the muzzle a whole 32-bit range below its top fires from
// the end of 32 bits instead of ending the game.
TEST_F(TurretFireTest, AMuzzleFarPastTheWorldsEdgeFiresFromTheEndOf32Bits) {
    ItemType w = weaponItem(2);
    w.bulletLook = 0;
    gun().weapon = addItem(w);
    gun().z = static_cast<std::int32_t>(FarthestPosition);
    // The offset is subtracted, so the lowest value raises the muzzle by 2147483648 on top of an
    // already distant z.
    data.turretTypes[0].muzzleOffset = std::numeric_limits<std::int32_t>::min();
    ASSERT_NO_THROW(fireTurret(world, map, turret, -1, 0.0f, 1.0f));
    ASSERT_EQ(shots(), 1u);
    EXPECT_EQ(state.maps[map].projectiles[0].z, static_cast<float>(std::numeric_limits<std::int32_t>::max()));
}

TEST_F(TurretFireTest, PlayerTurretFollowsTheButtonAndAutomaticWeaponsIgnoreTheLatch) {
    for (auto [weaponKind, latch, fires] :
         {std::tuple{1, false, true}, std::tuple{1, true, false}, std::tuple{2, true, true}}) {
        ItemType w = weaponItem(weaponKind);
        w.bulletLook = 0;
        gun().weapon = addItem(w);
        gun().cooldown = 0;
        state.maps[map].projectiles.clear();
        hold(true, latch);
        fireTurret(world, map, turret, player, 0.0f, 1.0f);
        EXPECT_EQ(shots() == 1, fires) << weaponKind << latch;
    }
    // The turret still holds the automatic weapon from the last round: ignoring the latch does not
    // free it from the button.
    hold(false, false);
    gun().cooldown = 0;
    fireTurret(world, map, turret, player, 0.0f, 1.0f);
    EXPECT_EQ(gun().cooldown, 0) << "no button, no shot";
}

}  // namespace
}  // namespace yeb::test
