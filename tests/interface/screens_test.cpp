// Walk-throughs of the screen dispatch on the tiny game: popups, the code keypad, the main menu and the
// stat-change message, frame by frame as the player presses.
#include "interface/screens.h"
#include "interface/menu_screens/game_menu_screens.h"
#include "interface/window_text.h"
#include "interface_fixture.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;

// Order counts: tests compare the result with shownWindows() as whole vectors, so ids must be
// listed in the order it reports.
std::vector<std::int32_t> numbers(std::initializer_list<Id> ids) {
    std::vector<std::int32_t> out;
    for (const Id id : ids) out.push_back(windowNumber(id));
    return out;
}

struct ScreensFixture : InterfaceFixture {
    // The keypad opened at door 0 as the world opens it.
    void openKeypad() {
        InterfaceWindow& keypad = window(Id::codeKeypad);
        showWindow(keypad);
        // Closing with Menu keeps the typed digits, so a keypad opened anew has to drop them here.
        keypad.inputText.clear();
        keypad.selectedItem = 0;
        keypad.cursorCol = keypad.cursorRow = 0.0f;
        player().keypadMap = 0;
        player().keypadDoor = 0;
    }
    // Moves the keypad cursor onto a key (rows of three) and presses Action there.
    void pressKey(std::int32_t key) {
        InterfaceWindow& keypad = window(Id::codeKeypad);
        // Selection and cursor are set together so that the cursor rests on the key instead of
        // gliding to it. Key 10 gives column 1, row 3.
        keypad.selectedItem = key;
        keypad.cursorCol = static_cast<float>(key % 3);
        keypad.cursorRow = static_cast<float>(key / 3);
        press(Action);
    }
    void typeCode(std::string_view digits) {
        // Digits 1 to 9 sit on keys 0 to 8, so '4' is key 3; key 9 is OK, which leaves 0 on key
        // 10.
        for (const char d : digits) pressKey(d == '0' ? 10 : d - '1');
    }
    void openMenu() { press(Menu); }
    // Puts the menu cursor at rest on an entry and presses Action.
    void choose(std::int32_t entry) {
        InterfaceWindow& menu = window(Id::mainMenu);
        menu.selectedItem = entry;
        menu.cursorRow = static_cast<float>(entry);
        press(Action);
    }
    std::vector<std::int16_t> menuMarks() {
        std::vector<std::int16_t> marks;
        for (const ListItem& item : window(Id::mainMenu).items) marks.push_back(item.disabled != 0 ? 1 : 0);
        return marks;
    }
};

TEST_F(ScreensFixture, ActionClosesPopupsInTurnBeforeTheMessageBoxsScript) {
    // The found item closes before the locked notice although the notice was shown later, so the
    // closing order is not last shown, first closed.
    showWindow(window(Id::messageBox));
    showWindow(window(Id::foundItem));
    showWindow(window(Id::locked));
    frame(Action);
    EXPECT_EQ(shownWindows(), numbers({Id::messageBox, Id::locked}));
    // A latch of -1 means the press is used up: more frames with the button held do nothing until
    // an Idle frame releases it.
    EXPECT_EQ(player().actionLatch, -1);
    frame(Action);  // held: nothing more
    EXPECT_EQ(shownWindows(), numbers({Id::messageBox, Id::locked}));
    frame(Idle);
    frame(Action);
    EXPECT_EQ(shownWindows(), numbers({Id::messageBox}));
    frame(Idle);
    frame(Action);  // only the message box: the press stays for its script
    EXPECT_EQ(shownWindows(), numbers({Id::messageBox}));
    EXPECT_EQ(player().actionLatch, 0);
}

TEST_F(ScreensFixture, MenuDoesNothingWhileAWindowIsShownButOpensTheMenuOtherwise) {
    showWindow(window(Id::accessGranted));
    frame(Menu);
    EXPECT_EQ(state.currentScreen, 0);
    // The ignored press leaves the latch at 0. That is why the next Menu frame opens the menu with
    // no release between them.
    EXPECT_EQ(player().menuLatch, 0);
    window(Id::accessGranted).shown = 0;
    frame(Menu);
    EXPECT_EQ(state.currentScreen, 8);
    EXPECT_EQ(shownWindows(), numbers({Id::mainMenu, Id::partyList, Id::moneyBox}));
    EXPECT_EQ(window(Id::moneyBox).glyphs, codesOf("$12.50"));
    EXPECT_NE(window(Id::partyList).noCursor, 0);
    frame(Menu);  // held
    EXPECT_EQ(state.currentScreen, 8);
    frame(Idle);
    frame(Menu);
    EXPECT_EQ(state.currentScreen, 0);
    EXPECT_TRUE(shownWindows().empty());
}

TEST_F(ScreensFixture, TheRightCodeOpensTheDoorAndAWrongOneIsRefused) {
    struct Case {
        std::string_view typed;
        bool granted;
    };
    // The code is compared as text, not as a number: 00427 and 427 have the value of 0427 and are
    // still refused.
    for (const Case& c : {Case{"0427", true}, Case{"00427", false}, Case{"427", false}, Case{"04270", false}}) {
        SCOPED_TRACE(c.typed);
        doorScripts.clear();
        state.maps[0].doors[0].openFuture = 0.0f;
        openKeypad();
        typeCode(c.typed);
        EXPECT_EQ(window(Id::codeKeypad).inputGlyphs, codesOf(c.typed));
        pressKey(9);  // OK
        EXPECT_EQ(window(Id::codeKeypad).shown, 0);
        EXPECT_TRUE(window(Id::codeKeypad).inputText.empty());
        EXPECT_EQ(shownWindows(), numbers({c.granted ? Id::accessGranted : Id::accessDenied}));
        EXPECT_EQ(doorScripts.size(), c.granted ? 1u : 0u);
        press(Action);  // the popup closes
        EXPECT_TRUE(shownWindows().empty());
    }
}

TEST_F(ScreensFixture, TheDoorTurnsByTheControlledMembersFacingOrByNobody) {
    member(0).direction = 6;  // facing south
    openKeypad();
    typeCode("0427");
    pressKey(9);
    EXPECT_EQ(state.maps[0].doors[0].openFuture, 1.0f);
    EXPECT_EQ(state.maps[0].doors[0].operatedBy, 0);

    // The door still holds 1.0 from the first code, so -1.0 shows that the second code set it
    // afresh, with no member's facing to go by.
    player().controlledMember = -1;
    openKeypad();
    typeCode("0427");
    pressKey(9);
    EXPECT_EQ(state.maps[0].doors[0].openFuture, -1.0f);
    EXPECT_EQ(state.maps[0].doors[0].operatedBy, -1);
}

TEST_F(ScreensFixture, MenuClosesTheKeypadKeepingTheDigitsAndExitEmptiesThem) {
    openKeypad();
    typeCode("04");
    press(Menu);
    EXPECT_EQ(window(Id::codeKeypad).shown, 0);
    EXPECT_EQ(window(Id::codeKeypad).inputText, u"04");
    EXPECT_EQ(state.currentScreen, 0);  // the same press did not open the menu

    // Shown directly, not through openKeypad(), so the kept 04 is still there when 2 is typed, and
    // Exit has old and new digits to clear.
    showWindow(window(Id::codeKeypad));
    typeCode("2");
    pressKey(11);  // Exit
    EXPECT_EQ(window(Id::codeKeypad).shown, 0);
    EXPECT_TRUE(window(Id::codeKeypad).inputText.empty());
    EXPECT_TRUE(doorScripts.empty());
}

TEST_F(ScreensFixture, AKeypadWhoseDoorIsGoneRefusesTheCode) {
    openKeypad();
    // Set after openKeypad(), which would put it back to door 0. The code typed is the right one,
    // so the refusal comes from the door index.
    player().keypadDoor = 5;
    typeCode("0427");
    pressKey(9);
    EXPECT_EQ(shownWindows(), numbers({Id::accessDenied}));
}

TEST_F(ScreensFixture, MenuEntriesAreMarkedByWhatThePartyCarriesWearsAndSuffers) {
    struct Case {
        const char* name;
        bool carries;
        bool wears;        // member 1 wears an item
        bool absentWears;  // only the member that no longer exists wears one
        std::uint8_t saveLock;
        std::int32_t hitPoints;  // of member 1
        // One mark for each menu entry in order, 1 for disabled. Entry 0 needs something carried,
        // entry 2 something carried or worn by a member that exists, entry 5 saving unlocked and
        // no existing member at zero hit points.
        std::vector<std::int16_t> marks;
    };
    const std::vector<Case> cases{
        {"carrying", true, false, false, 0, 10, {0, 1, 0, 0, 0, 0, 0, 0}},
        {"empty-handed", false, false, false, 0, 10, {1, 1, 1, 0, 0, 0, 0, 0}},
        {"empty-handed but dressed", false, true, false, 0, 10, {1, 1, 0, 0, 0, 0, 0, 0}},
        {"only the lost member dressed", false, false, true, 0, 10, {1, 1, 1, 0, 0, 0, 0, 0}},
        {"saving locked", true, false, false, 1, 10, {0, 1, 0, 0, 0, 1, 0, 0}},
        {"a member down", true, false, false, 0, 0, {0, 1, 0, 0, 0, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Screen and windows are reset because the menu stays open from the case before, and a
        // Menu press on it would close it.
        state.currentScreen = 0;
        for (std::int32_t n = 0; n < InterfaceWindowCount; ++n) windows.windows[static_cast<std::size_t>(n)].shown = 0;
        player().inventory.clear();
        if (c.carries) player().inventory.push_back({0, {}, 0, 1});
        member(1).equipment.assign(5, InventoryEntry{});
        if (c.wears) member(1).equipment[3].itemType = 1;
        state.maps[0].characters[2].equipment.assign(5, InventoryEntry{});
        if (c.absentWears) state.maps[0].characters[2].equipment[2].itemType = 1;
        // The pair is maximum, then current. Were this character counted, entry 5 would be
        // disabled in every row, not just the last two.
        state.maps[0].characters[2].stats.assign(3, StatValue{10, 0});  // gone: its hit points do not count
        state.saveDisabled = c.saveLock;
        member(1).stats[0].current = c.hitPoints;
        openMenu();
        EXPECT_EQ(menuMarks(), c.marks);
    }
}

TEST_F(ScreensFixture, ACharacterWithoutStatisticsCountsAsLiving) {
    // Missing statistics are not zero hit points, so entry 5, saving, stays enabled.
    member(1).stats.clear();
    openMenu();
    EXPECT_EQ(window(Id::mainMenu).items[5].disabled, 0);
}

TEST_F(ScreensFixture, ThePartyListNamesTheMembersThatExist) {
    openMenu();
    const InterfaceWindow& party = window(Id::partyList);
    // itemsUpper is the index of the last used item, so two existing members give 1 and none gives
    // -1. The items themselves are sized by the party, 3 with the lost member included.
    ASSERT_EQ(party.itemsUpper, 1);
    EXPECT_EQ(party.items[0].value, 0);
    EXPECT_EQ(party.items[1].value, 1);
    EXPECT_EQ(party.items.size(), 3u);

    press(Menu);
    player().party.resize(1);
    state.maps[0].characters[0].nonExistent = 1;
    openMenu();
    EXPECT_EQ(window(Id::partyList).itemsUpper, -1);
    EXPECT_EQ(window(Id::partyList).items.size(), 1u);

    press(Menu);
    player().party.clear();
    openMenu();
    EXPECT_EQ(window(Id::partyList).itemsUpper, -1);
}

TEST_F(ScreensFixture, MenuEntriesLeadToTheirScreens) {
    struct Case {
        std::int32_t entry;
        std::int32_t screen;
        std::vector<std::int32_t> shown;
    };
    // Entries 2 and 3 share screen 9, where the party list stays; saving, loading and quitting
    // show their own window in its place.
    const std::vector<Case> cases{
        {0, 10, numbers({Id::itemList, Id::itemText})},
        {2, 9, numbers({Id::mainMenu, Id::partyList, Id::moneyBox})},
        {3, 9, numbers({Id::mainMenu, Id::partyList, Id::moneyBox})},
        {5, 16, numbers({Id::mainMenu, Id::saveSlots, Id::moneyBox})},
        {6, 20, numbers({Id::mainMenu, Id::loadSlots, Id::moneyBox})},
        {7, 23, numbers({Id::mainMenu, Id::quitConfirm, Id::moneyBox})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        state.currentScreen = 0;
        for (std::int32_t n = 0; n < InterfaceWindowCount; ++n) windows.windows[static_cast<std::size_t>(n)].shown = 0;
        openMenu();
        choose(c.entry);
        EXPECT_EQ(state.currentScreen, c.screen);
        EXPECT_EQ(shownWindows(), c.shown);
    }
    // Nothing is reset after the loop, so entry 7's window is seen as it was opened: selection and
    // cursor both rest on No.
    EXPECT_EQ(window(Id::quitConfirm).selectedItem, 1);  // "No"
    EXPECT_EQ(window(Id::quitConfirm).cursorRow, 1.0f);
    EXPECT_EQ(window(Id::itemList).itemsUpper, 0);  // the one carried item
}

TEST_F(ScreensFixture, TheItemsEntryEndsInTheMenuScreens) {
    // Records which calls reach the menu screens, so the dispatch is tested apart from the
    // screens' own work.
    struct Counting final : MenuScreens {
        void step(const InterfaceContext&, std::int32_t screen, Player&) override { stepped.push_back(screen); }
        void openItemsScreen(const InterfaceContext&, Player&) override { ++opened; }
        void drawPartyPanel(const InterfaceContext&, WindowPainter&) override {}
        std::int32_t opened = 0;
        std::vector<std::int32_t> stepped;
    } counting;
    menuScreens.chosen = &counting;
    openMenu();
    choose(0);
    EXPECT_EQ(counting.opened, 1);
    // press() is an Action frame and a release frame. The first opened the screen without stepping
    // it, the second stepped it, hence one entry.
    EXPECT_EQ(counting.stepped, std::vector<std::int32_t>{10});  // the release frame already ran the item screen
    frame(Idle);
    EXPECT_EQ(counting.stepped, (std::vector<std::int32_t>{10, 10}));
}

TEST_F(ScreensFixture, AScreenTheGameHasNoneForTakesNoPress) {
    NoSaves saves;
    GameMenuScreens gameScreens{saves};
    menuScreens.chosen = &gameScreens;
    state.currentScreen = 36;
    // A single frame with the button still down: a latch of 0 after press() would prove nothing,
    // as its second frame releases it.
    frame(Action);
    EXPECT_EQ(player().actionLatch, 0);
}

TEST_F(ScreensFixture, DisabledEntriesAndAMovingCursorOnlyTakeThePress) {
    openMenu();
    choose(1);  // Magic is always disabled
    EXPECT_EQ(state.currentScreen, 8);
    EXPECT_EQ(player().actionLatch, 0);  // released by the press's second frame

    InterfaceWindow& menu = window(Id::mainMenu);
    menu.selectedItem = 3;
    menu.cursorRow = 2.0f;  // still gliding toward Status
    // 16 ms is too short to glide from row 2 to row 3, so the press is ignored without being
    // latched. That lets the held button count once the 100 ms frame has brought the cursor there.
    frame(Buttons{true, false, 0, 16});
    EXPECT_EQ(state.currentScreen, 8);
    EXPECT_EQ(player().actionLatch, 0);
    frame(Buttons{true, false, 0, 100});  // the cursor arrives with the press still held and unused
    EXPECT_EQ(state.currentScreen, 9);
}

// Restart throws away all play since the last save, as Quit does: both ask first in the same box, each with its
// own question, and Yes does what was asked (the restart ends the loop to begin again).
TEST_F(ScreensFixture, RestartAndQuitAskFirstAndYesDoesWhatWasAsked) {
    NoSaves saves;
    GameMenuScreens gameScreens{saves};
    menuScreens.chosen = &gameScreens;
    struct Case {
        std::int32_t entry;
        std::u16string_view question;
        std::int16_t restart;
    };
    // Restart comes again after Quit so that a question or flag left over from the other entry
    // would show.
    for (const Case& c :
         {Case{4, u"Are you sure you wish to restart?", -1}, Case{7, u"Are you sure you wish to quit?", 0},
          Case{4, u"Are you sure you wish to restart?", -1}}) {
        SCOPED_TRACE(c.entry);
        state.currentScreen = 0;
        state.restartRequested = state.quitRequested = 0;
        for (std::int32_t n = 0; n < InterfaceWindowCount; ++n) windows.windows[static_cast<std::size_t>(n)].shown = 0;
        openMenu();
        choose(c.entry);
        ASSERT_EQ(state.currentScreen, windowNumber(Id::quitConfirm));
        EXPECT_EQ(window(Id::quitConfirm).glyphs, layoutLine(data, c.question));
        EXPECT_EQ(state.quitRequested, 0);
        InterfaceWindow& confirm = window(Id::quitConfirm);
        confirm.selectedItem = 0;  // Yes
        confirm.cursorRow = 0.0f;
        press(Action);
        EXPECT_EQ(state.restartRequested, c.restart);
        // Both entries end the loop, so quitRequested is -1 either way and restartRequested tells
        // them apart.
        EXPECT_EQ(state.quitRequested, -1);
    }
}

// The stat-change message as the world shows it: every line ended by a break, laid out at the width.
void showStatChange(InterfaceFixture& f, std::u16string text) {
    InterfaceWindow& w = f.windows[Id::statChange];
    f.windows.statChangeText.lines = text;
    // The width is the view's last cell index less two, at 32 pixels a cell: a last index of 19
    // would give 17 columns and 544 pixels.
    w.cols = f.view.viewLastCellX - 2;
    const LaidOutText laidOut = layoutWrapped(f.data, text, w.cols * 32);
    w.glyphs = laidOut.glyphs;
    w.lineCount = laidOut.lineCount;
    w.shown = -1;
    // The paging state goes back to the start because the window is reused: the run before left
    // firstLine at 2.
    w.revealClock = 0;
    w.firstLine = 0;
    w.scrollPx = 0.0f;
    w.waitingForAction = 0;
    f.state.currentScreen = 7;
}

TEST_F(ScreensFixture, ALongStatChangeMessagePagesAndClosesEvenAtShortFrames) {
    for (const std::int32_t ms : {16, 5, 1}) {
        SCOPED_TRACE(ms);
        // Six breaks end six lines, and the last one opens an empty seventh.
        showStatChange(*this, u"Ann is level 2.¶HP +3¶MP +1¶Strength +2¶Speed +1¶Luck +1¶");  // 7 lines
        std::int32_t frames = 0;
        bool down = false;
        // The limit turns a message that does not close into a failed check instead of an endless
        // loop; at 1 ms a frame it allows 20 seconds of play.
        for (; frames < 20000 && state.currentScreen == 7; ++frames) {
            down = !down;  // press and release every other frame
            frame(Buttons{down, false, 0, ms});
        }
        EXPECT_EQ(state.currentScreen, 0);
        EXPECT_EQ(window(Id::statChange).firstLine, 2);
        EXPECT_TRUE(windows.statChangeText.lines.empty());
        EXPECT_EQ(window(Id::statChange).shown, 0);
    }
}

}  // namespace
}  // namespace yeb::test
