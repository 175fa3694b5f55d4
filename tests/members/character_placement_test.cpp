/*
 * Checks where characters stand, how they look and how script members reach them, singly, through
 * lists and across maps. Most tests run script text and compare the described value or the record
 * it changed; some call the member library directly with a hand-made ScriptValue, to pass indices
 * or arrays that script text does not spell out. The fixture places Ann and Bob in the cave, Cid
 * in the town and P0 on map -1, and tests rely on that order because indices name the characters.
 */
#include <gtest/gtest.h>

#include "base/error.h"
#include "base/text.h"
#include "object_fixture.h"
#include "world/character_steps.h"

namespace yeb::test {
namespace {

// Slots in characterPieces, pieces and pieceColors. Some move together: a colour set on the body
// or face reaches body, face and arms, and one set on the sleeves reaches the shirt.
constexpr std::size_t Body = 0, Face = 1, Hair = 2, Shirt = 8, Arms = 9, Sleeves = 10;

struct CharacterPlacementTest : ObjectFixture {
    CharacterPlacementTest() {
        for (const char16_t* name : {u"Plain", u"Fancy"}) data.characterPieces[Body].emplace_back().name = name;
        data.characterPieces[Shirt].emplace_back().name = u"Tee";
        data.characterPieces[Sleeves].emplace_back();  // sleeves ride in the shirt's file and carry no name
        data.characterPieces[Hair].emplace_back().name = u"Bun";
        state.teams = {{u"Red", {}}, {u"Blue", {}}};
        addCharacter(cave(), u"Ann", 100, 40);
        addCharacter(cave(), u"Bob", 200, 40);
        addCharacter(town(), u"Cid", 40, 40);
        state.maps[-1].characters.emplace_back().name = u"P0";
    }
    static void addCharacter(Map& map, std::u16string name, float x, float y) {
        Character& c = map.characters.emplace_back();
        c.name = std::move(name);
        c.x = x;
        c.y = y;
        // 5 reads back as "Right", which is what tests expect of a character that has not been
        // turned.
        c.direction = 5;
    }
    Character& ann() { return cave().characters[0]; }
};

// A loop's lines ask for more members than the table keeps at hand, words of one letter among them, each line
// again on every round: each word still serves its own member.
TEST_F(CharacterPlacementTest, MembersAskedInTurnEachServeTheirOwn) {
    // Ann starts at (100, 40). The rounds give (41, 43), (44, 46) and (47, 49); n then stands at 3
    // and the loop ends. A word that reached another member's handler would break this chain.
    const Variant map = runSystem(
        "LOCAL n\r\nLOCAL m\r\n:top\r\n"
        "SET Char(\"Ann\").X = Char(\"Ann\").Y + 1\r\n"
        "SET Char(\"Ann\").Y = Char(\"Ann\").X + 2\r\n"
        "SET Char(\"Ann\").Z = Char(\"Bob\").X\r\n"
        "SET m = Char(\"Ann\").Map\r\n"
        "SET Char(\"Bob\").Direction = \"up\"\r\n"
        "SET n = n + 1\r\nIF n < 3\r\nGOTO top\r\nENDIF\r\n"
        "Return(m)");
    EXPECT_EQ(describe(map), "String cave");
    EXPECT_EQ(ann().x, 47.0f);
    EXPECT_EQ(ann().y, 49.0f);
    EXPECT_EQ(value("Char(\"Bob\").Direction"), "String Up");
    EXPECT_EQ(value("Char(\"Ann\").Direction"), "String Right");
}

TEST_F(CharacterPlacementTest, IdentityAndAppearance) {
    // Body 1 is "Fancy", the second body added by the fixture. Hair -1 means no piece, and asking
    // for its texture name faults.
    ann().pieces[Body] = 1;
    ann().pieces[Hair] = -1;
    // The first row renames Ann, so the later rows must ask for Dee. Names are matched without
    // regard to case.
    expectCases(
        *this, {
                   {"SET Char(\"Ann\").Name = \"Dee\"", "Char(\"dee\").Name", "String Dee"},
                   {"", "Char(\"Dee\").Map", "String cave"},
                   {"SET Char(\"Dee\").Map = \"town\"", "", "fault -1: You cannot change the map this way."},
                   {"", "Char(\"Dee\").Direction", "String Right"},
                   {"SET Char(\"Dee\").Direction = \"up\"", "Char(\"Dee\").Direction", "String Up"},
                   {"SET Char(\"Dee\").Floor = 3", "", "fault -1: You cannot change the percieved level of the floor."},
                   {"SET Char(\"Dee\").NoDraw = \"on\"", "Char(\"Dee\").NoDraw", "Byte 1"},
                   {"SET Char(\"Dee\").CanMove = \"off\"", "Char(\"Dee\").CanMove", "Byte 0"},
                   {"SET Char(\"Dee\").Specular = -1", "Char(\"Dee\").Specular", "Long -1"},
                   {"", "Char(\"Dee\").Texture(\"body\")", "String Fancy"},
                   {"", "Char(\"Dee\").Texture(\"hair\")", "fault 9: Subscript out of range"},
                   {"SET Char(\"Dee\").Texture(\"hair\") = \"Wig\"", "",
                    "fault -1: Character texture piece \"Wig\" does not exist. Ensure you picked the correct "
                    "character texture piece type."},
                   {"SET Char(\"Dee\").Team = \"blue\"", "Char(\"Dee\").Team", "String Blue"},
                   {"SET Char(\"Dee\").Team = \"Green\"", "", "fault -1: Team \"Green\" does not exist."},
                   {"SET Char(\"Dee\").Portrait = 1", "", "fault -1: You cannot alter face graphic this way."},
                   {"", "Char(\"Dee\").Undefined", "Empty"},
               });
    // Two teams exist, so index 9 lies past the end and must fault when the name is read.
    ann().team = 9;
    EXPECT_EQ(value("Char(\"Dee\").Team"), "fault 9: Subscript out of range");
    // Dee as a raw value: character index 0, then map 1. The direct call gives the test the array
    // itself, so that its elements can be compared one by one.
    const ScriptValue dee{ScriptValueKind::character, Variant::fromLong(0), Variant::fromLong(1)};
    const Variant portrait = engine.members().invokeMember(u"Portrait", dee, {}, false, Variant()).value;
    std::string elements;
    for (const Variant& e : portrait.elements()) elements += describe(e) + ",";
    EXPECT_EQ(elements, "Long 10,Long 0,Long 0,Long 0,Long 0,Long 1,Long 0,");
}

TEST_F(CharacterPlacementTest, DirectionReadsFourWords) {
    // The results match halving toward zero: -1, 0 and 1 give 0, the first word, while 8 gives 4
    // and -2 gives -1, both outside the four words and so Null.
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "String Left"},  {1, "String Left"}, {-1, "String Left"}, {3, "String Up"},
        {5, "String Right"}, {7, "String Down"}, {8, "Type 1"},       {-2, "Type 1"},  // Type 1: Null
    };
    for (const auto& [direction, outcome] : cases) {
        ann().direction = direction;
        EXPECT_EQ(value("Char(\"Ann\").Direction"), outcome) << direction;
    }
}

TEST_F(CharacterPlacementTest, CoupledColoursAndTextures) {
    ASSERT_EQ(run("SET Char(\"Ann\").Color(\"body\") = 255"), "ok");
    // Lists the colours of all the slots, so a write that strays into an uncoupled slot shows up
    // as well.
    auto colours = [&] {
        std::string text;
        for (const std::int32_t c : ann().pieceColors) text += std::to_string(c) + " ";
        return text;
    };
    EXPECT_EQ(colours(), "255 255 0 0 0 0 0 0 0 255 0 0 ");
    // The face colour replaces the earlier 255 in body, face and arms (slots 0, 1 and 9); the
    // sleeves' 3 also lands on the shirt (slots 8 and 10).
    ASSERT_EQ(run("SET Char(\"Ann\").Color(\"face\") = 7.5\r\nSET Char(\"Ann\").Color(\"sleeves\") = 3"), "ok");
    EXPECT_EQ(colours(), "8 8 0 0 0 0 0 0 3 8 3 0 ");  // halves round to even
    EXPECT_EQ(value("Char(\"Ann\").Color(\"arms\")"), "Long 8");
    EXPECT_EQ(run("SET Char(\"Ann\").Color = 1"), "fault 9: Subscript out of range");

    // With the pieces emptied first, an index of 0 can come only from the assignments below.
    // Setting the shirt also fills the sleeves, and setting the body fills the arms.
    ann().pieces.fill(-1);
    ASSERT_EQ(run("SET Char(\"Ann\").Texture(\"shirt\") = \"tee\"\r\nSET Char(\"Ann\").Texture(\"hair\") = \"Bun\""),
              "ok");
    EXPECT_EQ(ann().pieces[Shirt], 0);
    EXPECT_EQ(ann().pieces[Sleeves], 0);
    EXPECT_EQ(ann().pieces[Hair], 0);
    EXPECT_EQ(ann().pieces[Body], -1);
    EXPECT_EQ(ann().pieces[Face], -1);
    // The sleeves are set, but their record has no name, so the answer is an empty string and not
    // a fault.
    EXPECT_EQ(value("Char(\"Ann\").Texture(\"sleeves\")"), "String ");
    ASSERT_EQ(run("SET Char(\"Ann\").Texture(\"body\") = \"Fancy\""), "ok");
    EXPECT_EQ(ann().pieces[Arms], 1);
}

TEST_F(CharacterPlacementTest, CoordinatesRenewTheFooting) {
    // The box must match the position after both assignments; renewing it for one coordinate alone
    // would leave it at the old Y of 40.
    ASSERT_EQ(run("SET Char(\"Ann\").X = 60.5\r\nSET Char(\"Ann\").Y = 50"), "ok");
    EXPECT_EQ(ann().x, 60.5f);
    EXPECT_EQ(ann().collisionBox, characterBox(60.5f, 50.0f));
    EXPECT_EQ(value("Char(\"Ann\").X"), "Single 60.5");
    EXPECT_EQ(value("Char(\"Ann\").Floor"), "Single 0");
}

// A member the library finds once for a run's lines serves every call as the table does: the same result or
// fault, the same record written, the same interpolation set up, cancelled or applied. Each case runs both
// ways from the same state.
TEST_F(CharacterPlacementTest, AFoundMemberServesAsTheTableDoes) {
    MemberLibrary& members = engine.members();
    auto character = [](std::int32_t index, std::int32_t map) {
        return ScriptValue{ScriptValueKind::character, Variant::fromLong(index), Variant::fromLong(map)};
    };
    // What the interpolation machinery is doing when the member is called: nothing, starting a new
    // one because a duration is set, writing a step of its own, or already holding one for the
    // same member.
    enum class Lerp { none, setUp, applying, running };
    struct Case {
        const char16_t* name;
        ScriptValue object;
        bool assign;
        Variant value;
        Lerp lerp;
    };
    // Besides plain reads and writes, the cases take in -2 for a missing relation, 5 past the last
    // character, text that is no number, and an index that is itself text. Faults must match too.
    const Case cases[] = {
        {u"X", character(0, 1), false, {}, Lerp::none},
        {u"Y", character(1, 1), false, {}, Lerp::running},
        {u"Z.Extra", character(0, 1), false, {}, Lerp::none},  // the first word is the member
        {u"X", character(0, 1), true, Variant::fromDouble(60.5), Lerp::none},
        {u"Y", character(1, 1), true, Variant::fromString(u"12"), Lerp::none},
        {u"X", character(0, 1), true, Variant::fromDouble(60.5), Lerp::setUp},
        {u"X", character(0, 1), true, Variant::fromDouble(60.5), Lerp::applying},
        {u"X", character(0, 1), true, Variant::fromDouble(70), Lerp::running},
        {u"X", character(-2, 1), false, {}, Lerp::none},  // no related character: 0
        {u"X", character(-2, 1), true, Variant::fromLong(3), Lerp::none},
        {u"X", character(5, 1), false, {}, Lerp::none},
        {u"X", character(0, 1), true, Variant::fromString(u"wide"), Lerp::none},
        {u"X",
         ScriptValue{ScriptValueKind::character, Variant::fromString(u"one"), Variant::fromLong(1)},
         false,
         {},
         Lerp::none},
        {u"Name", character(1, 1), false, {}, Lerp::none},  // a member served by its handler alone
        {u"Name", character(1, 1), true, Variant::fromString(u"Bo"), Lerp::none},
    };
    // A full copy taken before any case runs; without it, the second of two compared runs would
    // start from what the first had written.
    const GameState start = state;
    // Runs one case by either route and flattens what can be observed into a string: result or
    // fault, characters and interpolation records. Comparing two such strings then compares
    // everything at once.
    auto outcome = [&](const Case& c, bool found) {
        state = start;
        // The interpolation settings live in runtime, outside the copied state, so they have to be
        // reset separately.
        runtime.lerpRecords.clear();
        runtime.lerpDuration = c.lerp == Lerp::setUp ? 500 : 0;
        runtime.applyingLerp = c.lerp == Lerp::applying;
        // Sets up an interpolation toward 1 on the same member, then puts the duration back to 0,
        // so that the call under test is a plain one that meets a running interpolation.
        if (c.lerp == Lerp::running) {
            runtime.lerpDuration = 500;
            members.invokeMember(c.name, c.object, {}, true, Variant::fromLong(1));
            runtime.lerpDuration = 0;
        }
        std::string made;
        try {
            const ScriptValue v = found ? members.invokeFoundMember(members.findMember(c.object.kind, c.name), c.name,
                                                                    c.object, c.assign, c.value)
                                        : members.invokeMember(c.name, c.object, {}, c.assign, c.value);
            made = std::to_string(static_cast<int>(v.kind)) + " " + describe(v.value) + "@" + describe(v.owner);
        } catch (const Error& e) {
            made = "fault " + std::to_string(e.number()) + ": " + toUtf8(e.description());
        }
        // Written after a fault as well, so a call that changed a record before failing, or
        // changed the wrong character, would be noticed.
        for (const Character& each : cave().characters) {
            made += " | " + toUtf8(each.name) + " " + std::to_string(each.x) + " " + std::to_string(each.y) + " " +
                    std::to_string(each.collisionBox.left);
        }
        made += " | lerps " + std::to_string(runtime.lerpRecords.size()) + (runtime.applyingLerp ? " applying" : "");
        return made;
    };
    for (const Case& c : cases) {
        ASSERT_NE(members.findMember(c.object.kind, c.name), nullptr) << toUtf8(c.name);
        EXPECT_EQ(outcome(c, true), outcome(c, false)) << toUtf8(c.name) << " " << describe(c.value);
    }
    EXPECT_EQ(members.findMember(ScriptValueKind::character, u"NoSuchMember"), nullptr);
    EXPECT_EQ(members.findMember(ScriptValueKind::characterList, u"X"), nullptr);  // a list takes the table
}

TEST_F(CharacterPlacementTest, PositionOnItsOwnMap) {
    // Position takes the cell's middle: 64 lies in cell 2 and 96 in cell 3, giving 2 * 32 + 16 =
    // 80 and 3 * 32 + 16 = 112. The same cells become the home cell.
    ASSERT_EQ(run("Char(\"Ann\").Position(\"cave\", 64, 96, 0, \"down\")"), "ok");
    EXPECT_EQ(ann().x, 80.0f);
    EXPECT_EQ(ann().y, 112.0f);
    EXPECT_EQ(ann().direction, 6);
    EXPECT_EQ(ann().homeCellX, 2);
    EXPECT_EQ(ann().homeCellY, 3);
    EXPECT_EQ(ann().collisionBox, characterBox(80.0f, 112.0f));
    EXPECT_EQ(cave().characters.size(), 2u);

    // A height of its own shows that "no" leaves z and direction alone. Position2 keeps the exact
    // coordinates, and "yes" makes it read the height and facing that follow.
    ann().z = 5;
    ASSERT_EQ(run("Char(\"Ann\").Position2(\"cave\", 70, 90, \"no\")"), "ok");
    EXPECT_EQ(ann().x, 70.0f);
    EXPECT_EQ(ann().y, 90.0f);
    EXPECT_EQ(ann().z, 5.0f);
    EXPECT_EQ(ann().direction, 6);
    ASSERT_EQ(run("Char(\"Ann\").Position2(\"cave\", 71, 91, \"yes\", 2, \"left\")"), "ok");
    EXPECT_EQ(ann().z, 2.0f);
    EXPECT_EQ(ann().direction, 0);

    // A missing or invalid argument fails before anything is written.
    EXPECT_EQ(run("Char(\"Ann\").Position(\"cave\", 10, 20)"), "fault 9: Subscript out of range");
    // rfind from position 0 is a prefix test: it fixes the fault number but not the wording.
    EXPECT_EQ(run("Char(\"Ann\").Position(\"cave\", 10, 20, 0, \"sideways\")").rfind("fault -1:", 0), 0u);
    EXPECT_EQ(ann().x, 71.0f);
    EXPECT_EQ(ann().y, 91.0f);
}

// A script that puts the character the camera follows elsewhere on its map, by a placement or by its coordinates,
// has the camera placed on it at once, as a step would: a party's map change whose script places another traveller
// before the leader is drawn around the leader from its first frame. Moving anyone else leaves the camera alone.
TEST_F(CharacterPlacementTest, MovingTheFollowedCharacterMovesTheCamera) {
    Player& player = state.players.at(0);  // the local player
    player.mapIndex = 1;
    player.controlledMember = 0;
    player.party.emplace_back().character = 1;  // Bob leads the party in the cave
    const char* const lines[] = {"SET Char(\"{}\").X = 70", "SET Char(\"{}\").Y = 90",
                                 "Char(\"{}\").Position(\"cave\", 64, 96, 0, \"down\")",
                                 "Char(\"{}\").Position2(\"cave\", 70, 90, \"no\")"};
    // Runs each line for the followed character, then for the other. The counter keeps growing
    // over the test, so the difference around one statement is compared: 1 for the followed, 0 for
    // the other.
    const auto expectFollowed = [&](const std::string& followed, const std::string& other) {
        for (const std::string line : lines) {
            for (const std::string& who : {followed, other}) {
                const std::string statement = std::string(line).replace(line.find("{}"), 2, who);
                const std::int32_t before = worldServices.cameraUpdates;
                ASSERT_EQ(run(statement), "ok") << statement;
                EXPECT_EQ(worldServices.cameraUpdates - before, who == followed ? 1 : 0) << statement;
            }
        }
    };
    expectFollowed("Bob", "Ann");
    // A character a script chose is followed in place of the leader.
    state.cameraFollowKind = FollowCharacter;
    // Map 1, index 0 is Ann. Bob still leads the party, yet moving him must no longer touch the
    // camera.
    state.cameraFollowMap = 1;
    state.cameraFollowIndex = 0;
    expectFollowed("Ann", "Bob");
}

TEST_F(CharacterPlacementTest, PositionOnAnotherMap) {
    // Bob is appended behind Cid, at index 1 of the town, and 32 becomes the cell middle 48.
    ASSERT_EQ(run("Char(\"Bob\").Position(\"town\", 32, 32, 0, \"up\")"), "ok");
    ASSERT_EQ(town().characters.size(), 2u);
    const Character& moved = town().characters[1];
    EXPECT_EQ(moved.name, u"Bob");
    EXPECT_EQ(moved.x, 48.0f);
    EXPECT_EQ(moved.direction, 2);
    // The old slot is marked and kept, not erased, so the indices of other characters in the cave
    // stay valid.
    const Character& left = cave().characters[1];
    EXPECT_NE(left.nonExistent, 0);
    EXPECT_EQ(left.spawnIndex, 1);  // the retired slot names the new index
    EXPECT_EQ(value("Char(\"Bob\").Map"), "String town");
    EXPECT_EQ(run("SET Char(\"Bob\").Name = \"Bo\""), "ok");  // the highest map holds the one now present
    EXPECT_EQ(town().characters[1].name, u"Bo");

    // The new game places the party's character (kept beside the maps) on its first map.
    ASSERT_EQ(run("Char(\"P0\").Position(\"cave\", 0, 0, 0, \"north\")"), "ok");
    EXPECT_EQ(cave().characters.back().name, u"P0");
    EXPECT_EQ(cave().characters.back().x, 16.0f);

    EXPECT_EQ(run("Char(\"Ann\").Position(\"nowhere\", 0, 0, 0, \"up\")").rfind("fault", 0), 0u);
    // Ann still exists in the cave, so an unknown map must be refused before her slot is retired.
    EXPECT_EQ(cave().characters[0].nonExistent, 0);
}

TEST_F(CharacterPlacementTest, ListsAndTheMissingRelatedCharacter) {
    ann().team = 0;
    cave().characters[1].team = 0;
    town().characters[0].team = 1;
    // Reading a member of a list joins the members' values as text, highest index first: Bob's
    // 200, then Ann's 100. Assigning writes to both and leaves Cid, who is Blue, alone.
    EXPECT_EQ(value("CharTeam(\"Red\").X"), "String 200100");
    ASSERT_EQ(run("SET CharTeam(\"Red\").Z = 4"), "ok");
    EXPECT_EQ(cave().characters[0].z, 4.0f);
    EXPECT_EQ(cave().characters[1].z, 4.0f);
    EXPECT_EQ(town().characters[0].z, 0.0f);

    // An upper bound of -1 makes an array with no elements, the form of a list that matched
    // nobody.
    const Variant none = Variant::makeArray(VarType::Long, -1);
    const ScriptValue empty{ScriptValueKind::characterList, none, Variant::fromLong(1)};
    EXPECT_EQ(describe(engine.members().invokeMember(u"X", empty, {}, false, Variant()).value), "Empty");
    // Index -2 stands for a missing related character: reading gives 0 and writing does nothing,
    // so Ann's X stays 100.
    const ScriptValue relate{ScriptValueKind::character, Variant::fromLong(-2), Variant::fromLong(1)};
    EXPECT_EQ(describe(engine.members().invokeMember(u"Name", relate, {}, false, Variant()).value), "Long 0");
    engine.members().invokeMember(u"X", relate, {}, true, Variant::fromLong(5));
    EXPECT_EQ(ann().x, 100.0f);
    // The cave has indices 0 and 1, so 2 is the first one past the end; unlike -2, it throws.
    const ScriptValue past{ScriptValueKind::character, Variant::fromLong(2), Variant::fromLong(1)};
    EXPECT_THROW(engine.members().invokeMember(u"X", past, {}, false, Variant()), Error);
}

}  // namespace
}  // namespace yeb::test
