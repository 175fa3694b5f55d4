/*
 * Builds the menu texts and writes them into window rows. The text functions only return strings;
 * the fill functions lay them out and add icons, with row i standing for definition i of the
 * table. A single space marks a blank line: statLine returns it and fillStatLines compares against
 * it, so the two must agree.
 */
#include "interface/menu_screens/menu_texts.h"

#include "base/text.h"
#include "data/held_sums.h"
#include "interface/menu_screens/menu_lookup.h"
#include "interface/window_text.h"
#include "world/experience.h"

namespace yeb {
namespace {

// The entry i of a list window, which gets one more entry when the table has grown past it.
ListItem& entryOf(InterfaceWindow& window, std::int32_t i) {
    // Growing may move the rows, so a reference from an earlier call must not be used after this
    // one. A window that already has enough rows keeps its itemsUpper.
    if (static_cast<std::size_t>(i) >= window.items.size()) {
        window.items.resize(static_cast<std::size_t>(i) + 1);
        window.itemsUpper = i;
    }
    return window.items[static_cast<std::size_t>(i)];
}

const std::u16string& statName(const GameData& data, std::int32_t statistic) {
    return data.statDefinitions.at(static_cast<std::size_t>(statistic)).name;
}

}  // namespace

std::u16string statusText(const PartyMember& member) {
    // Goes negative once experience is past the threshold: a threshold of 100 with 130 experience
    // gives -30.
    const std::int32_t next = wholeDifference(experienceThreshold(member, member.level), member.experience);
    return u"Name: " + member.name + u"\u00B6Level: " + toText(member.level) + u"\u00B6\u00B6Experience: " +
           toText(member.experience) + u"\u00B6Next Level: " + toText(next);
}

std::u16string writtenStatLine(const GameData& data, const Character& character, std::int32_t statistic) {
    const StatValue stat = statOf(character, statistic);
    std::u16string line = statName(data, statistic) + u": ";
    // With current 12 and maximum 20, statistics 0 and 1 read "12 / 20" and later ones just "20".
    if (statistic <= 1) line += toText(stat.current) + u" / ";
    return line + toText(stat.maximum);
}

std::u16string statLine(const GameData& data, const Character& character, std::int32_t statistic) {
    // Only the maximum decides: a statistic with maximum 0 is blank whatever its current value.
    if (statOf(character, statistic).maximum == 0) return u" ";
    return writtenStatLine(data, character, statistic);
}

std::u16string slotLine(const GameData& data, const Character& character, std::int32_t area) {
    std::u16string line = data.equipmentAreas.at(static_cast<std::size_t>(area)).name + u": ";
    // An empty area gives -1 from wornItem, which itemTypeAt turns into null, so the line ends
    // after the colon.
    const ItemType* worn = itemTypeAt(data, wornItem(data, character, area));
    if (worn != nullptr) line += worn->name + u"\u00B6";
    return line;
}

std::u16string comparisonLine(const GameData& data, const Character& character, std::int32_t statistic,
                              std::int32_t bonus, std::int32_t wornBonus) {
    const std::int32_t maximum = statOf(character, statistic).maximum;
    // The worn item's bonus is taken off because the maximum already includes it. With maximum 20,
    // bonus 5 and worn bonus 3, changed is 22 and the line gains ">>  22    +2"; with bonus 1 it
    // is 18 and "<<  18    -2".
    const std::int32_t changed = wholeDifference(wholeSum(maximum, bonus), wornBonus);
    const std::int32_t difference = wholeDifference(changed, maximum);
    std::u16string line = writtenStatLine(data, character, statistic);
    if (difference > 0) line += u"  >>  " + toText(changed) + u"    +" + toText(difference);
    // The minus sign comes from the number itself, so only the rising case adds a sign. No
    // difference leaves the plain line.
    if (difference < 0) line += u"  <<  " + toText(changed) + u"    " + toText(difference);
    return line;
}

std::u16string descriptionOf(const ItemType& item) {
    return item.description.empty() ? std::u16string(u" ") : item.description;
}

void fillStatLines(const InterfaceContext& context, InterfaceWindow& window, const Character& character) {
    const GameData& data = context.data();
    for (std::int32_t i = 0; i <= upperOf(data.statDefinitions.size()); ++i) {
        ListItem& entry = entryOf(window, i);
        const std::u16string line = statLine(data, character, i);
        entry.glyphs = layoutLine(data, line);
        // The icon is reset on a blank line, since the row may still hold one from a member shown
        // before.
        entry.icon = line == u" " ? TextureRef{} : data.statDefinitions[static_cast<std::size_t>(i)].iconTexture;
    }
}

void fillSlotLines(const InterfaceContext& context, InterfaceWindow& window, const Character& character) {
    const GameData& data = context.data();
    for (std::int32_t i = 0; i <= upperOf(data.equipmentAreas.size()); ++i) {
        ListItem& entry = entryOf(window, i);
        showLine(data, context.view, entry, slotLine(data, character, i));
        entry.icon = data.equipmentAreas[static_cast<std::size_t>(i)].iconTexture;
    }
}

// The caller must have checked itemType, as fillItemList does; at() throws for an index outside
// the table.
void fillItemEntry(const InterfaceContext& context, ListItem& entry, std::int32_t itemType, std::int32_t count) {
    const GameData& data = context.data();
    showLine(data, context.view, entry, data.itemTypes.at(static_cast<std::size_t>(itemType)).name);
    entry.secondGlyphs = layoutLine(data, toText(count));
    const auto& textures = data.textures.largeItemTextures;
    // Type 6 takes texture 1 and the lower left cell: 6 % 2 is 0 and (6 % 4) / 2 is 1, so U runs
    // from 0 to 0.5 and V from 0.5 to 1.
    const auto texture = static_cast<std::size_t>(itemType / 4);
    entry.icon = texture < textures.size() ? textures[texture] : TextureRef{};
    entry.iconU0 = static_cast<float>(itemType % 2) * 0.5f;
    entry.iconV0 = static_cast<float>((itemType % 4) / 2) * 0.5f;
    entry.iconU1 = entry.iconU0 + 0.5f;
    entry.iconV1 = entry.iconV0 + 0.5f;
}

}  // namespace yeb
