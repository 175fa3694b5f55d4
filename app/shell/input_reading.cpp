#include "app/shell/input_reading.h"

#include "base/stored_flag.h"
#include "game/players.h"

#include <iterator>
#include <vector>

namespace yeb {
namespace {

constexpr std::int32_t DeadZone = 20;

std::int16_t held(std::int32_t value) {
    return storedFlag(value != 0);
}

void setBit(std::int32_t& bits, std::int32_t bit, std::int32_t value) {
    bits = value != 0 ? (bits | bit) : (bits & ~bit);
}

void hat(Player& player, std::int32_t value) {
    switch (value) {
        case 0:
            player.directionBits = UpKey;
            break;
        case 4500:
            player.directionBits = UpKey | RightKey;
            break;
        case 9000:
            player.directionBits = RightKey;
            break;
        case 13500:
            player.directionBits = RightKey | DownKey;
            break;
        case 18000:
            player.directionBits = DownKey;
            break;
        case 22500:
            player.directionBits = DownKey | LeftKey;
            break;
        case 27000:
            player.directionBits = LeftKey;
            break;
        case 31500:
            player.directionBits = LeftKey | UpKey;
            break;
        case -1:
            player.directionBits = 0;
            break;
        default:
            break;
    }
}

void axisPair(std::int32_t value, std::int16_t& below, std::int16_t& above) {
    if (value < -DeadZone) {
        below = -1;
    } else if (value > DeadZone) {
        above = -1;
    } else {
        below = 0;
        above = 0;
    }
}

// The buttons a tap may be held for, in the order of their bits in Player::tappedButtons, and the latch each
// one's press sets, when one does.
constexpr std::int16_t Player::*Buttons[] = {
    &Player::actionButton,    &Player::menuButton,      &Player::itemPrevButton, &Player::itemNextButton,
    &Player::partyPrevButton, &Player::partyNextButton, &Player::useItemButton,  &Player::remoteMineButton};
constexpr std::int16_t Player::*Latches[] = {
    &Player::actionLatch,      &Player::menuLatch,        &Player::itemSwitchLatch, &Player::itemSwitchLatch,
    &Player::partySwitchLatch, &Player::partySwitchLatch, &Player::useItemLatch,    nullptr};

// Where the direction keys' taps sit in Player::tappedButtons: above the buttons'.
constexpr int DirectionTapShift = static_cast<int>(std::size(Buttons));

// One bit per button that is up.
int buttonsUp(const Player& player) {
    int up = 0;
    for (std::size_t b = 0; b < std::size(Buttons); ++b) {
        if (player.*Buttons[b] == 0) up |= 1 << b;
    }
    return up;
}

}  // namespace

void applyInputEntry(Player& player, const InputEntry& entry) {
    const std::int32_t v = entry.value;
    switch (entry.action) {
        case ActionNumber::Move:
            hat(player, v);
            break;
        case ActionNumber::MoveVertical:
            player.directionBits &= LeftKey | RightKey;
            if (v < -DeadZone) player.directionBits |= UpKey;
            if (v > DeadZone) player.directionBits |= DownKey;
            break;
        case ActionNumber::MoveHorizontal:
            player.directionBits &= UpKey | DownKey;
            if (v < -DeadZone) player.directionBits |= LeftKey;
            if (v > DeadZone) player.directionBits |= RightKey;
            break;
        case ActionNumber::ChangeItem:
            axisPair(v, player.itemPrevButton, player.itemNextButton);
            break;
        case ActionNumber::ChangeCharacter:
            axisPair(v, player.partyPrevButton, player.partyNextButton);
            break;
        case ActionNumber::MoveLeft:
            setBit(player.directionBits, LeftKey, v);
            break;
        case ActionNumber::MoveUp:
            setBit(player.directionBits, UpKey, v);
            break;
        case ActionNumber::MoveRight:
            setBit(player.directionBits, RightKey, v);
            break;
        case ActionNumber::MoveDown:
            setBit(player.directionBits, DownKey, v);
            break;
        case ActionNumber::Action:
            player.actionButton = held(v);
            break;
        case ActionNumber::Menu:
            player.menuButton = held(v);
            break;
        case ActionNumber::UseItem:
            player.useItemButton = held(v);
            break;
        case ActionNumber::NextItem:
            player.itemNextButton = held(v);
            break;
        case ActionNumber::PrevItem:
            player.itemPrevButton = held(v);
            break;
        case ActionNumber::NextCharacter:
            player.partyNextButton = held(v);
            break;
        case ActionNumber::PrevCharacter:
            player.partyPrevButton = held(v);
            break;
        case ActionNumber::RemoteMine:
            player.remoteMineButton = held(v);
            break;
        case ActionNumber::Jump:
            setBit(player.directionBits, JumpKey, v);
            break;
        default:
            break;  // facing, chat and unknown numbers change nothing
    }
}

void readInput(Player& player, InputDevices& devices) {
    // A tap held for the frame before is released now, before this frame's changes.
    for (std::size_t b = 0; b < std::size(Buttons); ++b) {
        if ((player.tappedButtons & (1 << b)) != 0) player.*Buttons[b] = 0;
    }
    player.directionBits &= ~(player.tappedButtons >> DirectionTapShift);
    player.tappedButtons = 0;
    // A press and its release read together would leave the button as it was, and the press unseen: a button
    // or a direction key pressed while this frame's changes are read counts as held for this frame.
    int pressed = 0;
    std::int32_t pressedDirections = 0;
    // The direction keys share one latch, released once none of them is held: a press that follows such a moment
    // read now is fresh.
    bool freshMove = false;
    std::vector<InputEntry> entries;
    entries.reserve(InputBufferSize);
    for (auto& device : devices) {
        entries.clear();
        if (!device || !device->read(entries, InputBufferSize)) continue;
        for (const InputEntry& entry : entries) {
            const int upBefore = buttonsUp(player);
            const std::int32_t directionsBefore = player.directionBits;
            applyInputEntry(player, entry);
            pressed |= upBefore & ~buttonsUp(player);
            pressedDirections |= player.directionBits & ~directionsBefore;
            if (directionsBefore == 0 && player.directionBits != 0) freshMove = true;
        }
    }
    const int tapped = pressed & buttonsUp(player);
    for (std::size_t b = 0; b < std::size(Buttons); ++b) {
        if ((pressed & (1 << b)) == 0) continue;
        if ((tapped & (1 << b)) != 0) player.*Buttons[b] = -1;
        // A press follows a release (the tap's, held for the frame before, or one read with it): whatever press
        // the latch had used has ended, and this one is fresh, whether it is a tap or held on.
        if (Latches[b] != nullptr) player.*Latches[b] = 0;
    }
    const std::int32_t tappedDirections = pressedDirections & ~player.directionBits;
    player.directionBits |= tappedDirections;
    if (freshMove) player.moveLatch = 0;
    player.tappedButtons = static_cast<std::int16_t>(tapped | (tappedDirections << DirectionTapShift));
    if (player.useItemButton == 0) player.useItemLatch = 0;
    player.itemSwitchAny = storedFlag(player.itemNextButton != 0 || player.itemPrevButton != 0);
    player.partySwitchAny = storedFlag(player.partyNextButton != 0 || player.partyPrevButton != 0);
    if (player.directionBits == 0) player.moveLatch = 0;
    if (player.itemSwitchAny == 0) player.itemSwitchLatch = 0;
    if (player.partySwitchAny == 0) player.partySwitchLatch = 0;
    if (player.actionButton == 0) player.actionLatch = 0;
    if (player.menuButton == 0) player.menuLatch = 0;
}

}  // namespace yeb
