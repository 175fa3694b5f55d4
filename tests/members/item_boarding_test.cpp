// Item members and the boarding commands of Action scripts.
#include <gtest/gtest.h>

#include "game/interface_windows.h"
#include "object_fixture.h"

namespace yeb::test {
namespace {

struct ItemMembersTest : ObjectFixture {
    ItemMembersTest() {
        // Items refer to statistics by position in this list: HP is 0 and Strength is 1.
        data.statDefinitions.resize(2);
        data.statDefinitions[0].name = u"HP";
        data.statDefinitions[1].name = u"Strength";
        struct Plan {
            const char16_t* name;
            std::int32_t kind;
            std::int32_t weaponKind;
            std::int32_t ammunition;
        };
        // The weapons run through weaponKind 0 to 4, and Pistol and Bow differ only in ammunition,
        // where -1 means none. The order matters too, since the Sword is later reached as
        // itemTypes[1].
        for (const Plan& plan :
             {Plan{u"Potion", 2, 0, -1}, Plan{u"Sword", 0, 0, -1}, Plan{u"Pistol", 0, 1, 4}, Plan{u"Bow", 0, 1, -1},
              Plan{u"Rifle", 0, 2, 4}, Plan{u"Grenade", 0, 3, -1}, Plan{u"Mine", 0, 4, -1}}) {
            ItemType& item = data.itemTypes.emplace_back();
            item.name = plan.name;
            item.kind = plan.kind;
            item.weaponKind = plan.weaponKind;
            item.ammunition = plan.ammunition;
            // One modifier for each statistic defined above, so HP reads 0 and Strength 3.
            item.statModifiers = {0, 3};
        }
    }
};

TEST_F(ItemMembersTest, Members) {
    // AmmoType is worked out from the item's kind, weapon kind and ammunition. Potion, Grenade and
    // Mine give Count although their ammunition is -1, while Pistol gives Ammo and Bow, the same
    // weapon kind without ammunition, gives empty text. Statistic and item names are found
    // whatever their letter case, so "strength" finds Strength and "blade" finds Blade.
    expectCases(*this, {
                           {"", "Item(\"Potion\").AmmoType", "String Count"},
                           {"", "Item(\"Sword\").AmmoType", "String "},
                           {"", "Item(\"Pistol\").AmmoType", "String Ammo"},
                           {"", "Item(\"Bow\").AmmoType", "String "},
                           {"", "Item(\"Rifle\").AmmoType", "String Ammo"},
                           {"", "Item(\"Grenade\").AmmoType", "String Count"},
                           {"", "Item(\"Mine\").AmmoType", "String Count"},
                           {"SET Item(\"Mine\").AmmoType = 1", "",
                            "fault -1: You cannot set ammo that an item refers to. This was attempted on \"Mine\"."},
                           {"SET Item(\"Sword\").Price = 12.5", "Item(\"Sword\").Price", "Currency 12.5"},
                           {"SET Item(\"Sword\").Description = 7", "Item(\"Sword\").Description", "String 7"},
                           {"", "Item(\"Sword\").CurrentStat(\"strength\")", "Long 3"},
                           {"", "Item(\"Sword\").Stat(\"HP\")", "Long 0"},
                           {"", "Item(\"Sword\").Stat(\"Luck\")", "fault -1: Statistic \"Luck\" does not exist."},
                           {"", "Item(\"Sword\").Stat", "fault 9: Subscript out of range"},
                           {"SET Item(\"Sword\").Stat(\"HP\") = 1", "",
                            "fault -1: You cannot set statistics that an item is at. This was attempted on \"Sword\"."},
                           {"SET Item(\"Sword\").Graphic = 1", "", "fault -1: You cannot alter item graphic this way."},
                           {"SET Item(\"Sword\").Name = \"Blade\"", "Item(\"blade\").Name", "String Blade"},
                           {"", "Item(\"Blade\").Weight", "Empty"},
                       });
    data.itemTypes[1].statModifiers.clear();  // a statistic defined after the item was made
    // HP is still defined, so its name is found, but position 0 is past the end of the item's
    // emptied list.
    EXPECT_EQ(value("Item(\"Blade\").Stat(\"HP\")"), "fault 9: Subscript out of range");
}

TEST_F(ItemMembersTest, DamageAsksTheDamageRule) {
    // Reading Damage runs global script 3 and gives back what it returns, with the item read as
    // the related one. Joining both names shows whom "relate" stands for on the item side and on
    // the character side.
    data.globalScripts[3] = compiled("Return(Text.Combine(Item(\"relate\").Name, Char(\"relate\").Name))");
    cave().characters.emplace_back().name = u"Ann";
    // Without a related character the rule is told -3, by which "relate" names the item even as a character.
    EXPECT_EQ(value("Item(\"Sword\").Damage"), "String SwordSword");
    data.globalScripts[3] = compiled("Return(Item(\"relate\").Name)");
    EXPECT_EQ(value("Item(\"Pistol\").Damage"), "String Pistol");
    data.globalScripts[3] = compiled("Return(Text.Combine(Item(\"relate\").Name, Char(\"relate\").Name))");
    data.globalScripts[1] = compiled("Return(Item(\"Sword\").Damage)");
    // Running global script 1 as an event with a related character passes that character on to the
    // damage rule. Index 0 on map 1, the cave, is Ann, so the same rule now gives SwordAnn instead
    // of SwordSword.
    ScriptRun event{.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1};
    event.map = 1;
    event.relateCharacter = 0;
    EXPECT_EQ(describe(engine.runScript(event)), "String SwordAnn");
    EXPECT_EQ(run("SET Item(\"Sword\").Damage = 1"),
              "fault -1: You cannot set the damage that an item makes. This was attempted on \"Sword\".");
}

struct BoardingCommandsTest : ObjectFixture {
    // Each list gets its first record here, so index 0 names Ann, the Cart, the Gun and the Key in
    // the tests below.
    BoardingCommandsTest() {
        cave().characters.emplace_back().name = u"Ann";
        cave().vehicles.emplace_back().name = u"Cart";
        cave().turrets.emplace_back().name = u"Gun";
        cave().turrets[0].playerUsable = 1;
        data.itemTypes.emplace_back().name = u"Key";
    }
    // Runs the line as global script 1 for Ann, with the given vehicle and turret as the related
    // ones; -1 stands for none. Returns "ok", or the fault's text when the script ends in an
    // error.
    std::string action(const char* line, std::int32_t vehicle, std::int32_t turret) {
        data.globalScripts[1] = compiled(line);
        ScriptRun event{.ownerKind = ScriptOwnerKind::system, .ownerIndex = 1};
        event.map = 1;
        event.relateCharacter = 0;
        event.relateVehicle = vehicle;
        event.relateTurret = turret;
        const Variant result = engine.runScript(event);
        return result.type() == VarType::Error ? lastError() : "ok";
    }
    Character& ann() { return cave().characters[0]; }
};

TEST_F(BoardingCommandsTest, TurretMain) {
    EXPECT_EQ(action("TURRETMAIN", -1, -1), "Incorrect usage of TURRETMAIN.");
    EXPECT_EQ(action("TURRETMAIN", -1, 0), "ok");
    // Manning is recorded on both sides, the character's turret and the turret's character, and
    // the two must agree.
    EXPECT_EQ(ann().turretIndex, 0);
    EXPECT_EQ(cave().turrets[0].mannedBy, 0);
}

TEST_F(BoardingCommandsTest, VehicleMainWantsTheKey) {
    EXPECT_EQ(action("VEHICLEMAIN", -1, -1), "Incorrect usage of VEHICLEMAIN.");
    // Item 0 is the Key, which the player does not hold yet. The command is refused without a
    // fault: the locked window is shown, Ann stays outside, and the script's second line still
    // runs.
    cave().vehicles[0].keyItem = 0;
    EXPECT_EQ(action("VEHICLEMAIN\r\nSET Char(\"Ann\").Name = \"Went on\"", 0, -1), "ok");
    EXPECT_EQ(windows[InterfaceWindowId::locked].shown, -1);
    EXPECT_EQ(ann().vehicleIndex, -1);
    EXPECT_EQ(ann().name, u"Went on");  // the refusal ends nothing

    // Reset by hand, so the 0 checked after boarding shows that the window was not opened again.
    windows[InterfaceWindowId::locked].shown = 0;
    state.players[0].inventory.push_back({0, {}, 0, 1});
    // With the inventory entry in place the same command succeeds, and character and vehicle point
    // at each other.
    EXPECT_EQ(action("VEHICLEMAIN", 0, -1), "ok");
    EXPECT_EQ(ann().vehicleIndex, 0);
    EXPECT_EQ(cave().vehicles[0].driver, 0);
    EXPECT_EQ(windows[InterfaceWindowId::locked].shown, 0);
    EXPECT_EQ(value("Vehicle(\"Bus\")"), "fault -1: Vehicle \"Bus\" is not loaded.");
    // Joined with empty text, an object gives its index, so 0 shows that "cart" found the first
    // vehicle despite the letter case.
    EXPECT_EQ(value("Text.Combine(Vehicle(\"cart\"), \"\")"), "String 0");
    EXPECT_EQ(value("Text.Combine(Turret(\"gun\"), \"\")"), "String 0");
}

}  // namespace
}  // namespace yeb::test
