// The inn opener and the inn screens: the stay against the money, who gets their hit points back (the fallen
// standing up with them), the stay flag that Inn.Transaction reads, and opener calls that fail before anything
// changes.
#include "base/error.h"
#include "data/numeric.h"
#include "interface/window_text.h"
#include "menu_screens_fixture.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;

struct InnFixture : MenuScreensFixture {
    ScriptValue openInn(Variant price) {
        return call(u"Inn.Show", {text(u"Rest here?"), std::move(price), text(u"Stay"), text(u"Leave"),
                                  text(u"Sleep well."), text(u"You cannot pay.")});
    }
    // Reads the flag through the script member, as a game script would after the inn closes.
    bool transaction() { return get(u"Inn.Transaction").toBoolean(); }
};

// The cases share one game, so each pass first sets money, hit points, states and movement again;
// nothing from the former stay may carry over.
TEST_F(InnFixture, AStayPaysAndRestoresThePresentMembers) {
    struct Case {
        const char* what;
        std::int64_t money;
        double price;
        std::int32_t choice;
        std::int32_t message;  // screen after the choice; 0 closed
        std::int64_t moneyAfter;
        bool stayed;
    };
    // Money is held in ten-thousandths, so a price of 12.5 is 125000. Having exactly that much is
    // enough and leaves 0, while 124999 is refused and stays untouched.
    const std::vector<Case> cases{
        {"paid", 250000, 12.5, 0, 38, 125000, true},
        {"exactly the money", 125000, 12.5, 0, 38, 0, true},
        {"free", 0, 0.0, 0, 38, 0, true},
        {"too poor", 124999, 12.5, 0, 39, 124999, false},
        {"left", 250000, 12.5, 1, 0, 250000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().money = Currency{c.money};
        member(0).stats[0].current = 0;
        member(0).state = CharacterDead;
        member(1).stats[0].current = 4;
        member(2).stats[0].current = 3;  // out of the world
        member(1).stats[1].current = 2;
        // Cleared so that the check at the end shows the closing gives movement back, whether the
        // party stayed, left or could not pay.
        member(0).canMove = 0;
        openInn(number(c.price));
        // The price travels in the value of the first entry, as a 32-bit number of
        // ten-thousandths.
        EXPECT_EQ(window(Id::inn).items[0].value, static_cast<std::int32_t>(c.price * 10000));
        choose(Id::inn, c.choice);
        EXPECT_EQ(state.currentScreen, c.message);
        EXPECT_EQ(player().money, Currency{c.moneyAfter});
        EXPECT_EQ(member(0).stats[0].current, c.stayed ? 10 : 0);
        EXPECT_EQ(member(0).state, c.stayed ? CharacterNormal : CharacterDead) << "the night stands the fallen up";
        EXPECT_EQ(member(1).stats[0].current, c.stayed ? 10 : 4);
        // The third member does not exist on the map, so even a paid night leaves these hit points
        // at 3.
        EXPECT_EQ(member(2).stats[0].current, 3);
        // Only hit points, statistic 0, are restored; the second statistic keeps its 2.
        EXPECT_EQ(member(1).stats[1].current, 2);
        // The money box shows what the party has left.
        EXPECT_EQ(window(Id::moneyBox).glyphs, layoutLine(data, formatMoney(c.moneyAfter)));
        if (c.message != 0) {
            press(Menu);  // Cancel alone does nothing here
            EXPECT_EQ(state.currentScreen, c.message);
            frame(Action);
            frame(Action);  // held through the closing: taken once
            EXPECT_EQ(player().actionLatch, -1);
            // Releasing Action clears the latch, so the next case's choice is read as a new press.
            frame(Idle);
        }
        EXPECT_EQ(state.currentScreen, 0);
        EXPECT_EQ(shownWindows(), std::vector<std::int32_t>{});
        EXPECT_EQ(member(0).canMove, 1);
        EXPECT_EQ(transaction(), c.stayed);
    }
}

// The flag depends on the payment alone, not on how much of the message was read. Opening the inn
// again clears it before anything is chosen.
TEST_F(InnFixture, TheStayFlagIgnoresTheMessagesRevealAndClearsOnTheNextVisit) {
    EXPECT_FALSE(transaction());
    openInn(number(1));
    choose(Id::inn, 0);
    window(Id::innStayed).revealClock = 0;  // closed before any glyph showed
    press(Action);
    EXPECT_TRUE(transaction());
    openInn(number(1));
    EXPECT_FALSE(transaction());
}

// An empty statistics list has no hit points to fill; the stay must still reach its message and
// leave the list empty.
TEST_F(InnFixture, ACharacterWithoutStatisticsIsSkipped) {
    member(1).stats.clear();
    openInn(number(0));
    choose(Id::inn, 0);
    EXPECT_EQ(state.currentScreen, windowNumber(Id::innStayed));
    EXPECT_TRUE(member(1).stats.empty());
}

TEST_F(InnFixture, ABadOpenerCallChangesNothing) {
    struct Case {
        const char* what;
        std::vector<Variant> args;
        int error;
    };
    // 214748.3648 times 10000 is 2147483648, one more than a signed 32-bit value holds. The last
    // case passes five arguments where the opener takes six.
    const std::vector<Case> cases{
        {"price too large",
         {text(u"a"), number(214748.3648), text(u"b"), text(u"c"), text(u"d"), text(u"e")},
         err::Overflow},
        {"price not a number",
         {text(u"a"), text(u"cheap"), text(u"b"), text(u"c"), text(u"d"), text(u"e")},
         err::TypeMismatch},
        {"no-money text missing", {text(u"a"), number(1), text(u"b"), text(u"c"), text(u"d")}, err::Subscript},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            call(u"Inn.Show", c.args);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_EQ(state.currentScreen, 0);
        EXPECT_EQ(shownWindows(), std::vector<std::int32_t>{});
        // Still 0, so the refused call did not even store its price.
        EXPECT_EQ(window(Id::inn).items[0].value, 0);
    }
    // The largest price that fits, one ten-thousandth below the refused one.
    openInn(number(214748.3647));
    EXPECT_EQ(window(Id::inn).items[0].value, 2147483647);
}

}  // namespace
}  // namespace yeb::test
