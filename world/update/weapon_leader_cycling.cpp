/*
 * Runs three button-driven actions that share one pattern: a latch beside the button keeps a held
 * press from acting again. The remote mine latch is both set and cleared here, while the two
 * switch latches are tested and set. Weapon cycling searches the inventory and rotates it around
 * the entry found before equipping that type. Leader cycling steps an index around the party
 * instead and moves no entries itself.
 */
#include "world/update/weapon_leader_cycling.h"

#include <algorithm>

#include "world/combat_access.h"
#include "world/equipment.h"
#include "world/party_leadership.h"

namespace yeb {
namespace {

constexpr std::int32_t CyclesLikeWeapon = 1;  // bit of a usable item's itemFlags

bool weaponCandidate(const GameData& data, const InventoryEntry& entry, std::int32_t held) {
    const ItemType* type = entryOrNull(data.itemTypes, entry.itemType);
    // Types are compared, not entries, so further copies of the held weapon are skipped too.
    if (type == nullptr || entry.itemType == held) return false;
    return type->kind == WeaponItem || (type->kind == UsableItem && (type->itemFlags & CyclesLikeWeapon) != 0);
}

std::int32_t heldWeapon(const Character& c) {
    // With no equipment, -1 matches no known item type, so nothing is excluded as already held.
    return c.equipment.empty() ? -1 : c.equipment[WeaponSlot].itemType;
}

}  // namespace

void keepRemoteMineLatch(const LocalControl& control) {
    Player& player = control.localPlayer();
    if (player.remoteMineButton != 0 && player.remoteMineLatch == 0) {
        player.remoteMineLatch = -1;
    } else if (player.remoteMineButton == 0) {
        player.remoteMineLatch = 0;
    }
}

void cycleWeapon(const LocalControl& control) {
    std::int32_t found = -1;
    bool insertFirst = false;
    {
        Player& player = control.localPlayer();
        const bool forward = player.itemNextButton != 0;
        // These returns leave the latch as it was, so a press with an empty inventory is not used
        // up. A latch set by steering a vehicle's climb also stops the switch here.
        if (player.itemSwitchLatch != 0 || (!forward && player.itemPrevButton == 0) || player.inventory.empty()) {
            return;
        }
        insertFirst = player.itemPrevButton != 0;
        const std::int32_t held = heldWeapon(control.controlled());
        std::vector<InventoryEntry>& inventory = player.inventory;
        // The entries passed over go to the other end in one rotation; without a candidate a full turn
        // would restore the order, so nothing moves. One pass, however long the inventory.
        const auto candidate = [&](const InventoryEntry& e) { return weaponCandidate(control.world.data, e, held); };
        if (forward) {
            const auto first = std::find_if(inventory.begin(), inventory.end(), candidate);
            if (first != inventory.end()) {
                // The type is copied first because the rotation can put another entry under the
                // iterator. Potion, sword, shield becomes sword, shield, potion.
                found = first->itemType;
                std::rotate(inventory.begin(), first, inventory.end());
            }
        } else {
            const auto last = std::find_if(inventory.rbegin(), inventory.rend(), candidate);
            if (last != inventory.rend()) {
                found = last->itemType;
                // The base of a reverse iterator lies one past its entry, so the find ends up
                // last: sword, potion, shield becomes potion, shield, sword.
                std::rotate(inventory.begin(), last.base(), inventory.end());
            }
        }
    }
    if (found >= 0) {
        WorldServices& services = control.world.services;
        if (services.voiceEnabled()) {
            services.speak(itemTypeOf(control.world, found).name, SpeakInterrupting);
        }
        equipItem(control.world, control.map, control.character, WeaponSlot, found, insertFirst);
    }
    // Set even when no candidate was found, so a held key does not repeat the search.
    control.localPlayer().itemSwitchLatch = -1;
}

void cycleLeader(const LocalControl& control) {
    {
        const Player& player = control.localPlayer();
        const bool forward = player.partyNextButton != 0;
        if (player.partySwitchLatch != 0 || (!forward && player.partyPrevButton == 0) || player.party.size() < 2) {
            return;
        }
        const auto members = static_cast<std::int32_t>(player.party.size());
        const std::int32_t current = player.controlledMember;
        std::int32_t m = current;
        // Every other member in turn, the controlled one last.
        for (std::int32_t tries = 0; tries < members; ++tries) {
            // Adding members - 1 steps back without a negative operand: with three members, 0 goes
            // to 2, then 1.
            m = forward ? (m + 1) % members : (members - 1 + m) % members;
            const std::int32_t character = player.party[static_cast<std::size_t>(m)].character;
            if (ableToLead(memberCharacter(control.world, player.mapIndex, character))) {
                setPartyLeader(control.world, control.player, m);
                control.world.services.updateCameraTarget();
                break;
            }
            // Back at the start, nobody was able to lead and control stays put. The loop bound
            // also ends the search if current is not a valid index.
            if (m == current) break;
        }
    }
    control.localPlayer().partySwitchLatch = -1;
}

}  // namespace yeb
