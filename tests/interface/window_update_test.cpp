// The focused window's frame: list moves, the gliding cursor and scroll, the number field and text paging.
#include "interface/window_update.h"
#include "interface_fixture.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;

struct UpdateFixture : InterfaceFixture {
    // Window 10 as a list of entries in columns, shown, its cursor at rest on from.
    InterfaceWindow& list(std::int32_t entries, std::int32_t columns, std::int32_t from) {
        InterfaceWindow& w = window(Id::itemList);
        w.shown = -1;
        w.seen = -1;
        w.columns = columns;
        w.rowsPerPage = 0;
        w.items.assign(static_cast<std::size_t>(entries), ListItem{});
        w.itemsUpper = entries - 1;
        w.selectedItem = from;
        return w;
    }
    bool update(std::int32_t directions, std::int32_t ms = 16) {
        Player& p = player();
        p.directionBits = directions;
        view.frameElapsedMs = ms;
        return updateInterfaceWindow(context, windowNumber(Id::itemList));
    }
};

struct MoveCase {
    std::int32_t entries, columns, from, directions, to;
};

class ListMoves : public UpdateFixture, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ListMoves, OnePressMovesTheSelection) {
    const MoveCase& c = GetParam();
    list(c.entries, c.columns, c.from);
    EXPECT_TRUE(update(c.directions));
    EXPECT_EQ(window(Id::itemList).selectedItem, c.to);
    EXPECT_EQ(player().moveLatch, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ListMoves,
    ::testing::Values(
        // no columns: up and down step through the list, wrapping; sideways does nothing (below)
        MoveCase{5, 0, 4, DownKey, 0}, MoveCase{5, 0, 0, UpKey, 4}, MoveCase{5, 0, 2, DownKey, 3},
        // one column: sideways steps too
        MoveCase{5, 1, 0, UpKey, 4}, MoveCase{5, 1, 4, RightKey, 0}, MoveCase{5, 1, 0, LeftKey, 4},
        // two columns, five entries
        MoveCase{5, 2, 0, UpKey, 4}, MoveCase{5, 2, 1, UpKey, 3}, MoveCase{5, 2, 3, DownKey, 0},
        MoveCase{5, 2, 4, DownKey, 1},
        // the keypad's three columns
        MoveCase{12, 3, 0, UpKey, 11}, MoveCase{12, 3, 1, UpKey, 9}, MoveCase{12, 3, 2, UpKey, 10},
        MoveCase{12, 3, 9, DownKey, 1}, MoveCase{12, 3, 10, DownKey, 2}, MoveCase{12, 3, 11, DownKey, 0},
        MoveCase{12, 3, 0, LeftKey, 11}, MoveCase{12, 3, 11, RightKey, 0},
        // up wins over down, and a vertical move takes the press from a sideways one
        MoveCase{12, 3, 4, UpKey | DownKey, 1}, MoveCase{12, 3, 4, UpKey | LeftKey, 1},
        // fewer entries than columns: the rules would leave the list, the selection stays inside it
        MoveCase{2, 3, 1, UpKey, 0}, MoveCase{2, 3, 1, DownKey, 1}, MoveCase{2, 3, 0, UpKey, 1}));

// A greyed entry of a menu of words takes no focus: a press passes over it, wrapping, and stays put when no other
// entry may be chosen. In a list with icons the greyed entries stay within reach.
TEST_F(UpdateFixture, APressPassesOverGreyedWordsButNotOverGreyedThings) {
    struct Case {
        std::int32_t columns, from, directions;
        std::vector<std::int32_t> greyed;
        bool icons;
        std::int32_t to;
    };
    const Case cases[] = {
        {0, 0, DownKey, {1}, false, 2},          {0, 2, UpKey, {1}, false, 0},   {0, 3, DownKey, {4, 0}, false, 1},
        {0, 2, DownKey, {0, 1, 3, 4}, false, 2}, {2, 0, DownKey, {2}, false, 4}, {0, 0, DownKey, {1}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.from << " columns " << c.columns);
        InterfaceWindow& w = list(5, c.columns, c.from);
        w.hasIcons = c.icons ? -1 : 0;
        for (const std::int32_t g : c.greyed) w.items[static_cast<std::size_t>(g)].disabled = -1;
        player().moveLatch = 0;
        update(c.directions);
        EXPECT_EQ(w.selectedItem, c.to);
        w.hasIcons = 0;
    }
}

TEST_F(UpdateFixture, SidewaysDoesNothingWithoutColumnsAndAHeldButtonMovesOnce) {
    list(5, 0, 2);
    EXPECT_FALSE(update(LeftKey));
    EXPECT_EQ(window(Id::itemList).selectedItem, 2);
    list(5, 0, 2);
    EXPECT_TRUE(update(DownKey));
    EXPECT_FALSE(update(DownKey));  // still held, latched
    EXPECT_EQ(window(Id::itemList).selectedItem, 3);
    player().moveLatch = 0;  // released and pressed again
    EXPECT_TRUE(update(DownKey));
    EXPECT_EQ(window(Id::itemList).selectedItem, 4);
}

TEST_F(UpdateFixture, FirstUpdateAfterReopeningReportsAChangeOnce) {
    InterfaceWindow& w = list(1, 0, 0);
    w.seen = 0;
    EXPECT_TRUE(update(0));
    EXPECT_FALSE(update(0));
    EXPECT_FALSE(update(DownKey));  // one entry: nothing to move
    EXPECT_EQ(w.cursorRow, 0.0f);
}

TEST_F(UpdateFixture, AHiddenWindowStandsStill) {
    InterfaceWindow& w = list(5, 0, 0);
    w.shown = 0;
    w.firstLine = 2;
    EXPECT_FALSE(update(DownKey));
    EXPECT_EQ(w.selectedItem, 0);
    EXPECT_EQ(w.scrollPx, 0.0f);
    EXPECT_EQ(player().moveLatch, 0);
}

TEST_F(UpdateFixture, CursorGlidesOneCellPerHundredMsAndLandsExactly) {
    InterfaceWindow& w = list(6, 2, 0);
    update(RightKey, 10);
    EXPECT_FLOAT_EQ(w.cursorCol, 0.1f);
    player().moveLatch = 0;
    for (int i = 0; i < 20; ++i) update(0, 10);
    EXPECT_EQ(w.cursorCol, 1.0f);  // exactly, so a screen can tell it has come to rest
    update(DownKey, 250);
    EXPECT_EQ(w.cursorRow, 1.0f);  // a long frame ends on the target
}

TEST_F(UpdateFixture, ListScrollFollowsTheSelectionAtTheCursorRate) {
    InterfaceWindow& w = list(6, 0, 2);
    w.rowsPerPage = 2;
    w.cursorRow = 2.0f;
    update(DownKey, 50);
    EXPECT_FLOAT_EQ(w.scrollRow, 0.5f);
    update(0, 50);
    EXPECT_FLOAT_EQ(w.scrollRow, 1.0f);
    update(0, 50);
    EXPECT_FLOAT_EQ(w.scrollRow, 1.0f);
    player().moveLatch = 0;
    w.selectedItem = 1;  // back above the page
    update(UpKey, 50);
    EXPECT_FLOAT_EQ(w.scrollRow, 0.5f);
    update(0, 100);
    EXPECT_FLOAT_EQ(w.scrollRow, 0.0f);
}

struct NumberCase {
    const char16_t* value;
    std::int32_t directions;
    const char16_t* after;
};

class NumberField : public UpdateFixture, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberField, StepsWithinItsBoundsAndAlwaysTakesThePress) {
    InterfaceWindow& w = window(Id::buyQuantity);
    w.shown = -1;
    w.seen = -1;
    w.minValue = 1;
    w.maxValue = 25;
    w.inputText = GetParam().value;
    player().directionBits = GetParam().directions;
    EXPECT_TRUE(updateInterfaceWindow(context, windowNumber(Id::buyQuantity)));
    EXPECT_EQ(w.inputText, GetParam().after);
    EXPECT_EQ(player().moveLatch, -1);
}

INSTANTIATE_TEST_SUITE_P(Steps, NumberField,
                         ::testing::Values(NumberCase{u"20", RightKey, u"25"}, NumberCase{u"25", RightKey, u"25"},
                                           NumberCase{u"5", LeftKey, u"1"}, NumberCase{u"1", DownKey, u"1"},
                                           NumberCase{u"1", UpKey, u"2"}, NumberCase{u"25", UpKey, u"25"},
                                           NumberCase{u"17", LeftKey, u"7"}, NumberCase{u"x", UpKey, u"1"},
                                           NumberCase{u"", RightKey, u"10"}));

TEST_F(UpdateFixture, NumberChangeLaysOutTheFieldAgain) {
    InterfaceWindow& w = window(Id::buyQuantity);
    w.shown = -1;
    w.maxValue = 25;
    w.inputText = u"9";
    player().directionBits = UpKey;
    updateInterfaceWindow(context, windowNumber(Id::buyQuantity));
    EXPECT_EQ(w.inputGlyphs, codesOf("10"));
}

// Action moves a long text on by a window-full, once the lines in sight are revealed, and the last page ends where
// paging stops (its last line, empty after the final break, never paged into view): thirteen lines in four rows
// take three presses, not nine.
TEST_F(UpdateFixture, PagingMovesByAWindowFullOnceRevealedAndStopsBeforeTheLastLine) {
    InterfaceWindow& w = window(Id::statChange);
    w.shown = -1;
    w.textRows = 4;
    w.lineCount = 14;
    player().actionButton = -1;

    EXPECT_TRUE(updateInterfaceWindow(context, windowNumber(Id::statChange)));  // first update
    EXPECT_EQ(w.firstLine, 0);                                                  // still revealing: swallowed
    EXPECT_EQ(player().actionLatch, -1);

    player().actionLatch = 0;
    w.waitingForAction = -1;
    updateInterfaceWindow(context, windowNumber(Id::statChange));
    EXPECT_EQ(w.firstLine, 4);
    EXPECT_EQ(player().actionLatch, -1);

    // The new lines slide in by one line, as a single line would: from 96 to 128 pixels over about 100 ms.
    view.frameElapsedMs = 16;  // 5.12 pixels a frame
    for (int i = 0; i < 6; ++i) updateInterfaceWindow(context, windowNumber(Id::statChange));
    EXPECT_FLOAT_EQ(w.scrollPx, 96.0f + 30.72f);
    updateInterfaceWindow(context, windowNumber(Id::statChange));
    EXPECT_FLOAT_EQ(w.scrollPx, 128.1f);

    player().actionLatch = 0;
    updateInterfaceWindow(context, windowNumber(Id::statChange));
    EXPECT_EQ(w.firstLine, 8);
    player().actionLatch = 0;
    updateInterfaceWindow(context, windowNumber(Id::statChange));
    EXPECT_EQ(w.firstLine, 9) << "the last page shows the last four lines";
    EXPECT_FLOAT_EQ(w.scrollPx, 256.0f) << "the slide starts a line short of the page";
    player().actionLatch = 0;
    EXPECT_FALSE(updateInterfaceWindow(context, windowNumber(Id::statChange)));  // 4 + 9 + 1 = 14: done
    EXPECT_EQ(w.firstLine, 9);
    EXPECT_EQ(player().actionLatch, 0);  // the press is left for the screen
}

}  // namespace
}  // namespace yeb::test
