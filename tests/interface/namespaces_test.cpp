// The MsgBox and Screen namespaces through the member dispatch, as a script line reaches them.
#include <limits>

#include "base/error.h"
#include "base/text.h"
#include "game/game_state_digest.h"
#include "interface/interface_namespaces.h"
#include "scripted_interface_fixture.h"

namespace yeb::test {
namespace {

using Id = InterfaceWindowId;

// Calls, reads and sets script members by their dotted names, then checks what reached the game
// state, the message box window, the view and the recorded service calls. The constructor
// registers both namespaces before a test body runs, so members are found by name just as a script
// line finds them. Arguments travel as Variants; results come back as plain values or as a wait
// for the script to obey. Cases looped over inside one test share the same box and state, so a
// case either sets what it depends on or relies on the member replacing what the case before it
// left.
struct NamespaceFixture : ScriptedInterfaceFixture {
    std::int32_t& cameraUpdates = worldServices.cameraUpdates;

    NamespaceFixture() {
        registerMsgBoxNamespace(engine, context);
        registerScreenNamespace(engine, view);
        // Scripts name maps and characters by these texts. Town is map 0, the shown one, with Bea
        // as character 1; the appended Cave is map 1, which gives the camera tests a map that is
        // not on screen.
        state.maps[0].name = u"Town";
        state.maps[0].characters[1].name = u"Bea";
        state.maps.append().name = u"Cave";
    }

    InterfaceWindow& box() { return window(Id::messageBox); }
    // Texts come in list order. A choice left empty has no item, so a text's position here can
    // differ from the number the script gets for it, which is the item's value.
    std::vector<std::u16string> choiceTexts() {
        std::vector<std::u16string> texts;
        for (const ListItem& item : box().items) texts.push_back(item.text);
        return texts;
    }
};

Variant text(std::u16string value) {
    return Variant::fromString(std::move(value));
}
// Takes 32 bits only; a test that needs a number beyond that range builds it with
// Variant::fromDouble.
Variant number(std::int32_t value) {
    return Variant::fromLong(value);
}

// \Q begins a choice and \T begins the input line with its default text. After \T nothing is split
// any more: "Say\T\Qx" gives the input text "\Qx" and no choices. The markers are case-sensitive,
// so "\q" and "\t" stay in the message.
TEST_F(NamespaceFixture, ShowSplitsTheMarkersIntoChoicesAndAnInputLine) {
    struct Case {
        std::u16string message;
        std::u16string text;
        std::vector<std::u16string> choices;
        std::int32_t inputKind;
        std::u16string input;
    };
    const std::vector<Case> cases{
        {u"Name?\\TAnn", u"Name?", {}, 1, u"Ann"},    {u"Go?\\QYes\\QNo", u"Go?", {u"Yes", u"No"}, 0, u""},
        {u"Go?\\Q\\QNo", u"Go?", {u"No"}, 0, u""},    {u"Go?\\QA\\QB\\TWhy", u"Go?", {u"A", u"B"}, 1, u"Why"},
        {u"Say\\T\\Qx", u"Say", {}, 1, u"\\Qx"},      {u"Done\\Q", u"Done", {}, 0, u""},
        {u"low \\q \\t", u"low \\q \\t", {}, 0, u""},
    };
    // The box is not cleared between cases. The second case thus also shows that a message without
    // \T removes the input line and the "Ann" of the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.message));
        call(u"MsgBox.Show", {text(c.message)});
        EXPECT_EQ(box().text, c.text);
        EXPECT_EQ(choiceTexts(), c.choices);
        EXPECT_EQ(box().inputKind, c.inputKind);
        EXPECT_EQ(box().inputText, c.input);
    }
    // The empty choice uses up number 0, so "No" reports 1 although it is the first item listed.
    call(u"MsgBox.Show", {text(u"Go?\\Q\\QNo")});
    EXPECT_EQ(get(u"MsgBox.SelectedNumber").toLong(), 1);
    EXPECT_EQ(get(u"MsgBox.SelectedText").toText(), u"No");
}

TEST_F(NamespaceFixture, ShowUsesTheStandardLookAndWaitsForTheReveal) {
    // Both are set to something other than the standard look, to tell what Show resets, the
    // speaker, from what it leaves alone, the portrait's side.
    state.messageBoxSpeaker = 1;
    state.messageBoxPortraitRight = 1;
    const ScriptValue wait = call(u"MsgBox.Show", {text(u"Hello")});
    EXPECT_EQ(state.messageBoxSpeaker, -1);
    EXPECT_EQ(state.messageBoxPortraitRight, 1);
    EXPECT_EQ(box().textRows, -4);
    EXPECT_FLOAT_EQ(box().posY, 0.1f);
    EXPECT_EQ(box().fillColour, data.display.interfaceColours[0]);
    ASSERT_EQ(wait.kind, ScriptValueKind::keywordResult);
    EXPECT_EQ(wait.value.element(0).toText(), WaitWord);
    const WaitRecord record = waitRecordOf(wait.value);
    EXPECT_EQ(record.mode, WaitMode::all);
    EXPECT_EQ(record.waitMs, 75);  // five characters of 15 ms
    EXPECT_EQ(record.inputBits, WaitInputAction);
    // The wait is the text's length times this interval, so an interval of 0 gives a wait of 0 ms
    // for the same five characters.
    context.textInterval = 0;
    EXPECT_EQ(waitRecordOf(call(u"MsgBox.Show", {text(u"Hello")}).value).waitMs, 0);
}

TEST_F(NamespaceFixture, Show2TakesEveryLayoutValueAndTheSpeaker) {
    // The order is fixed: text, speaker, portrait side, x, y, width, height, two look flags, input
    // flag, default input, columns, then the choices from index 12 on. The empty one at index 13
    // still counts, which is why "Three" ends up with the value 2.
    std::vector<Variant> args{text(u"Hi"), text(u"Bea"), text(u"True"), number(2),      number(0),
                              number(12),  number(3),    text(u"yes"),  text(u"False"), text(u"True"),
                              text(u"Bo"), number(2),    text(u"One"),  text(u""),      text(u"Three")};
    call(u"MsgBox.Show2", args);
    EXPECT_EQ(state.messageBoxSpeaker, 1);
    EXPECT_EQ(state.messageBoxSpeakerMap, 0);
    EXPECT_EQ(state.messageBoxPortraitRight, 1);
    EXPECT_FLOAT_EQ(box().posX, 2.0f);
    EXPECT_EQ(box().cols, 12);
    EXPECT_EQ(box().rows, 3);
    EXPECT_EQ(box().frameColour, 0);
    EXPECT_EQ(box().fillColour, data.display.interfaceColours[0]);
    EXPECT_EQ(box().columns, 2);
    EXPECT_EQ(box().inputText, u"Bo");
    EXPECT_EQ(choiceTexts(), (std::vector<std::u16string>{u"One", u"Three"}));
    EXPECT_EQ(box().items[1].value, 2);

    // An empty name means no speaker and is no error. The side is passed as False this time, so
    // finding it still at 1 shows that the argument was not stored.
    args[1] = text(u"");
    args[2] = text(u"False");
    call(u"MsgBox.Show2", args);
    EXPECT_EQ(state.messageBoxSpeaker, -1);
    EXPECT_EQ(state.messageBoxPortraitRight, 1);  // kept without a speaker

    args[1] = text(u"Nobody");
    EXPECT_THROW(call(u"MsgBox.Show2", args), Error);
    // The speaker is made valid again, so that the error can only come from the input flag, which
    // takes no word like "maybe".
    args[1] = text(u"");
    args[9] = text(u"maybe");
    EXPECT_THROW(call(u"MsgBox.Show2", args), Error);
}

TEST_F(NamespaceFixture, HideSilencesAndReadsGiveWhatThePlayerLeft) {
    call(u"MsgBox.Show", {text(u"Name?\\TAnn")});
    // Writes the window's text directly, as typing would, so the read must come from the window
    // and not from the default given to Show.
    box().inputText = u"Anna";
    EXPECT_EQ(get(u"MsgBox.Input").toText(), u"Anna");
    set(u"MsgBox.Input", text(u"x"));  // stores nothing
    EXPECT_EQ(box().inputText, u"Anna");
    // Empties the record so that only what Hide says is compared; the one empty text is what stops
    // the voice.
    spoken.clear();
    call(u"MsgBox.Hide");
    EXPECT_EQ(box().shown, 0);
    EXPECT_EQ(spoken, (std::vector<std::u16string>{u""}));
    // A known member with nothing to give raises an error, while an unknown member reads as an
    // empty value.
    EXPECT_THROW(get(u"MsgBox.SelectedText"), Error);  // no choices
    EXPECT_TRUE(get(u"MsgBox.Unknown").isEmpty());
}

TEST_F(NamespaceFixture, FadesKeepTheirCoverWhenTheLengthChanges) {
    struct Case {
        const char* name;
        std::uint8_t mode;
        std::int32_t elapsed, duration;
        std::u16string member;
        std::int32_t length;
        std::int32_t elapsedAfter;
        std::uint8_t modeAfter;
    };
    // The part of the screen already covered must carry over. Turning from showing to hiding
    // mirrors the elapsed part: 500 of 1000 leaves half covered, so a 500 fade starts at 250.
    // Hiding again scales it: 300 of 1000 becomes 600 of 2000. Showing after hiding at 750 of 1000
    // has a quarter behind it: 100 of 400. With the huge lengths, elapsed times times durations
    // exceed 32 bits.
    const std::vector<Case> cases{
        {"hide halfway through showing", 2, 500, 1000, u"Screen.Hide", 500, 250, 1},
        {"hide while hiding", 1, 300, 1000, u"Screen.Hide", 2000, 600, 1},
        {"show while hiding", 1, 750, 1000, u"Screen.Show", 400, 100, 2},
        {"show with no fade keeps the elapsed time", 0, 900, 1000, u"Screen.Show", 400, 900, 2},
        {"a first fade", 0, 0, 0, u"Screen.Hide", 300, 0, 1},
        {"a negative length counts as none", 2, 500, 1000, u"Screen.Hide", -40, 0, 1},
        // A saved game may hold an elapsed time outside its fade's: it counts as the nearer end.
        {"a saved elapsed time past the fade's end", 1, INT32_MAX, 1, u"Screen.Hide", 2'000'000'000, 2'000'000'000, 1},
        {"a saved elapsed time below 0", 0, INT32_MIN, 1, u"Screen.Hide", 2'000'000'000, 2'000'000'000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.fadeMode = c.mode;
        state.fadeElapsed = c.elapsed;
        state.fadeDuration = c.duration;
        if (c.member == u"Screen.Hide") {
            // The colour is given with its top byte set, which makes it a negative script number;
            // only the lower three bytes are stored.
            call(c.member, {text(u"normal"), number(static_cast<std::int32_t>(0xFF00FF00u)), number(c.length)});
            EXPECT_EQ(state.fadeColour, 0x0000FF00);
        } else {
            call(c.member, {text(u"instant"), number(c.length)});
        }
        EXPECT_EQ(state.fadeElapsed, c.elapsedAfter);
        EXPECT_EQ(state.fadeDuration, std::max(c.length, 0));
        EXPECT_EQ(state.fadeMode, c.modeAfter);
    }
    EXPECT_THROW(call(u"Screen.Hide", {text(u"sideways"), number(0), number(10)}), Error);
    EXPECT_THROW(call(u"Screen.Show", {text(u"normal")}), Error);  // a missing length
    // A length beyond the range is held at its end, as every time a script gives is.
    call(u"Screen.Hide", {text(u"normal"), number(0), Variant::fromDouble(1e300)});
    EXPECT_EQ(state.fadeDuration, std::numeric_limits<std::int32_t>::max());
    call(u"Screen.Show", {text(u"normal"), Variant::fromDouble(-1e300)});
    EXPECT_EQ(state.fadeDuration, 0);
}

TEST_F(NamespaceFixture, PansStartAtTheViewCentreAndShortOnesArriveAtOnce) {
    view.cameraOffsetX = 100;
    view.cameraOffsetY = 50;
    // The start is the centre of the view, not its corner: offsets 100 and 50 plus half the view,
    // 400 and 300, give 500 and 350.
    call(u"Screen.Pan", {text(u"Town"), number(640), number(320), number(500)});
    EXPECT_EQ(state.cameraPanActive, 1);
    EXPECT_EQ(std::make_pair(state.cameraPanStartX, state.cameraPanStartY), std::make_pair(500, 350));
    EXPECT_EQ(std::make_pair(state.cameraPanTargetX, state.cameraPanTargetY), std::make_pair(640, 320));
    EXPECT_EQ(state.cameraFollowMap, -1);  // the shown map: following stays
    EXPECT_EQ(cameraUpdates, 0);

    // A negative duration becomes 0, and a pan of no length updates the camera within the call
    // instead of leaving it to later frames.
    call(u"Screen.Pan", {text(u"Cave"), number(1), number(2), number(-5)});
    EXPECT_EQ(state.cameraFollowMap, 1);
    EXPECT_EQ(state.cameraPanDuration, 0);
    EXPECT_EQ(cameraUpdates, 1);

    call(u"Screen.Pan", {text(u"Cave"), number(1), number(2), Variant::fromDouble(1e300)});
    EXPECT_EQ(state.cameraPanDuration, std::numeric_limits<std::int32_t>::max());

    // This second pan of length 0 brings the count to 2; the very long pan before it added none.
    call(u"Screen.PanReturn", {number(0)});
    EXPECT_EQ(state.cameraFollowMap, -1);
    EXPECT_EQ(state.cameraPanTargetX, -2147483647);
    EXPECT_EQ(cameraUpdates, 2);
    const ScriptValue wait = call(u"Screen.WaitPan");
    EXPECT_EQ(wait.value.element(5).toLong(), 2);
}

TEST_F(NamespaceFixture, FocusMembersFollowAndNameTheirTargets) {
    // Nothing is followed yet, and that reads as an empty name rather than an error.
    EXPECT_EQ(get(u"Screen.FocusChar").toText(), u"");
    set(u"Screen.FocusChar", text(u"Bea"));
    EXPECT_EQ(state.cameraFollowKind, 1);
    EXPECT_EQ(state.cameraFollowIndex, 1);
    EXPECT_EQ(worldServices.viewRecalcs.size(), 1u);
    EXPECT_EQ(get(u"Screen.FocusChar").toText(), u"Bea");
    EXPECT_EQ(get(u"Screen.FocusMap").toText(), u"Town");
    set(u"Screen.FocusMap", text(u"Cave"));
    EXPECT_EQ(state.cameraFollowKind, 0);
    EXPECT_EQ(get(u"Screen.FocusMap").toText(), u"Cave");
    EXPECT_EQ(get(u"Screen.FocusChar").toText(), u"");
    set(u"Screen.FocusChar", text(u""));
    // An empty name ends the following, whereas a name that matches no character raises an error.
    EXPECT_EQ(state.cameraFollowMap, -1);
    EXPECT_THROW(set(u"Screen.FocusChar", text(u"Nobody")), Error);
}

TEST_F(NamespaceFixture, BoundValuesReadAndWriteTheirGlobals) {
    set(u"Screen.Free", text(u"yes"));
    EXPECT_EQ(get(u"Screen.Free").toLong(), 1);
    set(u"Screen.X", number(-70));
    EXPECT_EQ(view.cameraOffsetX, -70);
    set(u"Screen.Angle", Variant::fromDouble(0.5));
    EXPECT_FLOAT_EQ(state.cameraAngle, 0.5f);
    set(u"Screen.HUD", text(u"False"));
    EXPECT_EQ(state.hudWanted, 0);
    EXPECT_TRUE(get(u"Screen.Nothing").isEmpty());
}

// A camera value the view could not be made from, or a fade, pan or message box with an argument that fails,
// changes nothing.
TEST_F(NamespaceFixture, RefusedValuesChangeNothing) {
    // Starting values that differ from the defaults make a reset visible as well as a wrong store.
    view.cameraOffsetX = 5;
    state.fadeKind = 1;
    state.cameraFollowMap = -1;
    const struct {
        std::u16string member;
        std::vector<Variant> arguments;
        // Left empty for a member that is called; otherwise the member is set to this value.
        Variant value;
        int fault;
    } cases[] = {
        {u"Screen.Distance", {}, number(-2147483647 - 1), err::Overflow},  // beyond any size
        {u"Screen.Distance", {}, number(0), err::InvalidArgument},
        {u"Screen.Distance", {}, number(-5), err::InvalidArgument},
        {u"Screen.Distance", {}, Variant::fromDouble(1e30), err::Overflow},
        {u"Screen.X", {}, number(2147483647), err::Overflow},
        {u"Screen.Y", {}, number(-2147483647 - 1), err::Overflow},
        {u"Screen.Hide", {text(u"normal"), Variant::fromDouble(1e30), number(10)}, {}, err::Overflow},
        {u"Screen.Show", {text(u"normal"), text(u"soon")}, {}, err::TypeMismatch},
        {u"Screen.Pan", {text(u"Cave"), number(2147483647), number(0), number(10)}, {}, err::Overflow},
        {u"MsgBox.Show2",
         {text(u"Hi"), text(u"Bea"), text(u"no"), number(0), number(0), number(0), number(0), text(u"maybe")},
         {},
         err::Custom},
    };
    // Taken once, before the first case, so a change that slipped through in one case would also
    // fail the cases after it. Several of them have good arguments ahead of the bad one, such as
    // the map in Screen.Pan or the speaker in MsgBox.Show2, and so check that nothing is stored
    // until the arguments have been read.
    const std::string before = describeGameState(data, state, view);
    for (const auto& c : cases) {
        try {
            if (c.value.isEmpty()) {
                call(c.member, c.arguments);
            } else {
                set(c.member, c.value);
            }
            ADD_FAILURE() << toUtf8(c.member) << " was taken";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), c.fault) << toUtf8(c.member);
        }
        EXPECT_EQ(describeGameState(data, state, view), before) << toUtf8(c.member);
    }
    set(u"Screen.Distance", number(1500));
    // An ordinary distance is still taken, so the refusals above are due to the values and not to
    // the member.
    EXPECT_EQ(state.cameraDistance, 1500.0f);
}

}  // namespace
}  // namespace yeb::test
