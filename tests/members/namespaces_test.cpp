/*
 * Runs script expressions and statements through the engine and compares the results, written as
 * text, with fixed expectations. Tables of expressions go through expectAll, which asks the
 * fixture for each value; statements go through runSystem, and a few tests call the member library
 * directly where the exact argument values matter. Each test first fills in the maps, services or
 * sound data its words read, then checks the results and the effects left in the fixture, such as
 * recorded calls, waits and the clipboard. Steps inside a test often build on the state the step
 * before them left, so their order matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/text.h"
#include "game/name_index.h"
#include "script/progress_code.h"
#include "script_fixture.h"

namespace yeb::test {
namespace {

using A = ActionNumber;

// The outcome is the type's name followed by the value, as in "Long 255", the bare word "Empty",
// or "fault <number>: <description>" when the expression fails. The type is part of the
// expectation: "Double 3" and "Long 3" are different outcomes.
struct Case {
    const char* expression;
    const char* outcome;
};

// A mismatch is reported with its expression and the loop goes on, so one run shows every failing
// case of a table.
void expectAll(ScriptFixture& fixture, std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(fixture.value(c.expression), c.outcome) << c.expression;
}

using NamespacesTest = ScriptFixture;

// A colour is one signed 32-bit Long with alpha in the top byte, then red, green and blue. RGB
// sets alpha to 255, so RGB(255, 0, 0) is FFFF0000 in hexadecimal, which reads as -65536.
// ARGB(128, 1, 2, 3) is 80010203, or -2147417597.
TEST_F(NamespacesTest, Color) {
    // Channels are held to 0..255, so 300 gives the same colour as 255, but 70000 overflows before
    // that. Blue(255.5) is 0 because the argument is rounded to 256 first, whose lowest byte is 0.
    // 4278190080 is FF000000 written as a positive number, which a signed Long cannot hold.
    expectAll(*this, {
                         {"Color.RGB(255, 0, 0)", "Long -65536"},
                         {"Color.RGB(300, 0, 0)", "Long -65536"},
                         {"Color.RGB(-5, 0, 1)", "Long -16777215"},  // held to 0
                         {"Color.ARGB(128, 1, 2, 3)", "Long -2147417597"},
                         {"Color.RGB(70000, 0, 0)", "fault 6: Overflow"},
                         {"Color.RGB(1, 2)", "fault 9: Subscript out of range"},
                         {"Color.Red(-65536)", "Long 255"},
                         {"Color.Green(-65536)", "Long 0"},
                         {"Color.Alpha(-65536)", "Long 255"},
                         {"Color.Blue(256)", "Long 0"},
                         {"Color.Blue(255.5)", "Long 0"},
                         {"Color.Blue(\"x\")", "fault 13: Type mismatch"},
                         {"Color.Red(4278190080)", "fault 6: Overflow"},
                         {"Color.Lerp(0, -1, 0.5)", "Long 2139062143"},  // 127 in every channel
                         {"Color.Modulate(-1, -16777088)", "Long -16777088"},
                         {"Color.Average(0, -1)", "Long 2139062143"},
                         {"Color.Hue(1)", "Empty"},
                     });
    // Assigning to a colour function changes nothing and raises no fault, and the statement ends
    // as an ordinary one does.
    EXPECT_EQ(describe(runSystem("SET Color.RGB(1, 2, 3) = 5")), "Empty");
}

// Covers how arguments become numbers, the type each word returns, and the faults. The returned
// type can follow the argument: Abs and Int give a Long for the Long that Math.Round makes, and a
// Double for a Double.
TEST_F(NamespacesTest, Math) {
    // Rounding sends a half to the even neighbour: 2.5 gives 2, 3.5 gives 4, and 2.25 to one
    // decimal gives 2.2. Int goes down, so -2.5 gives -3, while IntUp goes up, so -2.1 gives -2.
    // Direction is an angle in radians from the first point to the second: 10 further along the
    // second axis gives half of pi, 1.570796, and two equal points give that same angle.
    expectAll(*this, {
                         {"Math.Add(\"12abc\", 3)", "Double 15"},
                         {"Math.Add(\" -1.5e1x\", 3)", "Double -12"},
                         {"Math.Add(\"abc\", 3)", "Double 3"},
                         // A text is read as every text is read as a number, up to where its number ends.
                         {"Math.Add(\"\t2D2x\", 0)", "Double 200"},
                         {"Math.Add(\"1e\", 0)", "Double 1"},
                         {"Math.PowerOf(\"1e999\", 0)", "fault 13: Type mismatch"},
                         {"Math.Add(3, \"-1e999x\")", "fault 13: Type mismatch"},
                         {"Math.Add(\"1e-999\", 3)", "Double 3"},
                         {"Math.Add(unset, 3)", "fault -1: Unsupported data-type on left side of operator."},
                         {"Math.Subtract(3, unset)", "fault -1: Unsupported data-type on right side of operator."},
                         {"Math.Multiply(4, Math.Round(3))", "Double 12"},
                         {"Math.Divide(1, 4)", "Double 0.25"},
                         {"Math.IntDivide(7, 2)", "Long 3"},
                         {"Math.IntDivide(7, 0)", "fault 11: Division by zero"},
                         {"Math.Modulus(7, 0)", "fault 11: Division by zero"},
                         {"Math.Modulus(7, 3)", "Long 1"},
                         {"Math.PowerOf(2, 10)", "Double 1024"},
                         {"Math.Sqr(16)", "Double 4"},
                         {"Math.Sqr(-1)", "fault 5: Invalid procedure call or argument"},
                         {"Math.Abs(Math.Round(-3))", "Long 3"},
                         {"Math.Abs(\"-2.5\")", "Double 2.5"},
                         {"Math.Int(-2.5)", "Double -3"},
                         {"Math.Int(Math.Round(7))", "Long 7"},
                         {"Math.IntUp(2.1)", "Long 3"},
                         {"Math.IntUp(-2.1)", "Long -2"},
                         {"Math.IntUp(4)", "Long 4"},
                         {"Math.Round(2.5)", "Long 2"},
                         {"Math.Round(3.5)", "Long 4"},
                         {"Math.Round(2.25, 1)", "Double 2.2"},
                         {"Math.Round(2.35, 1)", "Double 2.4"},
                         {"Math.Round(2.5, -1)", "fault 5: Invalid procedure call or argument"},
                         {"Math.Round(\"x\")", "fault 13: Type mismatch"},
                         {"Math.Cos(0)", "Double 1"},
                         {"Math.Sin(0)", "Double 0"},
                         {"Math.Tan(0)", "Double 0"},
                         {"Math.Nothing(1)", "Empty"},
                         {"Geography.Distance(0, 0, 0, 3, 4, 12)", "Double 13"},
                         {"Geography.Direction(0, 0, 0, 10)", "Single 1.570796"},
                         {"Geography.Direction(0, 0, -10, 0)", "Single 3.141593"},
                         {"Geography.Direction(0, 10, 0, 0)", "Single -1.570796"},
                         {"Geography.Direction(0, 0, 0, 0)", "Single 1.570796"},
                         {"Geography.Direction(0, 0, 0)", "fault 9: Subscript out of range"},
                     });
    // Reading Math.Sqr(-1) is fault 5 and Geography.Distance needs its coordinates, yet assigning
    // to either ends without a fault: an assignment does not get as far as the calculation or the
    // argument check.
    EXPECT_EQ(describe(runSystem("SET Math.Sqr(-1) = 5\r\nSET Geography.Distance = 1")), "Empty");
}

// No math member gives a number that is not finite, as no operator does: a number too large to have decimals is
// its own rounding, and what has no finite result (a saved game's variable can still hold NaN or an infinity) is
// the overflow fault.
TEST_F(NamespacesTest, MathGivesOnlyFiniteNumbers) {
    // The first result feeds the last case: Math.Round(1E+300, 22) has to come back as 1E+300
    // itself, since scaling it by ten to the 22nd would pass the largest Double, near 1.8E+308,
    // and Math.Cos would then be handed an infinity.
    expectAll(*this, {
                         {"Math.Round(1E+300, 22)", "Double 1E+300"},
                         {"Math.Round(-1E+300, 5)", "Double -1E+300"},
                         {"Math.Cos(Math.Round(1E+300, 22))", "Double -0.575386111957549"},
                     });
    // HUGE_VAL is positive infinity here. These values are built in C++ and handed to the member
    // library directly, so that they reach each word unchanged.
    const double notFinite[] = {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL};
    for (const char16_t* word :
         {u"Math.Cos", u"Math.Sin", u"Math.Tan", u"Math.Abs", u"Math.Int", u"Math.Sqr", u"Math.Round", u"Math.Add"}) {
        for (const double value : notFinite) {
            // Every word gets the same two arguments. The Long 2 is the second operand for
            // Math.Add and the number of decimals for Math.Round.
            const std::vector<ScriptValue> arguments{ScriptValue::plain(Variant::fromDouble(value)),
                                                     ScriptValue::plain(Variant::fromLong(2))};
            try {
                engine.members().invokeMember(word, ScriptValue{}, arguments, false, Variant());
                // Reached only when the call returned. Without this line a word that let NaN or an
                // infinity through would pass the test, because the checks sit in the catch block.
                ADD_FAILURE() << toUtf8(word) << "(" << value << ") was given";
            } catch (const Error& e) {
                // The root of a number below 0 is refused before it is taken.
                const int expected =
                    value < 0 && word == std::u16string_view(u"Math.Sqr") ? err::InvalidArgument : err::Overflow;
                // The expected number is chosen by comparing word as a string view, so its
                // characters decide and not the address of the literal. NaN is not below 0, so
                // only negative infinity given to Math.Sqr expects InvalidArgument; the other
                // combinations expect Overflow.
                EXPECT_EQ(e.number(), expected) << toUtf8(word) << "(" << value << ")";
            }
        }
    }
}

// A purse a sale filled to its last cent, either way: each word gives the sum it makes where that sum is one a
// currency holds, and the overflow fault where it is not, never one that wrapped past 64 bits.
TEST_F(NamespacesTest, MathAtTheEndsOfASumGivesASumOrTheOverflowFault) {
    // A Currency is a 64-bit count of ten-thousandths, so the largest count, 9223372036854775807,
    // reads as 922337203685477.5807. The lowest lies one ten-thousandth further from zero, at
    // -922337203685477.5808.
    const Variant most = Variant::fromCurrency(Currency{std::numeric_limits<std::int64_t>::max()});
    const Variant least = Variant::fromCurrency(Currency{std::numeric_limits<std::int64_t>::min()});
    // Expected values for the words that answer with a Double are worked out from the same
    // converted sum and written by the same describe, so the text does not depend on digits typed
    // in by hand.
    const auto number = [](double x) { return describe(Variant::fromDouble(x)); };
    struct End {
        const char16_t* word;
        // Refers to most or least above, which outlive the table.
        const Variant& sum;
        std::int32_t second;
        std::string outcome;
    };
    // The faults follow from the two ends. Abs of the lowest sum would need ...5808, one step
    // above the highest. Int of the lowest goes down to ...478, below the range. Round of the
    // highest to 0 decimals would be ...478 and to 3 decimals ...477.581, both too large, while 2
    // decimals give ...477.58, which fits. Adding 2 to the lowest moves towards zero and fits;
    // adding it to the highest does not.
    const End ends[] = {
        {u"Math.Cos", most, 0, number(std::cos(most.toDouble()))},
        {u"Math.Cos", least, 0, number(std::cos(least.toDouble()))},
        {u"Math.Sin", most, 0, number(std::sin(most.toDouble()))},
        {u"Math.Sin", least, 0, number(std::sin(least.toDouble()))},
        {u"Math.Tan", most, 0, number(std::tan(most.toDouble()))},
        {u"Math.Tan", least, 0, number(std::tan(least.toDouble()))},
        {u"Math.Abs", most, 0, "Currency 922337203685477.5807"},
        {u"Math.Abs", least, 0, "fault 6"},
        {u"Math.Int", most, 0, "Currency 922337203685477"},
        {u"Math.Int", least, 0, "fault 6"},
        {u"Math.Sqr", most, 0, number(std::sqrt(most.toDouble()))},
        {u"Math.Sqr", least, 0, "fault 5"},
        {u"Math.Round", most, 0, "fault 6"},
        {u"Math.Round", most, 2, "Currency 922337203685477.58"},
        {u"Math.Round", most, 3, "fault 6"},
        {u"Math.Round", least, 0, "fault 6"},
        {u"Math.Round", least, 2, "Currency -922337203685477.58"},
        {u"Math.Add", most, 0, "Currency 922337203685477.5807"},
        {u"Math.Add", most, 2, "fault 6"},
        {u"Math.Add", least, 0, "Currency -922337203685477.5808"},
        {u"Math.Add", least, 2, "Currency -922337203685475.5808"},
    };
    for (const End& end : ends) {
        // The second number is passed to the words of one operand too, where the table gives it as
        // 0.
        const std::vector<ScriptValue> arguments{ScriptValue::plain(end.sum),
                                                 ScriptValue::plain(Variant::fromLong(end.second))};
        std::string outcome;
        try {
            outcome =
                describe(engine.members().invokeMember(end.word, ScriptValue{}, arguments, false, Variant()).value);
        } catch (const Error& e) {
            // Only the fault number is kept, which is why the table says "fault 6" without a
            // description.
            outcome = "fault " + std::to_string(e.number());
        }
        EXPECT_EQ(outcome, end.outcome) << toUtf8(end.word) << "(" << toUtf8(end.sum.toText()) << ", " << end.second
                                        << ")";
    }
}

// The words read the names from services.controlNames. Move joins four of them with a comma and a
// space in the order left, up, right, down, and MoveHorz takes left and right. An action with no
// entry, such as the one behind Jump, gives an empty String and no fault.
TEST_F(NamespacesTest, ControlsNameTheBoundControls) {
    services.controlNames = {{A::Action, u"Enter or Pad A"},
                             {A::MoveLeft, u"Left"},
                             {A::MoveUp, u"Up"},
                             {A::MoveRight, u"Right"},
                             {A::MoveDown, u"Down"}};
    expectAll(*this, {
                         {"Controls.Action", "String Enter or Pad A"},
                         {"Controls.Move", "String Left, Up, Right, Down"},
                         {"Controls.MoveHorz", "String Left, Right"},
                         {"Controls.Jump", "String "},
                         {"Controls.Chat", "String "},
                     });
    EXPECT_EQ(describe(runSystem("SET Controls.Action = 1")), "Empty");
}

// The argument is evaluated in full before the clipboard is written: the & operator joins the text
// and the number into "caf233". The assignment carries no argument, so it ends in error 9, and the
// second look at the clipboard shows the earlier text still there.
TEST_F(NamespacesTest, ConsoleClipboardTakesTheTextOnceItIsMade) {
    EXPECT_EQ(describe(runSystem("Console.Clipboard(\"caf\" & 233)")), "Empty");
    EXPECT_EQ(services.clipboard, u"caf233");
    // Regression: the clipboard was emptied before the argument was read; a failing one now leaves it alone.
    EXPECT_EQ(describe(runSystem("SET Console.Clipboard = 1")), "Error 9");
    EXPECT_EQ(services.clipboard, u"caf233");
}

// Builds one controlled character, reads the code through the script word and decodes it again.
// The decoder must return the numbers that went in and refuse a code with one character changed or
// missing.
TEST_F(NamespacesTest, ProgressCodeReadsBackThroughTheChecker) {
    addMap(u"town");
    Player& player = state.players[0];
    player.mapIndex = 0;
    player.party.resize(1);
    player.party[0].character = 0;
    // The reference stays valid only while no other character is added to this map, since hero is
    // used again at the end of the test to clear the stats.
    Character& hero = state.maps[0].characters.emplace_back();
    hero.stats = {{120, 75}};
    // The 999 milliseconds are dropped, leaving 65537 seconds, and 65537 modulo 65536 is 1. The
    // save count wraps the same way: 65539 becomes 3. Both are set past 16 bits to show that the
    // code carries the remainder and raises no overflow.
    state.gameClockMs = 65537 * 1000 + 999;  // wraps to 1 second
    state.saveCount = 65536 + 3;
    // Asked before controlledMember is set: a party with a character in it is not enough, one
    // member has to be the controlled one.
    EXPECT_EQ(value("DemoYeb.Code"), "fault -1: Cannot get code when there is no controlled character.");
    player.controlledMember = 0;
    const std::string code = value("DemoYeb.Code");
    ASSERT_EQ(code.size(), std::string("String ").size() + ProgressCodeLength);
    // Skips the seven characters of "String ", the type name that value puts before the text.
    const std::u16string text = fromUtf8(code.substr(7));
    EXPECT_EQ(decodeProgressCode(text), (ProgressNumbers{1, 120, 75, 3}));
    EXPECT_EQ(value("DemoYeb.Code"), code);

    // One more second changes only the first eight characters. The rest, which does not depend on
    // the clock, has to stay identical.
    state.gameClockMs += 1000;
    const std::u16string later = fromUtf8(value("DemoYeb.Code").substr(7));
    EXPECT_NE(later.substr(0, 8), text.substr(0, 8));
    EXPECT_EQ(later.substr(8), text.substr(8));

    for (std::size_t i = 0; i < text.size(); ++i) {
        std::u16string altered = text;
        // Each character in turn is replaced by its successor, except that Z steps back to Y, so
        // that every altered text differs from the real code in exactly one place.
        altered[i] = altered[i] == u'Z' ? u'Y' : static_cast<char16_t>(altered[i] + 1);
        EXPECT_EQ(decodeProgressCode(altered), std::nullopt) << i;
    }
    EXPECT_EQ(decodeProgressCode(text.substr(1)), std::nullopt);
    hero.stats.clear();
    EXPECT_EQ(value("DemoYeb.Code"), "fault 9: Subscript out of range");
}

// Covers words that join text, choose between values or steer the running script. IfSwitch reads
// its first argument as a switch: "off" chooses the last argument, "3" counts as on and chooses
// the middle one, and a word it does not know is a fault.
TEST_F(NamespacesTest, FlowWords) {
    EXPECT_EQ(value("Text.Combine(12, \"ab\")"), "String 12ab");
    EXPECT_EQ(value("Text.Combine(\"ab\", unset)"), "String ab");
    EXPECT_EQ(value("Structure.IfSwitch(\"off\", 1, 2)"), "Double 2");
    EXPECT_EQ(value("Structure.IfSwitch(\"3\", 1, 2)"), "Double 1");
    EXPECT_EQ(value("Structure.IfSwitch(\"\", 1, 2)"), "Double 2");
    EXPECT_EQ(value("Structure.IfSwitch(\"maybe\", 1, 2)"), "fault -1: Boolean \"maybe\" is invalid.");
    EXPECT_EQ(value("Structure"), "fault 9: Subscript out of range");

    // The result is Empty and not Double 1, which shows that Quit ended the script before
    // Return(1) was reached. The quit request itself is recorded once.
    EXPECT_EQ(describe(runSystem("Quit()\r\nSET after = 1\r\nReturn(1)")), "Empty");
    EXPECT_EQ(calls, std::vector<std::string>{"quit"});

    runSystem("Wait(1, 2000, 1)");
    // An assertion and not an expectation, because the lines below index the first record and must
    // not run when there is none.
    ASSERT_EQ(runtime.waitRecords.size(), 1u);
    EXPECT_EQ(runtime.waitRecords[0].mode, WaitMode::all);
    EXPECT_EQ(runtime.waitRecords[0].waitMs, 2000);
    EXPECT_EQ(runtime.waitRecords[0].inputBits, 1);
    EXPECT_EQ(describe(runSystem("Wait(1, 2)")), "Error 9");
}

// With sound off, unknown names and missing arguments pass without a fault, although the same
// calls fail once sound is on. A known piece of music is still passed on with sound off, whereas a
// sample is not.
TEST_F(NamespacesTest, SoundIsHeardOnlyWithSoundOnWhileTheMusicIsChosenEither) {
    data.soundResources.resize(2);
    data.soundResources[0].name = u"Theme";
    data.soundResources[1].name = u"Click";
    soundOn = false;
    EXPECT_EQ(describe(runSystem("Music.Play(\"Nothing\")\r\nSound.Play(\"Nothing\")\r\nMusic\r\nMusic.Play()")),
              "Empty");
    EXPECT_TRUE(calls.empty());
    // The game still takes the music a script chooses with sound off, silently: a save keeps it.
    runSystem("Music.Play(\"theme\")\r\nSound.Play(\"Click\")\r\nMusic.Stop()");
    // The number is the index of the resource, found without regard to case, and -1 stands for
    // stopping the music. No sample entry appears, though Sound.Play named a resource that exists.
    EXPECT_EQ(calls, (std::vector<std::string>{"music 0", "music -1"}));
    // The recorded calls pile up over the whole test, so they are emptied before the same lines
    // run with sound on.
    calls.clear();
    soundOn = true;
    runSystem("Music.Play(\"theme\")\r\nSound.Play(\" CLICK \")\r\nMusic.Stop()");
    EXPECT_EQ(calls, (std::vector<std::string>{"music 0", "sample 1", "music -1"}));
    EXPECT_EQ(value("Music.Play(\"Nothing\")"), "fault -1: Sound/Music \"Nothing\" does not exist.");
    EXPECT_EQ(value("Sound"), "fault 9: Subscript out of range");
}

// Words such as Zone, Door and Char look a name up and give a reference whose value is the index
// of the object found. Case and outer spaces in the name do not matter.
TEST_F(NamespacesTest, ObjectWordsGiveReferences) {
    addMap(u"town");
    state.maps[0].zones.emplace_back().name = u"Well";
    state.maps[0].doors.emplace_back().name = u"Gate";
    state.maps[0].fields.emplace_back().name = u"Score";
    state.maps[0].lights.emplace_back().name = u"Lamp";
    state.maps[0].characters.emplace_back().name = u"Ann";
    data.itemTypes.emplace_back().name = u"Key";
    // Stands in for the zone members: whatever member is asked for, it answers with "zone " and
    // the index in the reference. The cases below therefore check which zone was found, and not
    // its real name.
    engine.members().addObjectTable(ScriptValueKind::zone, [](MemberCall& call) {
        call.pending = Variant::fromString(u"zone " + call.object.value.toText());
    });
    expectAll(*this, {
                         {"Zone(\"well\").Name", "String zone 0"},
                         {"Command(\" WELL\").Name", "String zone 0"},
                         {"Text.Combine(\"door \", Door(\"Gate\"))", "String door 0"},
                         {"Text.Combine(\"field \", Field(\"score\"))", "String field 0"},
                         {"Light(\"lamp\")", "Long 0"},
                         {"Item(\"key\")", "Long 0"},
                         {"Char(\"ann\")", "Long 0"},
                         {"Door(\"Back\")", "fault -1: Door \"Back\" is not loaded."},
                         {"Char()", "fault 9: Subscript out of range"},
                         {"AI.Wander(\"town\")", "Empty"},
                         {"Exit()", "Array"},  // inside an expression a keyword result is a value that ends nothing
                     });
    // The assignment to a reference neither faults nor ends the script, since Return(1) is still
    // reached.
    EXPECT_EQ(describe(runSystem("SET Door(\"Gate\") = 5\r\nReturn(1)")), "Double 1");

    storeMap(u"cave");
    runSystem("LoadMap(\"cave\")\r\nLoadMap(\"cave\")");
    EXPECT_EQ(state.maps.upper(), 2);
    EXPECT_EQ(value("Text.Combine(Map(\"cave\"), \"\")"), "String 1");
    // Fills the grid with 9 as a marker. After the scan no 9 may be left, which shows that every
    // cell was written again.
    state.maps[1].pathGrid.cells.assign(state.maps[1].pathGrid.cells.size(), 9);
    runSystem("AI.Scan(\"cave\")");
    EXPECT_EQ(std::count(state.maps[1].pathGrid.cells.begin(), state.maps[1].pathGrid.cells.end(), 9), 0);
    EXPECT_EQ(describe(runSystem("AI")), "Error 9");
}

// An object word read through the handle that decoded lines keep is made without a call record: each read,
// and an assignment (which takes the common way), gives what the common call gives, faults included.
TEST_F(NamespacesTest, AnObjectWordReadThroughItsHandleIsTheCommonRead) {
    addMap(u"town");
    state.maps[0].characters.emplace_back().name = u"Ann";
    state.maps[0].characters.emplace_back().name = u"Bob";
    state.maps[0].doors.emplace_back().name = u"Gate";
    MemberLibrary& members = engine.members();
    // Folds the kind, value and owner of a result, or the fault with its description, into one
    // text, so that a single comparison covers everything two ways of calling could differ in.
    auto outcome = [](const std::function<ScriptValue()>& call) {
        try {
            const ScriptValue v = call();
            return std::to_string(static_cast<int>(v.kind)) + " " + describe(v.value) + "@" + describe(v.owner);
        } catch (const Error& e) {
            return "fault " + std::to_string(e.number()) + ": " + toUtf8(e.description());
        }
    };
    const ScriptValue separator{ScriptValueKind::argumentSeparator, Variant(), Variant()};
    auto text = [](const char16_t* t) { return ScriptValue::plain(Variant::fromString(t)); };
    struct ReadCase {
        const char16_t* word;
        std::vector<ScriptValue> arguments;
        const char* outcome;
    };
    // "6 Long 1@Long 0" is the reference's kind as a number, then the character's index, then the
    // index of the map that owns it. A Long given to Char is taken as a name, so 1 does not select
    // the second character but fails as the name "1".
    const ReadCase cases[] = {
        {u"Char", {text(u"bob")}, "6 Long 1@Long 0"},
        {u"Char", {text(u" ANN ")}, "6 Long 0@Long 0"},
        {u"Char", {separator, text(u"bob")}, "6 Long 1@Long 0"},  // the separator is removed first
        {u"Char", {ScriptValue::plain(Variant::fromLong(1))}, "fault -1: Character \"1\" is not valid."},
        {u"Char", {text(u"nobody")}, "fault -1: Character \"nobody\" is not valid."},
        {u"Char", {}, "fault 9: Subscript out of range"},
        {u"Door", {text(u"gate")}, "10 Long 0@Long 0"},
        {u"Door", {text(u"Back")}, "fault -1: Door \"Back\" is not loaded."},
    };
    for (const ReadCase& c : cases) {
        const void* handle = members.findGlobal(c.word);
        ASSERT_NE(handle, nullptr) << toUtf8(c.word);
        const std::string common =
            outcome([&] { return members.invokeMember(c.word, ScriptValue{}, c.arguments, false, Variant()); });
        // The common call is held to a written outcome first. Comparing the ways of calling only
        // with each other would let them all be wrong alike.
        EXPECT_EQ(common, c.outcome) << toUtf8(c.word) << " " << c.outcome;
        EXPECT_EQ(outcome([&] { return members.invokeGlobal(handle, c.word, c.arguments, false, Variant()); }), common)
            << toUtf8(c.word) << " " << c.outcome;
        // An assignment gives the reference too, by the handler.
        EXPECT_EQ(
            outcome([&] { return members.invokeGlobal(handle, c.word, c.arguments, true, Variant::fromLong(5)); }),
            common)
            << toUtf8(c.word) << " " << c.outcome;
        // A read prepared for constant arguments, where the word prepares one, gives the same.
        if (const std::unique_ptr<PreparedCall> prepared = members.prepareGlobal(handle, c.arguments)) {
            EXPECT_EQ(outcome([&] { return members.readPrepared(*prepared); }), common)
                << toUtf8(c.word) << " " << c.outcome;
        }
    }
    // A character's name given as a text is keyed when the read is prepared.
    const std::vector<ScriptValue> bob{text(u" BOB")};
    // Makes sure that the prepared comparison in the loop is not skipped for every case by a null.
    EXPECT_NE(members.prepareGlobal(members.findGlobal(u"Char"), bob), nullptr);
}

// A prepared read of a character keeps the name's key, never the character it found: every read finds the
// name anew, so that renames, additions and removals between reads are seen as the common read sees them.
TEST_F(NamespacesTest, APreparedCharacterReadFindsTheNameOnEveryRead) {
    addMap(u"town");
    auto& characters = state.maps[0].characters;
    characters.emplace_back().name = u"Ann";
    characters.emplace_back().name = u"Bob";
    MemberLibrary& members = engine.members();
    // The outer spaces and small letters are deliberate: the name must match "Bob", and the final
    // fault must still quote the text as it was given.
    const std::vector<ScriptValue> arguments{ScriptValue::plain(Variant::fromString(u" bob "))};
    const std::unique_ptr<PreparedCall> prepared = members.prepareGlobal(members.findGlobal(u"Char"), arguments);
    ASSERT_NE(prepared, nullptr);
    auto read = [&] {
        try {
            const ScriptValue v = members.readPrepared(*prepared);
            return describe(v.value) + "@" + describe(v.owner);
        } catch (const Error& e) {
            return "fault " + std::to_string(e.number()) + ": " + toUtf8(e.description());
        }
    };
    // Each step starts from the lists the one before it left. After the first rename both
    // characters answer to the name and index 1 wins. Renaming that one to "Rob" leaves index 0,
    // which is now called "BOB". The appended "bob" then wins at index 2, and cutting the list to
    // a single "Ann" leaves nothing to find.
    const std::vector<std::pair<std::function<void()>, const char*>> steps = {
        {[] {}, "Long 1@Long 0"},
        {[&] { runSystem("SET Char(\"Ann\").Name = \"BOB\""); }, "Long 1@Long 0"},  // the highest index wins
        {[&] { runSystem("SET Char(\"bob\").Name = \"Rob\""); }, "Long 0@Long 0"},  // the renamed one is gone
        {[&] {
             characters.emplace_back().name = u"bob";
             // The character is appended here directly and not by a script, so the index of names
             // has to be told about the new entry at 2.
             noteNamed(state.maps[0], NamedKind::Character, 2);
         },
         "Long 2@Long 0"},
        {[&] {
             characters.resize(1);
             characters[0].name = u"Ann";
             // Entries were removed and a name overwritten in place, so the map's names are
             // indexed afresh before the next read.
             reindexNames(state.maps[0]);
         },
         "fault -1: Character \" bob \" is not valid."},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].first();
        // The same prepared call is read after every step; preparing it again would hide a result
        // kept from an earlier read.
        EXPECT_EQ(read(), steps[i].second) << "step " << i;
    }
}

}  // namespace
}  // namespace yeb::test
