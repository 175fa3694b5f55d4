/*
 * Applies one typed character to the current window's text line, and lays the glyphs out again
 * after an edit so that the drawn text follows the stored one.
 */
#include "interface/typed_text.h"

#include "base/text.h"
#include "interface/window_text.h"

namespace yeb {

void typeIntoWindow(const InterfaceContext& context, std::int32_t keyAscii) {
    const std::int32_t screen = context.state().currentScreen;
    if (screen < 0 || screen >= InterfaceWindowCount || keyAscii < 0 || keyAscii > 255) return;
    InterfaceWindow& window = context.window(screen);
    if (window.inputKind != 1) return;
    // An offered text goes whole at the first key that edits it: a character takes its place, Backspace rubs
    // it out.
    if (window.inputOffered != 0 && (keyAscii >= 32 || keyAscii == BackspaceKey)) {
        // Cleared before the key is applied: over an offered "Bob", x leaves "x" and Backspace
        // leaves an empty line, while a control code such as 13 leaves the offer standing.
        window.inputOffered = 0;
        window.inputText.clear();
    }
    if (applyKeyPress(window.inputText, window.maxValue, keyAscii)) {
        window.inputGlyphs = layoutLine(context.data(), window.inputText);
    }
}

bool applyKeyPress(std::u16string& text, std::int32_t maximum, std::int32_t keyAscii) {
    if (keyAscii >= 32) {
        if (static_cast<std::int32_t>(text.size()) < maximum) {
            text += ansiToUnicode(static_cast<unsigned char>(keyAscii & 0xFF));
        }
        return true;
    }
    if (keyAscii == BackspaceKey) {
        if (!text.empty()) text.pop_back();
        return true;
    }
    return false;
}

}  // namespace yeb
