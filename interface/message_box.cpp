#include "interface/message_box.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/stored_flag.h"
#include "base/text.h"
#include "interface/window_text.h"
#include "render/text/glyph_layout.h"

namespace yeb {
namespace {

// One glyph per character, never wrapped; its width summed and rounded glyph by glyph, as a pen moves.
ListItem choiceEntry(const GlyphTable& font, std::u16string_view choice, std::int32_t index, std::int32_t& width) {
    ListItem item;
    item.text = choice;
    item.value = index;
    const std::string bytes = toAnsi(choice);
    item.glyphs.reserve(bytes.size());
    width = 0;
    for (const char byte : bytes) {
        const std::uint8_t code = glyphOfByte(static_cast<std::uint8_t>(byte));
        item.glyphs.push_back(code);
        width = advancePen(font, width, code);
    }
    return item;
}

}  // namespace

bool speakerShown(const GameState& state) {
    return state.messageBoxSpeakerMap >= 0 && state.messageBoxSpeaker >= 0;
}

void showMessageBox(const InterfaceContext& context, std::u16string_view text,
                    const std::vector<std::u16string>& choices, bool input, std::u16string_view inputText) {
    InterfaceWindow& box = context.window(InterfaceWindowId::messageBox);
    box.cols = box.presetWidth != 0 ? box.presetWidth : context.view.viewLastCellX - 2;
    box.revealClock = 0;
    box.inputKind = input ? 1 : 0;
    box.inputText = inputText;
    if (!inputText.empty()) box.inputGlyphs = layoutLine(context.data(), inputText);
    // An offered answer is selected, as the save box offers its slot's name: typing replaces it.
    box.inputOffered = storedFlag(input && !inputText.empty());
    box.shown = -1;
    WorldServices& services = context.world.services;
    if (services.voiceEnabled()) services.speak(text, SpeakAsyncPurge);
    box.text = text.empty() ? std::u16string(u" ") : std::u16string(text);
    // A frame wider than 32 bits of pixels wraps at the widest the layout measures.
    const std::int64_t wrap = (speakerShown(context.state()) ? box.cols - 4LL : box.cols) * 32;
    LaidOutText laidOut = layoutWrapped(context.data(), box.text,
                                        static_cast<std::int32_t>(std::clamp<std::int64_t>(wrap, 0, INT32_MAX)));
    box.glyphs = std::move(laidOut.glyphs);

    box.items.clear();
    std::int32_t widest = 0;
    const GlyphTable& font = windowFont(context.data());
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].empty()) continue;
        std::int32_t width = 0;
        box.items.push_back(choiceEntry(font, choices[i], static_cast<std::int32_t>(i), width));
        widest = std::max(widest, width);
    }
    box.itemsUpper = static_cast<std::int32_t>(box.items.size()) - 1;
    box.selectedItem = 0;
    box.cursorCol = 0.0f;
    box.cursorRow = 0.0f;
    box.entryWidth = static_cast<float>(widest / 32);

    box.scrollRow = 0.0f;
    box.rowsPerPage = 0;
    if (box.textRows > 0) {
        box.rows = box.textRows;
        return;
    }
    const std::int32_t above = laidOut.lineCount + (box.inputKind != 0 ? 1 : 0);
    box.rows = above + box.itemsUpper + 1;
    if (box.textRows < 0 && box.rows < -box.textRows) box.rows = -box.textRows;
    // More answers than fit: the frame stays two cells short of the screen's height, as it does of its width,
    // and the answers scroll so that the selected one is in sight (two at least, whatever the text takes).
    const std::int32_t tallest = std::max(context.view.screenHeight / 32 - 3, above + 2);
    if (above + box.itemsUpper + 1 > tallest) {
        box.rows = tallest;
        box.rowsPerPage = tallest - above - 1;
    }
}

}  // namespace yeb
