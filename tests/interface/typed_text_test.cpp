// Characters typed into the game window reach the text line of the focused window only.
#include "interface/typed_text.h"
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
    showWindow(window(Id::foundItem));  // shown above the box, but without a text line: the keys go nowhere
    type(*this, "x");
    EXPECT_EQ(window(Id::messageBox).inputText, u"Ann");
    window(Id::foundItem).shown = 0;

    type(*this, "\bdrea");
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

}  // namespace
}  // namespace yeb::test
