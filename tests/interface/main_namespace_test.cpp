// The Main namespace through the member dispatch: money kept at zero or above with four decimals, the play
// time as a time of day, the controlled member and its refusals, and the values only read.
#include "base/error.h"
#include "base/text.h"
#include "menu_screens_fixture.h"

namespace yeb::test {
namespace {

// errorOf turns a refusal into its message, and a set that goes through into "(none)", so a
// missing refusal shows up as a plain text mismatch.
struct MainFixture : MenuScreensFixture {
    std::u16string errorOf(std::u16string_view name, Variant value) {
        try {
            set(name, std::move(value));
        } catch (const Error& e) {
            return e.description();
        }
        return u"(none)";
    }
};

TEST_F(MainFixture, MoneyIsStoredAsCurrencyAndNeverBelowZero) {
    struct Case {
        Variant value;
        std::int64_t stored;
    };
    // A negative amount becomes 0, a fifth decimal is rounded (12.34567 is stored as 123457
    // ten-thousandths), and a text that reads as a number is accepted.
    const std::vector<Case> cases{{number(-5), 0}, {number(12.34567), 123457}, {text(u"7.5"), 75000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        set(u"Main.Money", c.value);
        EXPECT_EQ(player().money, Currency{c.stored});
        EXPECT_EQ(get(u"Main.Money").type(), VarType::Currency);
    }
    // A number beyond the range of the currency type and a text that is no number both raise an
    // error instead of being cut to fit.
    EXPECT_THROW(set(u"Main.Money", number(1e300)), Error);
    EXPECT_THROW(set(u"Main.Money", text(u"lots")), Error);
}

TEST_F(MainFixture, PlayTimeIsATimeOfDayToTheSecond) {
    struct Case {
        std::int32_t ms;
        const char16_t* colons;
        const char16_t* letters;
    };
    // Milliseconds are rounded to the nearest second and whole days drop out: 90000000 is 25 hours
    // and reads 01:00:00. 1499 rounds down to 1 second, while 86399600 rounds up to 86400 seconds,
    // a full day, and reads 00:00:00.
    for (const Case& c : {Case{0, u"00:00:00", u"00h 00m 00s"}, Case{3723000, u"01:02:03", u"01h 02m 03s"},
                          Case{90000000, u"01:00:00", u"01h 00m 00s"}, Case{1499, u"00:00:01", u"00h 00m 01s"},
                          Case{86399600, u"00:00:00", u"00h 00m 00s"}}) {
        SCOPED_TRACE(c.ms);
        state.gameClockMs = c.ms;
        EXPECT_EQ(get(u"Main.PlayTimeSemicolon").toText(), c.colons);
        EXPECT_EQ(get(u"Main.PlayTimeSlash").toText(), c.letters);
    }
}

// Three refusals are told apart, each with its own message: an index outside the party, a member
// who does not exist on the map, and one who has fallen.
TEST_F(MainFixture, PrimaryMemberHandsControlOnlyToAMemberInThePartyWhoCanAct) {
    EXPECT_EQ(get(u"Main.PrimaryMember").toLong(), 0);
    player().party[2].name = u"Cid";
    EXPECT_EQ(errorOf(u"Main.PrimaryMember", number(5)), u"Party member \"5\" does not exist.");
    EXPECT_EQ(errorOf(u"Main.PrimaryMember", number(-1)), u"Party member \"-1\" does not exist.");
    EXPECT_EQ(errorOf(u"Main.PrimaryMember", number(2)),
              u"Party member \"2\" (Cid) is currently not in the party, and therefore can't be controlled.");
    player().party[1].name = u"Bob";
    // Hit points and state are changed together, and both are put back below before the same
    // member is accepted.
    member(1).stats[0].current = 0;
    member(1).state = CharacterDead;
    EXPECT_EQ(errorOf(u"Main.PrimaryMember", number(1)),
              u"Party member \"1\" (Bob) has fallen, and therefore can't be controlled.");
    member(1).stats[0].current = 10;
    member(1).state = CharacterNormal;
    // None of the refused calls moved the control away from member 0.
    EXPECT_EQ(player().controlledMember, 0);
    set(u"Main.PrimaryMember", number(1));
    EXPECT_EQ(player().controlledMember, 1);
    set(u"Main.PrimaryMember", number(0.5));  // half to even
    // Control was with member 1 before this, so the 0 comes from the rounded 0.5 and is not a
    // leftover.
    EXPECT_EQ(player().controlledMember, 0);
}

// Setting a value that is only read raises no error and changes nothing, and an unknown name reads
// as empty.
TEST_F(MainFixture, ValuesOnlyReadIgnoreASetAndFlagsTakeBooleanWords) {
    state.saveCount = 3;
    state.stepsWalked = 640;
    set(u"Main.Saves", number(9));
    set(u"Main.Steps", number(9));
    set(u"Main.PlayTimeSlash", number(9));
    EXPECT_EQ(get(u"Main.Saves").toLong(), 3);
    EXPECT_EQ(get(u"Main.Steps").toLong(), 640);
    EXPECT_TRUE(get(u"Main.Unknown").isEmpty());
    for (const auto& [word, byte] : {std::pair{u"yes", 1}, std::pair{u"off", 0}, std::pair{u"TRUE", 1}}) {
        set(u"Main.SaveDisabled", text(word));
        EXPECT_EQ(get(u"Main.SaveDisabled").toLong(), byte);
    }
    // A word that is not a boolean is refused, not taken as false.
    EXPECT_THROW(set(u"Main.SaveDisabled", text(u"maybe")), Error);
}

TEST_F(MainFixture, NameAndMemberReachTheLocalParty) {
    player().party[0].name = u"Ann";
    EXPECT_EQ(get(u"Main.Name").toText(), u"Ann");
    set(u"Main.Name", number(7));
    // The number is stored as its text.
    EXPECT_EQ(player().party[0].name, u"7");
    // The index may be given as text. The result is a reference to a party member that carries the
    // index, here 1.
    const ScriptValue second = call(u"Main.Member", {text(u"1")});
    EXPECT_EQ(second.kind, ScriptValueKind::partyMember);
    EXPECT_EQ(second.value.toLong(), 1);
    // The party has three members, so 4 lies outside it.
    EXPECT_THROW(call(u"Main.Member", {text(u"4")}), Error);
    EXPECT_THROW(call(u"Main.Member"), Error);
    // Done last because the checks above need the members; with nobody in the party there is no
    // name to read.
    player().party.clear();
    EXPECT_THROW(get(u"Main.Name"), Error);
}

}  // namespace
}  // namespace yeb::test
