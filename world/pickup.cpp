/*
 * Hands a map item's contents to the character that reached it and words the result for the
 * player. Items go to the character itself, money and experience to the Player that payee picks.
 * Each part handed out adds its wording to one text, which is shown in a window if the item has a
 * look and otherwise can go to the message log. Whether anything was handed out also decides if
 * the respawn counter is set.
 */
#include "world/pickup.h"

#include "base/bounded_text.h"
#include "base/text.h"
#include "data/held_sums.h"
#include "data/numeric.h"
#include "game/map_objects.h"
#include "world/combat_access.h"
#include "world/experience.h"
#include "world/inventories.h"

namespace yeb {

namespace {

// Whether the fixed upper-casing changes c: some letter lower-cases to it.
bool isLowerCaseLetter(char16_t c) {
    // The capital of U+00FF is U+0178, which lies above it, so the downward shifts below cannot
    // find it.
    if (c == 0xFF) return true;
    for (char16_t shift : {char16_t{32}, char16_t{1}, char16_t{80}}) {
        // For 'a' (97) the shift of 32 tries 'A' (65). The test c >= shift keeps the subtraction
        // from wrapping round.
        if (c >= shift && lowerChar(static_cast<char16_t>(c - shift)) == c) return true;
    }
    return false;
}

char16_t upperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
}

bool oneOf(char16_t c, std::u16string_view set) {
    return set.find(c) != std::u16string_view::npos;
}

// Whose money and experience a pick-up pays: the taker's own Player, the local one for a taker outside
// any party.
std::int32_t payee(const WorldContext& world, std::int32_t map, std::int32_t character) {
    const std::int32_t own = characterOf(world, map, character).playerIndex;
    return own >= 0 ? own : world.state.localPlayer;
}

void append(std::u16string& found, std::u16string_view part) {
    if (!found.empty()) found += u" and ";
    found += part;
}

void showWindow(const WorldContext& world, InterfaceWindowId id, const std::u16string* text) {
    InterfaceWindow& window = world.windows[id];
    // Without a text the window keeps the glyphs it has.
    if (text != nullptr) window.glyphs = world.services.layoutText(0, *text, 0).glyphs;
    window.shown = -1;
    window.cols = world.view.viewLastCellX - 2;
    window.revealClock = 0;
}

}  // namespace

std::u16string_view articleFor(std::u16string_view name) {
    if (name.empty()) return u"a ";
    const char16_t c1 = name[0];
    const char16_t c2 = name.size() > 1 ? name[1] : u'\0';
    // "SMG" is read letter by letter and gets "an " for its S; "Shotgun" is a word because of its
    // h and gets "a ". A one-letter name leaves c2 zero and counts as letters.
    const bool readAsLetters = !isLowerCaseLetter(c1) && !(c2 >= u'a' && c2 <= u'z');
    if (readAsLetters) return oneOf(c1, u"AEFHILMNORSX") ? u"an " : u"a ";
    return oneOf(upperAscii(c1), u"AEIOU") ? u"an " : u"a ";
}

void pickUpMapItem(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t mapItem) {
    // A copy, which first and second refer into: the amounts paid and worded stay the same
    // whatever the calls below do to the map's list.
    const MapItem item = element(world.state.maps[map].mapItems, mapItem);
    const InventoryEntry& first = item.items[0];
    const InventoryEntry& second = item.items[1];
    std::u16string found;
    bool handedOut = false;

    if (first.itemType >= 0) {
        giveItem(world, map, character, first.itemType, first.count);
        if (second.itemType >= 0) giveItem(world, map, character, second.itemType, second.count);
        handedOut = true;
        const std::u16string& name = itemTypeOf(world, first.itemType).name;
        // One "SMG" with a second entry of 30 "Bullets" reads "an SMG with 30 Bullets". Only the
        // first name takes a plural s.
        if (first.count == 1) found = std::u16string(articleFor(name)) + name;
        if (first.count >= 2) found = toText(first.count) + u" " + name + u"s";
        if (second.itemType >= 0 && second.count >= 1) {
            if (!found.empty()) found += u" with ";
            found += toText(second.count) + u" " + itemTypeOf(world, second.itemType).name;
        }
    }
    if (item.money.scaled > 0) {
        Player& p = playerOf(world, payee(world, map, character));
        p.money = moneySum(p.money, item.money);
        handedOut = true;
        append(found, formatMoney(item.money.scaled));
    }
    if (item.experience > 0) {
        const std::int32_t player = payee(world, map, character);
        const std::size_t members = playerOf(world, player).party.size();
        for (std::size_t i = 0; i < members; ++i) {
            const auto m = static_cast<std::int32_t>(i);
            const Character* c = memberCharacter(world, map, element(playerOf(world, player).party, m).character);
            // Members who exist get the full amount, not a share: 50 experience is 50 for each of
            // them.
            if (c != nullptr && c->nonExistent == 0) addExperience(world, player, m, item.experience);
        }
        handedOut = true;
        append(found, toText(item.experience) + u" EXP");
    }

    MapItem& taken = element(world.state.maps[map].mapItems, mapItem);
    // An item that gave nothing keeps its counter as it was.
    if (handedOut) taken.respawnCounter = item.respawnMs != 0 ? item.respawnMs : Unlimited;
    if (item.look >= 0) {
        taken.lookClock = 1;
        if (handedOut) {
            const std::u16string text = boundedText(u"You found " + found + u".");
            showWindow(world, InterfaceWindowId::foundItem, &text);
        } else {
            showWindow(world, InterfaceWindowId::nothingElse, nullptr);
        }
    } else if (first.itemType >= 0) {
        world.services.postMessage(u" *** You picked up " + found + u". *** ");
    }
}

}  // namespace yeb
