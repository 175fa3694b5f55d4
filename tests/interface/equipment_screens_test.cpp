// The equipment slots and the equipment choice on the tiny game: which carried items each area offers, the
// comparison of the statistics before and after, equipping through the world and the highlight that stays.
#include "game/item_type_file.h"
#include "menu_fixture.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;

// Plays the equipment screens through button presses and reads the results out of the window
// state. Windows are refreshed only while a frame runs, so openSlots and highlight both end in
// one.
struct EquipFixture : MenuFixture {
    // The slots screen for a party entry, opened from the main menu's Equipment entry.
    void openSlots(std::int32_t partyEntry) {
        // The press inside ends with an idle frame that releases Action, so the press on the party
        // list below counts as a new one.
        chooseInMenu(2);
        restOn(Id::partyList, partyEntry);
        press(Action);
    }
    // Writes the selection and cursor directly instead of playing direction keys, then runs one
    // idle frame so the screen can rebuild what depends on the highlight: candidates, item text
    // and statistics lines.
    void highlight(Id id, std::int32_t entry) {
        restOn(id, entry);
        window(id).seen = 0;  // as a move reports the change
        frame(Idle);
    }
    std::vector<std::int32_t> candidateValues() {
        std::vector<std::int32_t> values;
        const InterfaceWindow& choice = window(Id::equipChoice);
        // itemsUpper is the last valid index, not a count, hence the <=; at -1 the loop does not
        // run and the result is empty.
        for (std::int32_t i = 0; i <= choice.itemsUpper; ++i)
            values.push_back(choice.items[static_cast<std::size_t>(i)].value);
        return values;
    }
    // Takes the whole items vector, so comparing it with lines() also checks how many lines there
    // are.
    std::vector<GlyphCodes> statTexts() {
        std::vector<GlyphCodes> texts;
        for (const ListItem& item : window(Id::statLines).items) texts.push_back(item.glyphs);
        return texts;
    }
    std::vector<GlyphCodes> lines(std::initializer_list<std::u16string_view> texts) {
        std::vector<GlyphCodes> out;
        for (const std::u16string_view t : texts) out.push_back(laid(t));
        return out;
    }
};

TEST_F(EquipFixture, OpeningShowsTheMembersStatisticsAndSlots) {
    member(0).equipment[0].itemType = Sword;
    // A statistic at 0 of 0 with no change to show gets a blank line without an icon, as the third
    // line below proves.
    member(0).stats[2] = {0, 0};
    openSlots(0);
    ASSERT_EQ(state.currentScreen, 14);
    EXPECT_EQ(shownWindows(), (std::vector<std::int32_t>{13, 14, 15, 24}));
    const InterfaceWindow& stats = window(Id::statLines);
    EXPECT_EQ(stats.glyphs, laid(u"Ann"));
    EXPECT_EQ(stats.noText, 0);
    EXPECT_EQ(stats.rows, 4);
    EXPECT_EQ(statTexts(), lines({u"HP: 10 / 10", u"MP: 10 / 10", u" "}));
    EXPECT_EQ(stats.items[2].icon, nullptr);
    EXPECT_EQ(window(Id::equipSlots).items[0].glyphs, laid(u"Hand: Sword\u00B6"));
    EXPECT_EQ(window(Id::equipSlots).items[4].glyphs, laid(u"Feet: "));
    // Compared as raw pointers, because textureToken makes a new reference on each call while the
    // same number gives the same address; 204 is 200 plus area 4.
    EXPECT_EQ(window(Id::equipSlots).items[4].icon.get(), textureToken(204).get());
    EXPECT_EQ(window(Id::itemText).glyphs, laid(u"Sharp."));  // what the highlighted area holds
    highlight(Id::equipSlots, 1);
    EXPECT_EQ(window(Id::itemText).glyphs, laid(u" "));
}

// The values are inventory indexes, and the fixture fills its first nine entries in item type
// order, so 0, 4 and 6 are the sword, the bomb and the gauntlet. The blank has the value -1 and
// comes last, even where nothing fits.
TEST_F(EquipFixture, EachAreaOffersTheItemsThatFitItAndABlank) {
    openSlots(0);
    struct Case {
        std::int32_t area;
        std::vector<std::int32_t> values;  // inventory entries, then the blank
    };
    // The weapon hand takes the weapon, the bomb that may be wielded and the gauntlet made for it; the head
    // takes the helmet; the unresolved entry is never offered.
    for (const Case& c : {Case{0, {0, 4, 6, -1}}, Case{2, {5, -1}}, Case{1, {-1}}, Case{4, {-1}}}) {
        SCOPED_TRACE(c.area);
        highlight(Id::equipSlots, c.area);
        EXPECT_EQ(candidateValues(), c.values);
    }
    // The loop ended on the feet, which offer only the blank; going back to the hand rebuilds the
    // list whose rows are read below.
    highlight(Id::equipSlots, 0);
    const InterfaceWindow& choice = window(Id::equipChoice);
    EXPECT_EQ(choice.items[1].glyphs, laid(u"Bomb"));
    EXPECT_EQ(choice.items[1].secondGlyphs, laid(u"2"));
    EXPECT_EQ(choice.items[1].icon.get(), textureToken(301).get());
    EXPECT_EQ(choice.items[3].glyphs, laid(u" "));
    EXPECT_EQ(choice.items[3].icon, nullptr);
    // The slots still have the focus, so the choice is filled in but has no cursor.
    EXPECT_NE(choice.noCursor, 0);
}

// The stats are totals that already count the worn item. The candidate is a position in the list
// offered for the area, not an inventory index.
struct CompareCase {
    const char* name;
    std::int32_t area;
    std::int32_t worn;       // -1 none
    std::int32_t candidate;  // entry of the candidate list
    std::vector<StatValue> stats;
    std::vector<std::u16string_view> lines;
};

class Compare : public EquipFixture, public ::testing::WithParamInterface<CompareCase> {};

TEST_P(Compare, TheLinesShowWhatTheHighlightedItemWouldChange) {
    const CompareCase& c = GetParam();
    // Stats and slot are written directly, without equipping, so the sword stays in the inventory
    // and the candidate positions are the same whether or not it is worn.
    member(0).stats = c.stats;
    member(0).equipment[static_cast<std::size_t>(c.area)].itemType = c.worn;
    openSlots(0);
    highlight(Id::equipSlots, c.area);
    press(Action);
    ASSERT_EQ(state.currentScreen, 15);
    highlight(Id::equipChoice, c.candidate);
    std::vector<GlyphCodes> expected;
    for (const std::u16string_view line : c.lines) expected.push_back(laid(line));
    EXPECT_EQ(statTexts(), expected);
}

// HP, MP and Str, each given as maximum first, then current.
const std::vector<StatValue> Fresh{{10, 10}, {10, 10}, {10, 10}};

// The expected figure is the total minus what the worn item gives plus what the candidate gives.
// For the hand the positions are sword 0 (+3), bomb 1 (+7), gauntlet 2 (+2) and blank 3. AFall
// swaps sword for gauntlet: 10 - 3 + 2 = 9, shown as -1. An unchanged total shows no arrow, so
// TheSameItem stays at 10.
INSTANTIATE_TEST_SUITE_P(
    Candidates, Compare,
    ::testing::Values(
        CompareCase{"ARise", 0, -1, 0, Fresh, {u"HP: 10 / 10", u"MP: 10 / 10", u"Str: 10  >>  13    +3"}},
        CompareCase{"AFall", 0, Sword, 2, Fresh, {u"HP: 10 / 10", u"MP: 10 / 10", u"Str: 10  <<  9    -1"}},
        CompareCase{"TakingOff", 0, Sword, 3, Fresh, {u"HP: 10 / 10", u"MP: 10 / 10", u"Str: 10  <<  7    -3"}},
        CompareCase{"NothingForNothing", 0, -1, 3, Fresh, {u"HP: 10 / 10", u"MP: 10 / 10", u"Str: 10"}},
        CompareCase{"TheSameItem", 0, Sword, 0, Fresh, {u"HP: 10 / 10", u"MP: 10 / 10", u"Str: 10"}},
        CompareCase{"OnlyTheMaximumMoves",
                    2,
                    -1,
                    0,
                    {{10, 4}, {0, 0}, {10, 10}},
                    {u"HP: 4 / 10  >>  13    +3", u" ", u"Str: 10  <<  8    -2"}},
        CompareCase{"AStatisticFromNothing",
                    0,
                    -1,
                    0,
                    {{10, 10}, {10, 10}, {0, 0}},
                    {u"HP: 10 / 10", u"MP: 10 / 10", u"Str: 0  >>  3    +3"}},
        CompareCase{"AWieldedBombCounts", 0, -1, 1, Fresh, {u"HP: 10 / 10", u"MP: 10 / 10", u"Str: 10  >>  17    +7"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EquipFixture, OkEquipsAndTheBlankEmptiesTheSlot) {
    openSlots(0);
    press(Action);  // the choice for the hand
    press(Action);  // the sword
    ASSERT_EQ(state.currentScreen, 14);
    EXPECT_EQ(member(0).equipment[0].itemType, Sword);
    EXPECT_EQ(entryOf(Sword), -1);
    // The sword's 3 goes to the maximum and the current value alike.
    EXPECT_EQ(member(0).stats[2], (StatValue{13, 13}));
    EXPECT_EQ(window(Id::equipSlots).items[0].glyphs, laid(u"Hand: Sword\u00B6"));
    EXPECT_EQ(window(Id::statLines).items[2].glyphs, laid(u"Str: 13"));
    // The only sword left the inventory and its entry went with it, so the entries behind it moved
    // down by one: the bomb from 4 to 3, the gauntlet from 6 to 5.
    EXPECT_EQ(candidateValues(), (std::vector<std::int32_t>{3, 5, -1}));  // built anew after the change
    EXPECT_EQ(window(Id::equipSlots).selectedItem, 0);

    press(Action);
    // With the sword gone from the list, position 2 is the blank.
    highlight(Id::equipChoice, 2);
    press(Action);
    EXPECT_EQ(member(0).equipment[0].itemType, -1);
    EXPECT_EQ(countOf(Sword), 1);
    EXPECT_EQ(member(0).stats[2], (StatValue{10, 10}));
    EXPECT_EQ(itemEvents(),
              (std::vector<std::array<std::int32_t, 3>>{{Sword, EquippedScript, 0}, {Sword, UnequippedScript, 0}}));
}

TEST_F(EquipFixture, CancelLeavesTheSlotUnlessActionIsStillHeld) {
    openSlots(0);
    press(Action);
    press(Menu);
    EXPECT_EQ(state.currentScreen, 14);
    EXPECT_EQ(member(0).equipment[0].itemType, -1);
    // The highlight of the choice was not moved, so the sword at position 0 is what the next press
    // equips.
    press(Action);
    press(Both);  // a new Cancel with Action held equips
    EXPECT_EQ(state.currentScreen, 14);
    EXPECT_EQ(member(0).equipment[0].itemType, Sword);
    press(Both);  // on the slots Cancel wins
    EXPECT_EQ(state.currentScreen, 9);
    EXPECT_EQ(shownWindows(), (std::vector<std::int32_t>{8, 9, 40}));
}

// The second visit goes from the party list straight to the slots instead of through openSlots,
// which would press Menu again. Bob's candidates must match the kept area: 5 is the helmet, for
// the head.
TEST_F(EquipFixture, TheHighlightStaysOnItsAreaForAnotherMember) {
    openSlots(0);
    highlight(Id::equipSlots, 2);
    press(Menu);
    restOn(Id::partyList, 1);
    press(Action);
    ASSERT_EQ(state.currentScreen, 14);
    EXPECT_EQ(window(Id::statLines).glyphs, laid(u"Bob"));
    EXPECT_EQ(window(Id::equipSlots).selectedItem, 2);
    EXPECT_EQ(candidateValues(), (std::vector<std::int32_t>{5, -1}));
}

}  // namespace
}  // namespace yeb::test
