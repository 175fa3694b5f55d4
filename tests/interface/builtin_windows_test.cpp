// The built-in windows' layout on several screens, and what a layout call keeps of what the screens filled.
#include "interface/builtin_windows.h"
#include "data/ini_file.h"
#include "interface/screens.h"
#include "interface_fixture.h"
#include "support/temp_folder.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;

struct Size {
    std::int32_t cols, rows;
};

// One expected layout: the screen size and window go in, and the remaining four numbers are what
// the window must hold afterwards. Sizes are signed because small screens give negative ones.
struct LayoutCase {
    std::int32_t width, height;
    Id id;
    std::int32_t cols, rows;
    float posX, posY;  // placement 1 windows: pixels
};

class BuiltinLayout : public InterfaceFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BuiltinLayout, SizesAndPlacesEachWindowForTheScreen) {
    const LayoutCase& c = GetParam();
    // The screen size has to be set before the layout call, which derives sizes and positions from
    // it.
    resize(c.width, c.height);
    initBuiltinWindows(context, false);
    const InterfaceWindow& w = window(c.id);
    EXPECT_EQ(w.cols, c.cols);
    EXPECT_EQ(w.rows, c.rows);
    EXPECT_FLOAT_EQ(w.posX, c.posX);
    EXPECT_FLOAT_EQ(w.posY, c.posY);
}

// The sizes follow from W and H. The item list is W wide and H - 3 high: 24 by 15, 19 by 12, 9 by
// 4. The item in use is W - 14 wide: 10, 5, then -5. The buy list is W / 2 wide, rounded down, and
// H - 8 high: 12 by 10 at 800 x 600, and 4 by -1 at 320 x 240. Nothing is clamped at zero, so code
// that uses these sizes must cope with negative ones.
INSTANTIATE_TEST_SUITE_P(
    Screens, BuiltinLayout,
    ::testing::Values(
        // 800 x 600: W = 24, H = 18
        LayoutCase{800, 600, Id::itemList, 24, 15, 1.0f, 2.0f}, LayoutCase{800, 600, Id::status, 12, 5, 0.0f, 88.0f},
        LayoutCase{800, 600, Id::statLines, 11, 0, 416.0f, 88.0f},
        LayoutCase{800, 600, Id::equipSlots, 11, 5, 2.0f, 2.0f},
        LayoutCase{800, 600, Id::equipChoice, 12, 15, 0.0f, 2.0f},
        LayoutCase{800, 600, Id::itemInUse, 10, 2, 2.0f, 0.0f}, LayoutCase{800, 600, Id::buyList, 12, 10, 0.0f, 64.0f},
        LayoutCase{800, 600, Id::sellQuantity, 11, 3, 2.0f, 1.0f}, LayoutCase{800, 600, Id::mainMenu, 5, 8, 2.0f, 0.0f},
        LayoutCase{800, 600, Id::statChange, 0, 4, 1.0f, 0.1f}, LayoutCase{800, 600, Id::moneyBox, 5, 1, 2.0f, 2.0f},
        // 640 x 480: W = 19, H = 15
        LayoutCase{640, 480, Id::itemInUse, 5, 2, 2.0f, 0.0f}, LayoutCase{640, 480, Id::itemList, 19, 12, 1.0f, 2.0f},
        LayoutCase{640, 480, Id::statLines, 8, 0, 352.0f, 64.0f},
        // 320 x 240: W = 9, H = 7; sizes go to zero and below and nothing else changes
        LayoutCase{320, 240, Id::itemInUse, -5, 2, 2.0f, 0.0f}, LayoutCase{320, 240, Id::itemList, 9, 4, 1.0f, 2.0f},
        LayoutCase{320, 240, Id::buyList, 4, -1, 0.0f, 64.0f}));

TEST_F(InterfaceFixture, ListPagingAndEntryWidthsFollowTheScreen) {
    // The fixture's own layout is checked first. A page is one row shorter than its window: 15
    // rows give 14 here, and the buy list's 10 give 9.
    EXPECT_EQ(window(Id::itemList).rowsPerPage, 14);
    EXPECT_FLOAT_EQ(window(Id::itemList).entryWidth, 10.0f);
    EXPECT_EQ(window(Id::itemList).columns, 2);
    EXPECT_EQ(window(Id::buyList).rowsPerPage, 9);
    resize(640, 480);
    initBuiltinWindows(context, false);
    EXPECT_EQ(window(Id::itemList).rowsPerPage, 11);
}

TEST_F(InterfaceFixture, FillBuildsTheFixedListsAndHidesTheMessageBox) {
    // Set to shown beforehand, so the 0 expected below proves that filling hid it.
    window(Id::messageBox).shown = -1;
    initBuiltinWindows(context, true);
    EXPECT_EQ(window(Id::messageBox).shown, 0);
    EXPECT_EQ(window(Id::messageBox).maxValue, 25);
    const InterfaceWindow& keypad = window(Id::codeKeypad);
    // itemsUpper is the highest index, not a count, so 11 means twelve keys. The assertion stops
    // the test before items 9 and 11 are read from a shorter list.
    ASSERT_EQ(keypad.itemsUpper, 11);
    // The leading blanks are part of the label and must be kept.
    EXPECT_EQ(keypad.items[9].glyphs, codesOf("  OK"));
    EXPECT_EQ(keypad.items[11].glyphs, codesOf(" Exit!"));
    EXPECT_EQ(window(Id::mainMenu).items[7].glyphs, codesOf("Quit Game"));
    EXPECT_EQ(window(Id::statLines).itemsUpper, 2);
    EXPECT_EQ(window(Id::equipSlots).itemsUpper, 4);
    EXPECT_FLOAT_EQ(window(Id::equipSlots).items[4].iconU1, 1.0f);
    EXPECT_EQ(window(Id::quitConfirm).defaultItem, 1);
    EXPECT_EQ(window(Id::inn).items.size(), 2u);
    EXPECT_EQ(window(Id::accessDenied).glyphs, codesOf("Access denied!"));
    EXPECT_EQ(window(Id::accessDenied).fillColour, data.display.interfaceColours[0]);
    EXPECT_EQ(window(Id::accessDenied).frameColour, data.display.interfaceColours[1]);
}

// A layout call without filling must leave typed text, selections and list contents alone while
// resizing the windows. The main menu's disabled marks are the exception and are reset.
TEST_F(InterfaceFixture, LayoutKeepsWhatScreensFilledAndClearsMenuMarks) {
    window(Id::codeKeypad).inputText = u"42";
    window(Id::codeKeypad).selectedItem = 7;
    // The bound and the vector are changed together: an upper index of 0 goes with exactly one
    // item.
    window(Id::itemList).itemsUpper = 0;
    window(Id::itemList).items.assign(1, ListItem{});
    window(Id::itemList).items[0].value = 77;
    window(Id::mainMenu).items[1].disabled = -1;
    window(Id::statLines).items[1].value = 5;

    resize(640, 480);
    initBuiltinWindows(context, false);

    EXPECT_EQ(window(Id::codeKeypad).inputText, u"42");
    EXPECT_EQ(window(Id::codeKeypad).selectedItem, 7);
    ASSERT_EQ(window(Id::itemList).itemsUpper, 0);
    EXPECT_EQ(window(Id::itemList).items[0].value, 77);
    EXPECT_EQ(window(Id::mainMenu).items[1].disabled, 0);
    EXPECT_EQ(window(Id::statLines).items[1].value, 5);

    // With filling on, the same call discards the item list. An empty list has an upper index of
    // -1, since 0 would mean one item.
    initBuiltinWindows(context, true);
    EXPECT_EQ(window(Id::itemList).itemsUpper, -1);
    EXPECT_TRUE(window(Id::itemList).items.empty());
}

TEST_F(InterfaceFixture, NoStatisticsOrAreasGiveEmptyLists) {
    data.statDefinitions.clear();
    data.equipmentAreas.clear();
    // The lists are sized from the definitions when they are filled, so the definitions are
    // cleared first. The slot window's height follows too: five areas give 5 rows, none give 0.
    initBuiltinWindows(context, true);
    EXPECT_EQ(window(Id::statLines).itemsUpper, -1);
    EXPECT_TRUE(window(Id::statLines).items.empty());
    EXPECT_EQ(window(Id::equipSlots).itemsUpper, -1);
    EXPECT_EQ(window(Id::equipSlots).rows, 0);
}

TEST_F(InterfaceFixture, SlotNamesComeFromTheSettingsOrDefaults) {
    TempFolder folder;
    context.gameFolder = folder.path();
    // The folder has no settings yet, so the default names appear. They count from one while the
    // items count from zero: item 3 is "Slot 4".
    initBuiltinWindows(context, false);
    EXPECT_EQ(window(Id::saveSlots).items[0].glyphs, codesOf("Slot 1"));
    EXPECT_EQ(window(Id::loadSlots).items[3].glyphs, codesOf("Slot 4"));

    // The keys count from zero like the items, so Slot2 names item 2, whose default would be "Slot
    // 3".
    writeIniKeys(folder.path() / "SETTINGS.INI", {{u"Save", u"Slot2", u"Castle"}});
    writeIniKeys(folder.path() / "SETTINGS.INI", {{u"Save", u"Slot0", u""}});
    // The names are read again even without filling, and both the save and the load list take
    // them.
    initBuiltinWindows(context, false);
    EXPECT_EQ(window(Id::saveSlots).items[2].glyphs, codesOf("Castle"));
    EXPECT_EQ(window(Id::loadSlots).items[2].glyphs, codesOf("Castle"));
    EXPECT_EQ(window(Id::saveSlots).items[0].glyphs, codesOf(" "));  // an empty name lays out as one blank
    // There is no Slot1 key, so item 1 keeps its default, which reads "Slot 2" and has nothing to
    // do with the key of that name.
    EXPECT_EQ(window(Id::saveSlots).items[1].glyphs, codesOf("Slot 2"));
}

}  // namespace
}  // namespace yeb::test
