/*
 * Draws the party as stacked bands, one per listed member. For each, draw() picks the band's
 * colours, paints the portrait, then builds every line by chaining text() and number(), which
 * append glyphs through add(), and ends the chain with drawLine(), which paints the line and
 * empties it. The buffer, pen, font and width are shared by the whole chain, so one line must be
 * drawn before the next is begun.
 */
#include "interface/menu_screens/party_panel.h"

#include <algorithm>
#include <charconv>

#include "base/text.h"
#include "interface/interface_palette.h"
#include "interface/menu_screens/menu_lookup.h"
#include "interface/menu_screens/menu_texts.h"
#include "interface/portrait.h"
#include "interface/window_text.h"
#include "interface/window_update.h"
#include "render/text/glyph_layout.h"
#include "world/experience.h"

namespace yeb {
namespace {

constexpr std::int32_t PortraitX = 24;
constexpr std::int32_t FirstColumn = 144;
constexpr std::int32_t SecondColumn = 272;
// Offsets from a band's top, used by both columns: the name and the state share the first, and
// statistic i goes on Rows[i + 1], beside the level or the experience.
constexpr std::int32_t Rows[] = {28, 60, 92};

EntryColours bandColours(const InterfaceContext& context, std::int32_t band) {
    const InterfacePalette palette{context.data().display};
    const InterfaceWindow& party = context.window(InterfaceWindowId::partyList);
    // Without a cursor the portraits keep their own colours.
    if (party.noCursor != 0) return {palette.text(TextTop, TextBottom), OpaqueWhite};
    // The rows are compared exactly, so a band is lit only once the cursor stands on it, not while
    // it is still on its way.
    if (band == party.selectedItem && party.cursorRow == static_cast<float>(party.selectedItem)) {
        return palette.entry(EntryLook::Selected);
    }
    return palette.entry(EntryLook::Plain);
}

// A statistic the game defines and the character has, with a maximum above 0.
bool shows(const GameData& data, const Character& character, std::int32_t statistic) {
    return static_cast<std::size_t>(statistic) < data.statDefinitions.size() &&
           statOf(character, statistic).maximum > 0;
}

}  // namespace

bool PartyPanel::add(std::uint8_t code) {
    if (pen_ >= width_) return false;
    line_.push_back(code);
    // Moving on by at least one pixel, even for a glyph of no width, bounds the line: at a width
    // of 640 it holds at most 640 glyphs.
    pen_ = std::max(advancePen(*font_, pen_, code), pen_ + 1);
    return true;
}

PartyPanel& PartyPanel::text(std::u16string_view text) {
    for (const char16_t c : text) {
        if (!add(glyphOfByte(unicodeToAnsi(c)))) break;
    }
    return *this;
}

PartyPanel& PartyPanel::number(std::int64_t value) {
    // The lowest 64-bit value is the longest, 20 characters with its sign, so the conversion
    // cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (const char* d = digits; d != end; ++d) {
        if (!add(glyphOfByte(static_cast<std::uint8_t>(*d)))) break;
    }
    return *this;
}

void PartyPanel::drawLine(WindowPainter& painter, std::int32_t x, std::int32_t y, const TextColours& colours) {
    if (!line_.empty()) {
        painter.text(TextRun{&line_, 0, static_cast<std::int32_t>(line_.size()) - 1, x, y, colours, 0, 0});
    }
    line_.clear();
    pen_ = 0;
}

void PartyPanel::draw(const InterfaceContext& context, WindowPainter& painter) {
    const GameData& data = context.data();
    const Player* player = localPlayer(context.state());
    if (player == nullptr) return;
    line_.clear();
    pen_ = 0;
    // add() measures with this font and width, so both must be set before the first text.
    font_ = &windowFont(data);
    width_ = context.view.screenWidth;
    std::int32_t band = -1;
    for (std::int32_t m = 0; m <= upperOf(player->party.size()); ++m) {
        const Character* character = characterOfMember(context.state(), *player, m);
        // A member without a character of the party's map is not listed, as one out of the world.
        if (character == nullptr || character->nonExistent != 0) continue;
        // Only listed members take a band: if member 1 of three is absent, member 2 gets band 1,
        // at 112 pixels.
        ++band;
        const PartyMember& member = player->party[static_cast<std::size_t>(m)];
        const EntryColours colours = bandColours(context, band);
        const std::int32_t top = PartyBandHeight * band;
        drawCharacterPortrait(context, painter, player->mapIndex, member.character, PortraitX, top + 24, PortraitSize,
                              PortraitSize, static_cast<std::int32_t>(colours.tint));
        text(member.name).drawLine(painter, FirstColumn, top + Rows[0], colours.text);
        text(u"Level: ").number(member.level).drawLine(painter, FirstColumn, top + Rows[1], colours.text);
        number(member.experience)
            .text(u" / ")
            .number(experienceThreshold(member, member.level))
            .drawLine(painter, FirstColumn, top + Rows[2], colours.text);
        for (std::int32_t i = 0; i <= 1; ++i) {
            if (!shows(data, *character, i)) continue;
            const StatValue stat = statOf(*character, i);
            text(data.statDefinitions[static_cast<std::size_t>(i)].name)
                .text(u": ")
                .number(stat.current)
                .text(u" / ")
                .number(stat.maximum)
                .drawLine(painter, SecondColumn, top + Rows[i + 1], colours.text);
            // The state is judged by statistic 0, so a character that does not show that statistic
            // gets no state either.
            if (i == 0)
                text(stat.current <= 0 ? u"Dead" : u"Normal")
                    .drawLine(painter, SecondColumn, top + Rows[0], colours.text);
        }
    }
}

}  // namespace yeb
