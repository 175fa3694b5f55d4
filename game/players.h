#pragma once
// The players of a game: their money, what they carry, and their parties with each member's level table.
#include <cstdint>
#include <string>
#include <vector>

#include "base/geometry.h"
#include "base/variant.h"
#include "game/inventory.h"

namespace yeb {

// The value of each statistic at each level from firstLevel to lastLevel(): rows by level, columns by
// statistic. Its bounds are its own: a member's level range may change later without moving the table.
class LevelTable {
  public:
    LevelTable() = default;
    // Zeroed; levelCount rows (the caller checks the count), statCount columns.
    LevelTable(std::int32_t firstLevel, std::int32_t levelCount, std::int32_t statCount);

    std::int32_t firstLevel() const { return firstLevel_; }
    std::int32_t lastLevel() const { return firstLevel_ + levelCount_ - 1; }
    std::int32_t statCount() const { return statCount_; }
    // A level or statistic outside the table raises error 9.
    std::int32_t& at(std::int32_t level, std::int32_t statistic);
    const std::int32_t& at(std::int32_t level, std::int32_t statistic) const;

    friend bool operator==(const LevelTable&, const LevelTable&) = default;

  private:
    std::size_t position(std::int32_t level, std::int32_t statistic) const;

    std::int32_t firstLevel_ = 0;
    std::int32_t levelCount_ = 0;
    std::int32_t statCount_ = 0;
    std::vector<std::int32_t> values_;
};

struct PartyMember {
    std::int32_t character = NoRecord;  // in the characters of the player's map (the party slot for a new game)
    std::u16string name;
    std::int32_t level = 0;
    std::int32_t minimumLevel = 0;
    std::int32_t maximumLevel = 0;
    std::int32_t experience = 0;  // gathered since the current level was reached
    // Leaving level L upward takes experienceBase + L x experienceStep.
    std::int32_t experienceBase = 0;
    std::int32_t experienceStep = 0;
    LevelTable statTable;
    std::vector<std::int32_t> valueList;

    friend bool operator==(const PartyMember&, const PartyMember&) = default;
};

// The bits of Player::directionBits: the direction keys held and the jump key. The one encoding of the
// player's key state, for the input that writes it and every stage and window that reads it.
inline constexpr std::int32_t LeftKey = 1;
inline constexpr std::int32_t UpKey = 2;
inline constexpr std::int32_t RightKey = 4;
inline constexpr std::int32_t DownKey = 8;
inline constexpr std::int32_t JumpKey = 16;

struct Player {
    std::int32_t mapIndex = NoRecord;          // Maps; -1 until the party first moves to a map
    std::int32_t controlledMember = NoRecord;  // party index; -1 none
    std::vector<PartyMember> party;
    std::vector<InventoryEntry> inventory;
    Currency money;
    // The last shop's price factors on an item type's price: what the party pays, what it is paid. Set by the
    // shop's opener, never saved.
    float buyPriceFactor = 0.0f;
    float sellPriceFactor = 0.0f;

    // What the player's controls say this frame, read every frame and never saved. Buttons are 16-bit
    // Booleans (-1 held); a latch marks a press already used and is released once its button is up.
    std::int16_t actionButton = 0;
    std::int16_t menuButton = 0;
    std::int32_t directionBits = 0;  // LeftKey | UpKey | RightKey | DownKey | JumpKey
    std::int16_t itemSwitchAny = 0;
    std::int16_t itemPrevButton = 0;
    std::int16_t itemNextButton = 0;
    std::int16_t partySwitchAny = 0;
    std::int16_t partyPrevButton = 0;
    std::int16_t partyNextButton = 0;
    std::int16_t useItemButton = 0;
    std::int16_t remoteMineButton = 0;
    std::int16_t actionLatch = 0;
    std::int16_t menuLatch = 0;
    std::int16_t moveLatch = 0;
    std::int16_t itemSwitchLatch = 0;
    std::int16_t partySwitchLatch = 0;
    std::int16_t useItemLatch = 0;
    std::int16_t remoteMineLatch = 0;  // set and cleared by its consumer alone
    // The buttons pressed and released between two frames, one bit each in the order of the buttons above, then
    // the direction keys so pressed and released, in the bits of directionBits: they read held for one frame, and
    // their release comes with the next frame's input.
    std::int16_t tappedButtons = 0;

    // The door whose access code the keypad asks for; -1 none.
    std::int32_t keypadMap = -1;
    std::int32_t keypadDoor = -1;

    // Where Action reaches: the controlled character's box moved along its facing, and beyond a low obstacle.
    Rect probeRect;
    Rect farProbeRect;
    std::int16_t farProbeValid = 0;

    friend bool operator==(const Player&, const Player&) = default;
};

// Calls visit(name, &Player::control) for each of what the player's controls say above, buttons and latches,
// in their order there: the one list of them, which a load carries over and the digest prints.
template <class Visit>
void visitControls(Visit&& visit) {
    visit("actionButton", &Player::actionButton);
    visit("menuButton", &Player::menuButton);
    visit("directionBits", &Player::directionBits);
    visit("itemSwitchAny", &Player::itemSwitchAny);
    visit("itemPrevButton", &Player::itemPrevButton);
    visit("itemNextButton", &Player::itemNextButton);
    visit("partySwitchAny", &Player::partySwitchAny);
    visit("partyPrevButton", &Player::partyPrevButton);
    visit("partyNextButton", &Player::partyNextButton);
    visit("useItemButton", &Player::useItemButton);
    visit("remoteMineButton", &Player::remoteMineButton);
    visit("actionLatch", &Player::actionLatch);
    visit("menuLatch", &Player::menuLatch);
    visit("moveLatch", &Player::moveLatch);
    visit("itemSwitchLatch", &Player::itemSwitchLatch);
    visit("partySwitchLatch", &Player::partySwitchLatch);
    visit("useItemLatch", &Player::useItemLatch);
    visit("remoteMineLatch", &Player::remoteMineLatch);
    visit("tappedButtons", &Player::tappedButtons);
}

}  // namespace yeb
