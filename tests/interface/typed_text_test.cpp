// Characters typed into the game window reach the text line of the open screen's window, or the message box's
// when no screen is open, whatever is shown over it.
#include "interface/typed_text.h"
#include "base/text.h"
#include "interface/message_box.h"
#include "interface/screens.h"
#include "interface_fixture.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;

void type(InterfaceFixture& f, std::string_view keys) {
    for (const char key : keys) typeIntoWindow(f.context, static_cast<unsigned char>(key));
}

TEST_F(InterfaceFixture, TypingEditsTheMessageBoxLineUpToItsLength) {
    showMessageBox(context, u"Name?", {}, true, u"Ann");
    // Popups shown above the box, one of them with a text line of its own: no screen is open, so the box
    // keeps the keys.
    showWindow(window(Id::foundItem));
    InterfaceWindow& slot = window(Id::slotName);
    showWindow(slot);
    // The offered answer is selected: the first key replaces it whole.
    EXPECT_EQ(window(Id::messageBox).inputOffered, -1);
    type(*this, "x");
    EXPECT_EQ(window(Id::messageBox).inputText, u"x");
    EXPECT_EQ(window(Id::messageBox).inputOffered, 0);
    EXPECT_TRUE(slot.inputText.empty());
    window(Id::foundItem).shown = 0;
    slot.shown = 0;

    type(*this, "\bAndrea");
    EXPECT_EQ(window(Id::messageBox).inputText, u"Andrea");
    EXPECT_EQ(window(Id::messageBox).inputGlyphs, codesOf("Andrea"));
    type(*this, "\t\r");  // control keys other than Backspace are ignored
    EXPECT_EQ(window(Id::messageBox).inputText, u"Andrea");
    type(*this, std::string(30, 'z'));
    EXPECT_EQ(window(Id::messageBox).inputText.size(), 25u);
    typeIntoWindow(context, 0xE9);  // an 8-bit code-page letter
    EXPECT_EQ(window(Id::messageBox).inputText.size(), 25u);

    type(*this, std::string(40, '\b'));
    EXPECT_TRUE(window(Id::messageBox).inputText.empty());
    typeIntoWindow(context, 0xE9);
    EXPECT_EQ(window(Id::messageBox).inputText, u"\u00E9");
    typeIntoWindow(context, 300);  // not a byte
    EXPECT_EQ(window(Id::messageBox).inputText, u"\u00E9");
}

TEST_F(InterfaceFixture, TheOpenScreensWindowTakesTheKeys) {
    showMessageBox(context, u"Name?", {}, true, u"");
    InterfaceWindow& slot = window(Id::slotName);
    showWindow(slot);
    state.currentScreen = windowNumber(Id::slotName);
    type(*this, "Inn");
    EXPECT_EQ(slot.inputText, u"Inn");
    EXPECT_TRUE(window(Id::messageBox).inputText.empty());
    type(*this, "keeper's");
    EXPECT_EQ(slot.inputText, u"Innkeeper'");  // ten characters at most
}

// The save screen offers the slot's name selected: the first key that edits replaces it whole, and the keys
// after it edit as usual.
TEST_F(InterfaceFixture, AnOfferedTextGoesWholeAtTheFirstKey) {
    struct Case {
        const char* name;
        std::string_view keys;
        std::string_view after;
    };
    const Case cases[] = {
        {"a character replaces it", "Wren", "Wren"},
        {"Backspace rubs it out", "\bWren", "Wren"},
        {"Return leaves it offered", "\rW", "W"},
    };
    InterfaceWindow& slot = window(Id::slotName);
    showWindow(slot);
    state.currentScreen = windowNumber(Id::slotName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slot.inputText = u"Slot 1";
        slot.inputOffered = -1;
        type(*this, c.keys);
        EXPECT_EQ(slot.inputText, fromUtf8(c.after));
        EXPECT_EQ(slot.inputGlyphs, codesOf(c.after));
        EXPECT_EQ(slot.inputOffered, 0);
    }
}

TEST(KeyPress, TypedCodesEditTheText) {
    struct Case {
        const char* name;
        std::u16string text;
        std::int32_t maximum;
        std::int32_t code;
        std::u16string after;
        bool layout;
    };
    const Case cases[] = {
        {"printable", u"ab", 8, 'c', u"abc", true},
        {"eight-bit code page", u"", 8, 0xE9, u"\u00e9", true},
        {"unmappable arrives as a question mark", u"", 8, '?', u"?", true},
        {"full drops the character", u"12345678", 8, 'x', u"12345678", true},
        {"backspace", u"ab", 8, 8, u"a", true},
        {"backspace on empty", u"", 8, 8, u"", true},
        {"return changes nothing", u"ab", 8, 13, u"ab", false},
        {"escape changes nothing", u"ab", 8, 27, u"ab", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u16string text = c.text;
        EXPECT_EQ(applyKeyPress(text, c.maximum, c.code), c.layout);
        EXPECT_EQ(text, c.after);
    }
}

}  // namespace
}  // namespace yeb::test
