// The slot screens against saving and loading that succeed or fail: a save stores the slot's name only once
// the game is in it, a failed load leaves the game and its save count alone, screens opened by Main.Save and
// Main.Load return to the game, and the quit confirmation.
#include <fstream>

#include "base/error.h"
#include "base/text.h"
#include "data/ini_file.h"
#include "interface/screens.h"
#include "interface/window_text.h"
#include "menu_screens_fixture.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;

struct SlotFixture : MenuScreensFixture {
    std::filesystem::path settings() const { return folder.path() / "SETTINGS.INI"; }
    std::u16string slotName(std::int32_t s) {
        return iniReadString(settings(), u"Save", u"Slot" + std::u16string(1, static_cast<char16_t>(u'0' + s)), u"-");
    }
    void openFromMenu(std::int32_t entry) {
        press(Menu);
        InterfaceWindow& menu = window(Id::mainMenu);
        menu.selectedItem = entry;
        menu.cursorRow = static_cast<float>(entry);
        press(Action);
    }
    void makeSlotFile(std::int32_t s) { std::ofstream(folder.path() / ("SAVE" + std::to_string(s) + ".YSV")) << "x"; }
};

constexpr std::int32_t SaveEntry = 5, LoadEntry = 6, QuitEntry = 7;

TEST_F(SlotFixture, ASaveNamesTheSlotOnlyOnceTheGameIsInIt) {
    struct Case {
        const char* what;
        std::u16string typed;
        bool fails;
        bool nameFails;  // the settings file cannot take the name
        std::int32_t screen;
        std::u16string shown;   // the slot lists' entry; empty: as before
        std::u16string stored;  // read back with blanks trimmed; "-": no name stored
    };
    const std::vector<Case> cases{
        {"saved", u"Cave", false, false, 18, u"Cave", u"Cave"},
        {"an empty name is a space", u"", false, false, 18, u" ", u""},
        {"the save fails", u"Lost", true, false, 19, u"", u"-"},
        {"saved, but the name cannot be stored", u"Ridge", false, true, 18, u"", u"-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(settings());
        if (c.nameFails) std::filesystem::create_directory(settings());  // no file can take its place
        saves.clear();
        failures.clear();
        if (c.fails) saveFails = Error(err::PathFileAccess, u"SAVE2.YSV: disk full");
        const std::int32_t count = state.saveCount;
        openFromMenu(SaveEntry);
        ASSERT_EQ(state.currentScreen, windowNumber(Id::saveSlots));
        const GlyphCodes before = window(Id::saveSlots).items[2].glyphs;  // as the file named the slot at opening
        EXPECT_EQ(window(Id::partyList).shown, 0);
        choose(Id::saveSlots, 2);
        ASSERT_EQ(state.currentScreen, windowNumber(Id::slotName));
        EXPECT_EQ(window(Id::slotName).inputText, u"Slot 3");
        EXPECT_EQ(window(Id::slotName).glyphs, layoutLine(data, u"New name for slot 3:"));
        window(Id::slotName).inputText = c.typed;
        press(Action);
        EXPECT_EQ(state.currentScreen, c.screen);
        if (c.fails) {
            EXPECT_EQ(window(Id::saveFailed).glyphs, layoutLine(data, u"Game could not be saved."));
        } else {
            EXPECT_EQ(window(Id::saved).glyphs,
                      layoutLine(data, c.nameFails ? u"Game saved, but its name could not be stored."
                                                   : u"Game saved successfully."));
        }
        EXPECT_EQ(saves, std::vector<std::filesystem::path>{folder.path() / "SAVE2.YSV"});
        EXPECT_EQ(slotName(2), c.stored);
        const GlyphCodes shown = c.shown.empty() ? before : layoutLine(data, c.shown);
        EXPECT_EQ(window(Id::saveSlots).items[2].glyphs, shown);
        EXPECT_EQ(window(Id::loadSlots).items[2].glyphs, shown);
        EXPECT_EQ(state.saveCount, count + (c.fails ? 0 : 1));
        EXPECT_EQ(failures.size(), c.fails || c.nameFails ? 1u : 0u);
        press(Action);
        // Saved: back to the menu; failed: back to the slots to try again.
        EXPECT_EQ(state.currentScreen, c.fails ? windowNumber(Id::saveSlots) : windowNumber(Id::mainMenu));
        EXPECT_EQ(window(Id::slotName).shown, 0);
        if (c.fails) press(Menu);
        press(Menu);
        EXPECT_EQ(state.currentScreen, 0);
        saveFails.reset();
        std::filesystem::remove_all(settings());
    }
}

TEST_F(SlotFixture, ALoadThatFailsLeavesTheGameAndSaysSo) {
    struct Case {
        const char* what;
        bool fileThere;
        std::int32_t result;
        std::int32_t screen;
        std::int32_t saveCount;
        std::size_t reports;
    };
    const std::vector<Case> cases{
        {"empty slot", false, 0, 22, 7, 0},
        {"damaged file", true, 62, 22, 7, 1},
        {"loaded", true, 0, 21, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(folder.path() / "SAVE1.YSV");
        if (c.fileThere) makeSlotFile(1);
        state.saveCount = 7;
        loads.clear();
        failures.clear();
        viewRecalcs.clear();
        loadResult = {c.result, u"SAVE1.YSV: Input past end of file"};
        openFromMenu(LoadEntry);
        window(Id::loadSlots).selectedItem = 1;
        window(Id::loadSlots).cursorRow = 1.0f;
        frame(Action);
        EXPECT_EQ(state.currentScreen, c.screen);
        EXPECT_EQ(loads.size(), c.fileThere ? 1u : 0u);  // no backup loaded back
        EXPECT_TRUE(saves.empty());                      // nor written first
        EXPECT_EQ(state.saveCount, c.saveCount);
        EXPECT_EQ(failures.size(), c.reports);
        using Recalcs = std::vector<std::pair<bool, bool>>;
        const Recalcs expected = c.screen == 21 ? Recalcs{{false, false}} : Recalcs{};
        EXPECT_EQ(viewRecalcs, expected);
        EXPECT_EQ(player().actionLatch, -1);
        frame(Action);  // the press that chose the slot, still held, does not also close the outcome
        EXPECT_EQ(state.currentScreen, c.screen);
        frame(Idle);
        press(Action);
        if (c.screen == 21) {
            EXPECT_EQ(state.currentScreen, 0);  // the loaded game runs
            EXPECT_EQ(shownWindows(), std::vector<std::int32_t>{});
            continue;
        }
        EXPECT_EQ(state.currentScreen, windowNumber(Id::loadSlots));
        press(Menu);
        press(Menu);
        EXPECT_EQ(state.currentScreen, 0);
    }
}

TEST_F(SlotFixture, ScreensOpenedByAScriptReturnToTheGame) {
    struct Case {
        const char16_t* member;
        Id slots;
        Buttons leave;  // from the slots, or through the outcome
        bool throughOutcome;
    };
    makeSlotFile(0);
    for (const Case& c :
         {Case{u"Main.Save", Id::saveSlots, Menu, false}, Case{u"Main.Load", Id::loadSlots, Menu, false},
          Case{u"Main.Save", Id::saveSlots, Action, true}, Case{u"Main.Load", Id::loadSlots, Action, true}}) {
        SCOPED_TRACE(toUtf8(c.member));
        const ScriptValue wait = call(c.member);
        EXPECT_EQ(wait.kind, ScriptValueKind::keywordResult);
        EXPECT_EQ(wait.value.element(0).toText(), WaitWord);
        EXPECT_EQ(waitRecordOf(wait.value).conditionBits, WaitNoScreenOpen);
        EXPECT_EQ(state.currentScreen, windowNumber(c.slots));
        EXPECT_NE(windows.screenOpenedByScript, 0);
        if (c.throughOutcome) {
            choose(c.slots, 0);
            if (c.slots == Id::saveSlots) press(Action);  // the name as it stands
        }
        press(c.leave);
        EXPECT_EQ(state.currentScreen, 0);
        EXPECT_EQ(windows.screenOpenedByScript, 0);
        EXPECT_EQ(window(Id::partyList).shown, 0);
    }
}

// A line showed a message box and then opened the load screen. The game loaded is another, whose scripts never
// showed the box: it goes with the game before, and the menu opens again. A load left undone keeps the box for the
// line that showed it.
TEST_F(SlotFixture, ALoadAScriptOpenedUnderAMessageBoxClosesTheBox) {
    makeSlotFile(0);
    for (const bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "loaded" : "left undone");
        showWindow(window(Id::messageBox));
        call(u"Main.Load");
        if (loaded) {
            choose(Id::loadSlots, 0);
            ASSERT_EQ(state.currentScreen, windowNumber(Id::loaded));
            press(Action);
        } else {
            press(Menu);
        }
        EXPECT_EQ(state.currentScreen, 0);
        EXPECT_EQ(window(Id::messageBox).shown != 0, !loaded);
        if (!loaded) continue;
        EXPECT_EQ(shownWindows(), std::vector<std::int32_t>{});
        press(Menu);
        EXPECT_EQ(state.currentScreen, windowNumber(Id::mainMenu));
        press(Menu);
    }
}

// Another line's opener ran in the frame the load screen was asked for: the load screen comes after that screen,
// never over it. Its call waits to run again; run again once that screen is left, it opens.
TEST_F(SlotFixture, ALoadAskedForOverALinesScreenComesAfterIt) {
    std::vector<Variant> shop;
    for (const char16_t* t : {u"Hello", u"Anything else?", u"Buy", u"Sell", u"Leave", u"Pick one", u"How many?",
                              u"Thanks!", u"Show me", u"How many?", u"Sold!", u"no", u"Herb"}) {
        shop.push_back(text(t));
    }
    const std::vector<Variant> inn{
        text(u"Rest here?"), number(1), text(u"Stay"), text(u"Leave"), text(u"Sleep well."), text(u"You cannot pay.")};
    for (const auto& [opener, arguments] : {std::pair{u"Inn.Show", inn}, {u"Shop.Show", shop}}) {
        SCOPED_TRACE(toUtf8(opener));
        call(opener, arguments);
        const std::int32_t open = state.currentScreen;
        EXPECT_TRUE(runsLineAgain(call(u"Main.Load").value));
        EXPECT_EQ(state.currentScreen, open);
        EXPECT_EQ(window(Id::loadSlots).shown, 0);
        EXPECT_EQ(windows.screenOpenedByScript, 0);
        press(Menu);
        ASSERT_EQ(state.currentScreen, 0);
        EXPECT_FALSE(runsLineAgain(call(u"Main.Load").value));
        EXPECT_EQ(state.currentScreen, windowNumber(Id::loadSlots));
        press(Menu);
        EXPECT_EQ(state.currentScreen, 0);
        EXPECT_EQ(shownWindows(), std::vector<std::int32_t>{});
    }
}

TEST_F(SlotFixture, QuitAsksFirst) {
    openFromMenu(QuitEntry);
    ASSERT_EQ(state.currentScreen, windowNumber(Id::quitConfirm));
    EXPECT_EQ(window(Id::quitConfirm).selectedItem, 1);  // No
    press(Action);
    EXPECT_EQ(state.currentScreen, windowNumber(Id::mainMenu));
    EXPECT_NE(window(Id::partyList).shown, 0);
    EXPECT_EQ(state.quitRequested, 0);
    InterfaceWindow& menu = window(Id::mainMenu);
    menu.selectedItem = QuitEntry;
    menu.cursorRow = static_cast<float>(QuitEntry);
    press(Action);
    window(Id::quitConfirm).selectedItem = 0;  // moved, the cursor still gliding: no answer yet
    press(Action);
    EXPECT_EQ(state.quitRequested, 0);
    choose(Id::quitConfirm, 0);
    EXPECT_EQ(state.quitRequested, -1);
}

}  // namespace
}  // namespace yeb::test
