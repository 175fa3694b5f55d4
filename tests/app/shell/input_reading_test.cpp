// Input reading from mapped devices, and the devices' acquisition and names.
#include <gtest/gtest.h>

#include "app/fake_input.h"
#include "app/shell/input_reading.h"

namespace yeb {
namespace {

using A = ActionNumber;

using test::FakeInputDevice;

// The reference points at the object owned by the unique_ptr, so it stays valid when later devices
// make the vector grow, but not once the device is removed from the list.
FakeInputDevice& addDevice(InputDevices& devices, std::int32_t type = 20, AcquireResult answer = AcquireResult::Ok) {
    devices.push_back(std::make_unique<FakeInputDevice>(type, answer));
    return static_cast<FakeInputDevice&>(*devices.back());
}

TEST(InputReading, EntriesSetTheFields) {
    struct Case {
        const char* name;
        std::int32_t startBits;
        std::vector<InputEntry> entries;
        std::int32_t directionBits;
    };
    // The bits in these cases are Up 2, Right 4, Down 8 and jump 16. A hat angle of 4500
    // hundredths of a degree gives 2 | 4 = 6, and -1 is the centre. On an axis 20 is still inside
    // the dead zone and 21 is past it. An axis replaces the bits of its own direction pair:
    // vertical -21 turns 4 into 6, and -20 turns 10 into 0.
    const Case cases[] = {
        {"hat up and right", 0, {{A::Move, 4500}}, 6},
        {"hat back to centre clears a held jump", 16, {{A::Move, 4500}, {A::Jump, 0x80}, {A::Move, -1}}, 0},
        {"hat off the eight directions keeps the bits", 5, {{A::Move, 1234}}, 5},
        {"vertical axis past the dead zone", 4, {{A::MoveVertical, -21}}, 6},
        {"vertical axis at the dead zone", 10, {{A::MoveVertical, -20}}, 0},
        {"horizontal axis clears the jump", 16 | 2, {{A::MoveHorizontal, 50}}, 6},
        {"buttons set and clear their bits", 0, {{A::MoveLeft, 0x80}, {A::MoveDown, 0x80}, {A::MoveLeft, 0}}, 8},
        {"facing and chat do nothing",
         0,
         {{A::Face, 9000}, {A::FaceVertical, 80}, {A::Chat, 0x80}, {ActionNumber{99}, 1}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player player;
        player.directionBits = c.startBits;
        for (const InputEntry& entry : c.entries) applyInputEntry(player, entry);
        EXPECT_EQ(player.directionBits, c.directionBits);
    }
}

TEST(InputReading, ButtonsAndSwitchAxes) {
    Player player;
    InputDevices devices;
    auto& device = addDevice(devices);
    // A button value of 1 counts as pressed just as 0x80 does. On the switch axes 100 selects the
    // next item and -21 the previous character, and both also set their "any" flag.
    device.queued = {{A::Action, 0x80},     {A::Menu, 1},         {A::UseItem, 0x80},
                     {A::RemoteMine, 0x80}, {A::ChangeItem, 100}, {A::ChangeCharacter, -21}};
    readInput(player, devices);
    EXPECT_EQ(player.actionButton, -1);
    EXPECT_EQ(player.menuButton, -1);
    EXPECT_EQ(player.useItemButton, -1);
    EXPECT_EQ(player.remoteMineButton, -1);
    EXPECT_EQ(player.itemNextButton, -1);
    EXPECT_EQ(player.itemSwitchAny, -1);
    EXPECT_EQ(player.partyPrevButton, -1);
    EXPECT_EQ(player.partySwitchAny, -1);
    // Marks the switch as used. With nothing queued the axis keeps its last value, so the latch
    // holds; the value 20 then falls in the dead zone and clears both the flag and the latch.
    player.itemSwitchLatch = -1;
    readInput(player, devices);
    EXPECT_EQ(player.itemSwitchLatch, -1) << "the stick is still out";
    device.queued = {{A::ChangeItem, 20}};
    readInput(player, devices);
    EXPECT_EQ(player.itemSwitchAny, 0);
    EXPECT_EQ(player.itemSwitchLatch, 0);
}

TEST(InputReading, LatchesHoldWhileTheButtonIsHeldExceptRemoteMine) {
    Player player;
    InputDevices devices;
    auto& device = addDevice(devices);
    device.queued = {{A::Action, 0x80}};
    readInput(player, devices);
    player.actionLatch = -1;
    // The remote mine button is up throughout, yet this latch stays at -1: unlike the action
    // latch, reading input does not release it.
    player.remoteMineLatch = -1;
    readInput(player, devices);
    EXPECT_EQ(player.actionLatch, -1);
    device.queued = {{A::Action, 0}};
    readInput(player, devices);
    EXPECT_EQ(player.actionLatch, 0);
    EXPECT_EQ(player.remoteMineLatch, -1);
}

TEST(InputReading, APressAndReleaseInOneReadReadsHeldForThatFrameOnly) {
    Player player;
    InputDevices devices;
    auto& device = addDevice(devices);
    // Held and used, then released and tapped again before the next frame: a fresh press.
    device.queued = {{A::Action, 0x80}};
    readInput(player, devices);
    player.actionLatch = -1;
    // The final Action entry is a release, but the press within this read still shows as held for
    // one frame. The release before it clears the latch, so the press counts as new although
    // Action was held and used before.
    device.queued = {{A::Action, 0}, {A::Action, 0x80}, {A::Action, 0}, {A::Menu, 0x80}, {A::Menu, 0}};
    readInput(player, devices);
    EXPECT_EQ(player.actionButton, -1);
    EXPECT_EQ(player.actionLatch, 0);
    EXPECT_EQ(player.menuButton, -1);
    readInput(player, devices);
    EXPECT_EQ(player.actionButton, 0);
    EXPECT_EQ(player.menuButton, 0);
    // A button held from an earlier frame and released now is simply up.
    device.queued = {{A::UseItem, 0x80}};
    readInput(player, devices);
    device.queued = {{A::Action, 0x80}, {A::UseItem, 0}};
    readInput(player, devices);
    EXPECT_EQ(player.useItemButton, 0);
    EXPECT_EQ(player.actionButton, -1);
}

// The direction keys tap as the buttons do, on the move's one latch: a tap reads held for its frame, a press after
// a moment with no direction held is fresh, and a direction held on is simply held.
TEST(InputReading, ADirectionTappedInOneReadReadsHeldForThatFrameOnly) {
    struct Case {
        const char* name;
        std::int32_t heldBefore;  // held from an earlier frame, its move used
        std::vector<InputEntry> entries;
        std::int32_t directionBits;  // this frame
        std::int16_t moveLatch;
        std::int32_t nextFrame;
    };
    // When Up is tapped with Down held, no moment passes without a direction, so the latch stays
    // -1 and the next frame drops only Up. Letting Down go and pressing it again passes through
    // such a moment, so the latch clears while the bits look unchanged.
    const Case cases[] = {
        {"a tap of Down", 0, {{A::MoveDown, 0x80}, {A::MoveDown, 0}}, DownKey, 0, 0},
        {"a jump tapped", 0, {{A::Jump, 0x80}, {A::Jump, 0}}, JumpKey, 0, 0},
        {"the hat to the right and back", 0, {{A::Move, 9000}, {A::Move, -1}}, RightKey, 0, 0},
        {"Down let go and tapped again",
         DownKey,
         {{A::MoveDown, 0}, {A::MoveDown, 0x80}, {A::MoveDown, 0}},
         DownKey,
         0,
         0},
        {"Down let go and pressed again", DownKey, {{A::MoveDown, 0}, {A::MoveDown, 0x80}}, DownKey, 0, DownKey},
        {"Up tapped while Down is held", DownKey, {{A::MoveUp, 0x80}, {A::MoveUp, 0}}, DownKey | UpKey, -1, DownKey},
        {"Down held on", DownKey, {}, DownKey, -1, DownKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player player;
        player.directionBits = c.heldBefore;
        // -1 marks the move as used, so a result of 0 shows that the read itself cleared the
        // latch.
        player.moveLatch = -1;
        InputDevices devices;
        auto& device = addDevice(devices);
        device.queued.assign(c.entries.begin(), c.entries.end());
        readInput(player, devices);
        EXPECT_EQ(player.directionBits, c.directionBits);
        EXPECT_EQ(player.moveLatch, c.moveLatch);
        readInput(player, devices);
        EXPECT_EQ(player.directionBits, c.nextFrame);
    }
    // Taps in two frames running: each is a fresh press.
    Player player;
    InputDevices devices;
    auto& device = addDevice(devices);
    // In the second round the first tap is still in directionBits; it has to be dropped before the
    // new press for that press to count as fresh.
    for (int frame = 0; frame < 2; ++frame) {
        device.queued = {{A::MoveDown, 0x80}, {A::MoveDown, 0}};
        readInput(player, devices);
        EXPECT_EQ(player.directionBits, DownKey) << frame;
        EXPECT_EQ(player.moveLatch, 0) << frame;
        player.moveLatch = -1;  // the move used
    }
}

TEST(InputReading, ALaterDevicesReleaseWinsAndUnreadableDevicesGiveNothing) {
    Player player;
    player.directionBits = LeftKey;  // held from an earlier frame
    InputDevices devices;
    // Left is already held, so this press is no new one, and the second device's release leaves it
    // up instead of showing a one-frame tap.
    addDevice(devices).queued = {{A::MoveLeft, 0x80}};
    auto& second = addDevice(devices);
    second.queued = {{A::MoveLeft, 0}};
    auto& broken = addDevice(devices);
    broken.readable = false;
    broken.queued = {{A::Action, 0x80}};
    readInput(player, devices);
    EXPECT_EQ(player.directionBits, 0);
    EXPECT_EQ(player.actionButton, 0);
}

TEST(InputReading, SixteenEntriesPerDeviceAFrameTheRestNextFrame) {
    Player player;
    InputDevices devices;
    auto& device = addDevice(devices);
    // Eight press and release pairs make 16 entries, the limit for one read, so the Action press
    // is the 17th: it waits in the queue and is read on the next call.
    for (int i = 0; i < 8; ++i) device.queued.push_back({A::MoveLeft, 0x80}), device.queued.push_back({A::MoveLeft, 0});
    device.queued.push_back({A::Action, 0x80});
    readInput(player, devices);
    EXPECT_EQ(player.actionButton, 0);
    EXPECT_EQ(device.queued.size(), 1u);
    readInput(player, devices);
    EXPECT_EQ(player.actionButton, -1);
}

TEST(InputReading, NoDevicesReadNothing) {
    Player player;
    // With an empty device list readInput leaves this button at -1 instead of working it out again
    // as up.
    player.actionButton = -1;
    InputDevices devices;
    readInput(player, devices);
    EXPECT_EQ(player.actionButton, -1);
}

TEST(InputDevices, AcquisitionFractions) {
    struct Case {
        const char* name;
        std::vector<AcquireResult> answers;
        float fraction;
        std::size_t kept;
    };
    using R = AcquireResult;
    // The fraction is acquired / (acquired + denied); devices that failed otherwise drop out of
    // both counts. {Ok, AccessDenied, Ok} gives 2/3 and {Ok, Other, Ok} gives 2/2 = 1. With
    // nothing to count the result is 0 rather than 0/0. Devices that were not acquired are removed
    // from the list.
    const Case cases[] = {
        {"all", {R::Ok, R::Ok, R::Ok}, 1.0f, 3},
        {"one held by another program", {R::Ok, R::AccessDenied, R::Ok}, 2.0f / 3.0f, 2},
        {"one failed otherwise", {R::Ok, R::Other, R::Ok}, 1.0f, 2},
        {"none", {R::AccessDenied, R::AccessDenied}, 0.0f, 0},
        {"nothing left to count", {R::Other, R::Other}, 0.0f, 0},
        {"no devices", {}, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputDevices devices;
        for (const R answer : c.answers) addDevice(devices, 20, answer);
        EXPECT_EQ(acquireInputDevices(devices, Foreground | NonExclusive), c.fraction);
        EXPECT_EQ(devices.size(), c.kept);
    }
}

TEST(InputDevices, KeyboardsAlsoGiveUpTheSystemKey) {
    InputDevices devices;
    auto& keyboard = addDevice(devices, KeyboardDevice);
    auto& pad = addDevice(devices, 20);
    // Both devices get the same flags; the keyboard has NoWindowsKey added on top.
    acquireInputDevices(devices, 6);
    EXPECT_EQ(keyboard.acquiredWith, 6u | NoWindowsKey);
    EXPECT_EQ(pad.acquiredWith, 6u);
}

TEST(InputDevices, ControlNamesJoinEveryDevicesControlWithTheIdentifier) {
    InputDevices devices;
    auto& first = addDevice(devices);
    first.names = {{1, "Return"}, {2, "Space"}};
    first.assignments = {{29, 1}};  // Action's keyboard slot
    auto& second = addDevice(devices);
    second.names = {{1, "Button A"}};
    EXPECT_EQ(controlNamesFor(devices, A::Action), "Return or Button A");
    EXPECT_EQ(controlNamesFor(devices, A::Menu), "[unassigned]");
}

TEST(InputDevices, AnEmptyFindKeepsTheOldDevices) {
    // A search that finds nothing must not empty the list, or input that worked before would stop.
    struct Nothing final : InputSystem {
        std::vector<std::unique_ptr<InputDevice>> enumerateDevices() override { return {}; }
    } nothing;
    InputDevices devices;
    addDevice(devices);
    buildActionMap(nothing, devices);
    EXPECT_EQ(devices.size(), 1u);
}

}  // namespace
}  // namespace yeb
