// The controlled character's Action on doors and containers in front of it, and its firing on foot.
#include <cstdint>
#include <string>
#include <vector>

#include "control_testing.h"
#include "data/door_open_style.h"
#include "world/update/foot_actions.h"

namespace yeb::test {
namespace {

// The hero faces east; Action reaches the 24 x 24 probe just in front of it.
struct FootActionTest : ControlFixture {
    // Index of the key's item type; doors name it in keyItem and inventory entries in itemType.
    std::int32_t key = -1;

    // The probe begins at x = 332, 12 pixels east of the hero at 320. An actionButton of -1 means
    // held down, so each run() acts unless a test releases it or marks the press as used.
    void SetUp() override {
        key = addItem(namedItem(u"Key"));
        me().direction = 4;
        local().probeRect = makeRect(332, 312, 356, 336);
        local().actionButton = -1;
    }
    // The door spans x 340 to 350, inside the probe's 332 to 356, and reaches past it above and
    // below. Calling this twice puts two doors in the same place, both within reach.
    std::int32_t addFrontDoor() {
        const std::int32_t d = addDoor(map, makeRect(340, 300, 350, 340));
        door(d).openStyle = static_cast<std::uint8_t>(DoorOpenStyle::SlideUp);
        return d;
    }
    // Takes an index and looks the door up each time, since adding another door can move the list.
    Door& door(std::int32_t d) { return state.maps[map].doors[static_cast<std::size_t>(d)]; }
    // Adds one key as a new entry. It also works from inside a script, where the inventory changes
    // during the action.
    void carryKey() {
        InventoryEntry e;
        e.itemType = key;
        e.count = 1;
        local().inventory.push_back(e);
    }
    InterfaceWindow& window(InterfaceWindowId id) { return windows[id]; }
};

TEST_F(FootActionTest, ADoorInFrontAnswersActionByItsLock) {
    struct Case {
        const char* what;
        bool keyed;
        bool carried;
        std::u16string code;
        std::uint8_t noRect;
        std::int16_t latch;
        bool opens;
        bool locked;
        bool keypad;
    };
    // The rows fix the order of the checks: a door without a rect or a used press gives no answer
    // at all, then a missing key shows the locked window, and the code is asked for only after the
    // key is there. A code made of spaces counts as no code.
    const std::vector<Case> cases{
        {"free", false, false, u"", 0, 0, true, false, false},
        {"key missing", true, false, u"", 0, 0, false, true, false},
        {"key carried", true, true, u"", 0, 0, true, false, false},
        {"code", false, false, u"123", 0, 0, false, false, true},
        {"code of spaces only", false, false, u"   ", 0, 0, true, false, false},
        {"key missing comes before the code", true, false, u"123", 0, 0, false, true, false},
        {"key carried, then the code", true, true, u"123", 0, 0, false, false, true},
        {"no rect", false, false, u"", 1, 0, false, false, false},
        {"press already used", false, false, u"", 0, -1, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // All cases share one world, so doors, keys, the keypad's door and shown windows are
        // cleared first; a key left from an earlier row would open the door of a later one.
        state.maps[map].doors.clear();
        local().inventory.clear();
        local().keypadMap = local().keypadDoor = -1;
        for (InterfaceWindow& w : windows.windows) w.shown = 0;
        InterfaceWindow& keypad = window(InterfaceWindowId::codeKeypad);
        // The keypad is filled with leftovers of an earlier use. Opening it must clear the text,
        // the glyphs, the cursor and the clock and move the selection from 9 back to the default
        // 4; fresh fields would hide a forgotten reset.
        keypad.inputText = u"12";
        keypad.inputGlyphs = {17, 18};
        keypad.defaultItem = 4;
        keypad.selectedItem = 9;
        keypad.cursorCol = 2.0f;
        keypad.revealClock = 300;
        window(InterfaceWindowId::locked).revealClock = 300;
        recorder.scripts.clear();

        const std::int32_t d = addFrontDoor();
        if (k.keyed) door(d).keyItem = key;
        if (k.carried) carryKey();
        door(d).accessCode = k.code;
        door(d).noRect = k.noRect;
        local().actionLatch = k.latch;
        run();
        // Opening only sets the target to 1 and notes who operated the door; the leaf itself is
        // moved by the door stage.
        EXPECT_EQ(door(d).openFuture, k.opens ? 1.0f : 0.0f);
        EXPECT_EQ(door(d).operatedBy, k.opens ? hero : -1);
        EXPECT_EQ(window(InterfaceWindowId::locked).shown, k.locked ? -1 : 0);
        if (k.locked) {
            EXPECT_EQ(window(InterfaceWindowId::locked).revealClock, 0);
        }
        EXPECT_EQ(keypad.shown, k.keypad ? -1 : 0);
        if (k.keypad) {
            EXPECT_EQ(local().keypadMap, map);
            // The keypad remembers map and door, so a code typed later can be matched to the door
            // that asked for it.
            EXPECT_EQ(local().keypadDoor, d);
            EXPECT_TRUE(keypad.inputText.empty());
            EXPECT_TRUE(keypad.inputGlyphs.empty());
            EXPECT_EQ(keypad.selectedItem, 4);
            EXPECT_EQ(keypad.cursorCol, 0.0f);
            EXPECT_EQ(keypad.revealClock, 0);
        } else {
            EXPECT_EQ(local().keypadDoor, -1);
        }
        EXPECT_EQ(local().actionLatch, k.latch) << "the action targets set the latch, not the doors";
    }
}

TEST_F(FootActionTest, TheDoorScriptRunsFirstAndMayHandOverTheKey) {
    const std::int32_t d = addFrontDoor();
    door(d).keyItem = key;
    giveScript(door(d).scripts[DoorActionEvent]);
    // The key is handed over while the door's own script runs. The door opens only if the
    // inventory is searched after that, so moving the lock check ahead of the script would show
    // the locked window instead.
    recorder.onScript = [this](const ScriptRun& run) {
        if (run.ownerKind == ScriptOwnerKind::door && run.event == DoorActionEvent) carryKey();
    };
    run();
    // Further scripts may follow in the same frame; what matters is that the door's is the first.
    ASSERT_GE(recorder.scripts.size(), 1u);
    EXPECT_EQ(recorder.scripts[0].ownerIndex, d);
    EXPECT_EQ(recorder.scripts[0].event, DoorActionEvent);
    EXPECT_EQ(recorder.scripts[0].relateCharacter, hero);
    EXPECT_EQ(door(d).openFuture, 1.0f);
    EXPECT_EQ(windows[InterfaceWindowId::locked].shown, 0);
}

// The doors leave the latch alone, so the refusal by the first door does not use up the press and
// the second still gets it.
TEST_F(FootActionTest, OnePressServesALockedAndAFreeDoorAlike) {
    const std::int32_t locked = addFrontDoor();
    door(locked).keyItem = key;
    const std::int32_t free = addFrontDoor();
    run();
    EXPECT_EQ(windows[InterfaceWindowId::locked].shown, -1);
    EXPECT_EQ(door(locked).openFuture, 0.0f);
    EXPECT_EQ(door(free).openFuture, 1.0f);
}

TEST_F(FootActionTest, ActionSearchesOnlyTheContainersStillThere) {
    struct Case {
        const char* what;
        std::int32_t look;
        std::int32_t respawnCounter;
        bool taken;
    };
    // A look of -1 marks an icon and a respawnCounter above 0 a container that was emptied; either
    // one alone keeps Action from taking the money.
    const std::vector<Case> cases{
        {"container", 0, 0, true},
        {"icon: taken by walking over it only", -1, 0, false},
        {"already searched", 0, 1, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        state.maps[map].mapItems.clear();
        // In front, beyond the hero's box: only the probe reaches it.
        const std::int32_t i = addMapItem(map, makeRect(340, 320, 350, 330));
        MapItem& item = state.maps[map].mapItems[static_cast<std::size_t>(i)];
        item.look = k.look;
        item.respawnCounter = k.respawnCounter;
        item.money.scaled = 70000;
        // Money and latch start at 0 in each case, so a sum taken in the first row cannot pass for
        // one in the next.
        local().money.scaled = 0;
        local().actionLatch = 0;
        for (InterfaceWindow& w : windows.windows) w.shown = 0;
        run();
        EXPECT_EQ(local().money.scaled, k.taken ? 70000 : 0);
        EXPECT_EQ(local().actionLatch, 0);
    }
}

TEST_F(FootActionTest, TheWeaponFiresAlongTheFacingWhileTheButtonAllows) {
    DynamicObjectType bullet;
    bullet.boundsLeft = -4.0f;
    bullet.boundsRight = 4.0f;
    data.dynamicObjectTypes.push_back(bullet);
    CharacterPiece arms;  // the muzzle: point 4 of the aiming pose
    // The same muzzle point goes into all four direction blocks, so each facing in the table finds
    // one.
    for (std::size_t block = 0; block < 4; ++block)
        arms.directions[block].frames[1].points[4] = FramePoint{20, 30, 0.0f};
    data.characterPieces[ArmsPiece].push_back(arms);
    me().pieces[ArmsPiece] = static_cast<std::int32_t>(data.characterPieces[ArmsPiece].size()) - 1;
    ItemType gun = weaponItem(SingleShotWeapon);
    gun.bulletLook = 0;
    me().equipment[0].itemType = addItem(gun);
    // Action is released here, so only the use-item button can cause something.
    local().actionButton = 0;
    struct Case {
        const char* what;
        std::int32_t facing;
        float z;
        bool button;
        bool latch;
        bool fires;
        float angle;
    };
    // The angle is the facing times an eighth of a turn, minus half a turn: east gives 4 *
    // 0.7853982 - 3.1415927 = 0, north about -1.57 and south-west about 2.36. At a height of -38
    // no shot is made although button and latch would allow it.
    const std::vector<Case> cases{
        {"east", 4, 0.0f, true, false, true, 0.0f},
        {"north", 2, 0.0f, true, false, true, 2.0f * 0.7853982f - 3.1415927f},
        {"south-west", 7, 0.0f, true, false, true, 7.0f * 0.7853982f - 3.1415927f},
        {"no button", 4, 0.0f, false, false, false, 0.0f},
        {"single shot already fired", 4, 0.0f, true, true, false, 0.0f},
        {"too low", 4, -38.0f, true, false, false, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        state.maps[map].projectiles.clear();
        me().direction = k.facing;
        me().z = k.z;
        // A shot in the row before can leave a cooldown, which would stop the next row for the
        // wrong reason.
        me().weaponCooldown = 0;
        local().useItemButton = k.button ? -1 : 0;
        local().useItemLatch = k.latch ? -1 : 0;
        run();
        ASSERT_EQ(state.maps[map].projectiles.size(), k.fires ? 1u : 0u);
        if (k.fires) {
            EXPECT_EQ(state.maps[map].projectiles[0].angle, k.angle);
            // Firing sets the latch, and the row that starts with it set shows the effect: a
            // single-shot weapon stays silent while the button is still held.
            EXPECT_EQ(local().useItemLatch, -1);
        }
    }
}

}  // namespace
}  // namespace yeb::test
