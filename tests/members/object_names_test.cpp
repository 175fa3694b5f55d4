/*
 * Checks how a text in a script becomes a reference to a character, door, vehicle, team, party
 * member, item, map or table entry. The fixture fills a few maps with names that clash on purpose.
 * A test then sets up the player and the call frame, which give the words this, relate, main and
 * party their meaning, and asks a resolver. The helper outcome() turns the result or the error
 * into one string, so both are compared alike. A name changed once look-ups have begun is reported
 * through noteNamed before the next look-up.
 */
#include "members/object_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/text.h"
#include "game/name_index.h"
#include "members/table_names.h"
#include "script_fixture.h"

namespace yeb::test {
namespace {

struct ObjectNamesTest : ScriptFixture {
    // Built from members of ScriptFixture, which as the base class is constructed first.
    ObjectNames names{data, state, runtime, loader};
    CallFrame& frame = runtime.callFrames.emplace_back();

    ObjectNamesTest() {
        // The maps get the indexes 0 to 3, so the first map a test loads on demand lands at 4.
        for (int m = 0; m < 4; ++m) addMap(u"map" + toText(m));
        // Index -1 holds the party slot; a character found there has -1 as its owner, as in "6
        // 0@-1".
        Map& party = state.maps[-1];
        party.characters.emplace_back().name = u"P0";
        state.maps[1].characters.emplace_back().name = u"Guard";
        // Differs from map 1's Guard in case and trailing spaces only, so both answer to the same
        // text and the order of the search decides.
        state.maps[3].characters.emplace_back().name = u"guard  ";
        // Two twins, at 2 and 5, show which index wins within one map. Index 4 carries a name of
        // the form p plus a number, and index 3 carries the word party as a plain name.
        state.maps[2].characters.resize(6);
        state.maps[2].characters[2].name = u"Twin";
        state.maps[2].characters[5].name = u" TWIN";
        state.maps[2].characters[4].name = u"p2";
        state.maps[2].characters[3].name = u"party";
        state.maps[1].doors.emplace_back().name = u"Gate";
        state.maps[0].vehicles.emplace_back().name = u"cart";
        // Red stands twice so that a look-up must choose between indexes 0 and 1; Empty, at index
        // 3, has no characters.
        state.teams = {{u"Red", {}}, {u"red", {}}, {u"Blue", {}}, {u"Empty", {}}};
        state.maps[0].characters.resize(2);
        // Blue is team 2. It has a character here on map 0 and two on map 2, so a result that
        // mixed the maps or took the lower one would show.
        state.maps[0].characters[0].team = 2;
        state.maps[2].characters[0].team = 2;
        state.maps[2].characters[1].team = 2;
        state.maps[2].characters[1].nonExistent = 1;
        // 9 lies past the last team index, 3, which keeps both guards out of the teams looked up.
        for (auto& c : state.maps[1].characters) c.team = 9;
        for (auto& c : state.maps[3].characters) c.team = 9;
        data.itemTypes.resize(2);
        data.itemTypes[1].name = u"Potion";
    }

    // "kind value@owner", or the fault's text.
    std::string outcome(const std::function<ScriptValue()>& resolve) {
        try {
            const ScriptValue v = resolve();
            std::string text = std::to_string(static_cast<int>(v.kind)) + " ";
            // Each element is followed by a comma, the last one too: elements 0 and 4 with owner 2
            // give "7 0,4,@2".
            if (v.value.isArray()) {
                for (const Variant& e : v.value.elements()) text += toUtf8(e.toText()) + ",";
            } else {
                text += toUtf8(v.value.toText());
            }
            return text + "@" + toUtf8(v.owner.toText());
        } catch (const Error& e) {
            // Only Error becomes text; an exception of another type leaves the helper and fails
            // the test.
            return toUtf8(e.description());
        }
    }

    // resolveCharacter's outcome for the text; the same name keyed beforehand must give the same.
    std::string character(std::u16string_view text, std::int32_t map = AllMaps, bool raiseError = true) {
        const std::string common = outcome([&] { return names.resolveCharacter(text, map, raiseError); });
        const KeyedName keyed = keyedName(text);
        // The keyed form is tied to the plain one here, so a caller need only compare the returned
        // string. A mismatch is reported with its text and the test goes on.
        EXPECT_EQ(outcome([&] { return names.resolveCharacter(keyed, map, raiseError); }), common) << toUtf8(text);
        return common;
    }
};

// The table runs while all four words have a meaning. The steps after it take those meanings away
// one by one on the same state, so their order matters.
TEST_F(ObjectNamesTest, CharactersByNameAndByWord) {
    Player& player = state.players[0];
    player.mapIndex = 2;
    // Member 2 stands for character 4 of the player's map 2, which is why main gives "6 4@2".
    player.controlledMember = 2;
    player.party.resize(3);
    player.party[0].character = 0;
    player.party[1].character = 1;  // non-existent: left out of the party list
    player.party[2].character = 4;
    frame.map = 2;
    // The frame names a character by index alone; its map, 2, becomes the owner in the result.
    frame.relateCharacter = 5;
    frame.thisCharacter = CharacterReadingZero;
    struct Case {
        const char* text;
        std::int32_t map;
        const char* outcome;
    };
    // The row asking for main on map 3 fails because the player is on map 2: the map given limits
    // the word as it limits a name.
    const Case cases[] = {
        {" GUARD", AllMaps, "6 0@3"},  // the highest map wins
        {"twin", AllMaps, "6 5@2"},    // then the highest index
        {"guard", 1, "6 0@1"},         // a map given limits the search
        {"p0", AllMaps, "6 0@-1"},     // the party slot is searched last
        {"relate", AllMaps, "6 5@2"},
        {"this", AllMaps, "6 -2@2"},  // the character that reads every member as 0
        {"main", AllMaps, "6 4@2"},   // p + the controlled member
        {"main", 3, "Character \"main\" is not valid."},
        {"party", AllMaps, "6 3@2"},  // a character named party comes first
        {"nobody", AllMaps, "Character \"nobody\" is not valid."},
        // The words in any case and spacing; names that only begin with one are plain names.
        {" Relate ", AllMaps, "6 5@2"},
        {"THIS", AllMaps, "6 -2@2"},
        {"Main ", AllMaps, "6 4@2"},
        {"thisone", AllMaps, "Character \"thisone\" is not valid."},
        {"mai", AllMaps, "Character \"mai\" is not valid."},
    };
    for (const Case& c : cases) EXPECT_EQ(character(fromUtf8(c.text), c.map), c.outcome) << c.text;
    // While a character is called party, its name hides the word. Once the name is cleared and
    // noted, the word gives the characters of members 0 and 2.
    state.maps[2].characters[3].name.clear();
    noteNamed(state.maps[2], NamedKind::Character, 3);
    EXPECT_EQ(character(u"Party"), "7 0,4,@2");
    // Without raiseError a failed search gives -1 for both value and owner, still with the
    // character kind.
    EXPECT_EQ(character(u"nobody", AllMaps, false), "6 -1@-1");
    EXPECT_EQ(character(u"main", 3, false), "6 -1@-1");

    // The same word can give an item: this value sends relate to relateItem, and the result has
    // the item kind and no owner.
    frame.relateCharacter = RelatedIsItem;
    frame.relateItem = 1;
    EXPECT_EQ(character(u"relate"), "20 1@");
    frame.relateCharacter = -1;
    EXPECT_EQ(character(u"relate"), "Character \"relate\" is not valid.");
    frame.thisCharacter = -1;
    state.maps[1].characters[0].name = u"this";
    noteNamed(state.maps[1], NamedKind::Character, 0);
    EXPECT_EQ(character(u"This"), "6 0@1");  // with no character of its own, the word is searched as a name

    // With no controlled member, main and party share one fault, and raiseError still decides
    // whether it is raised.
    player.controlledMember = -1;
    const std::string noMember = "Character \"main\"/\"party\" cannot be used as there is no controlled party member.";
    EXPECT_EQ(character(u"main"), noMember);
    EXPECT_EQ(character(u"party"), noMember);
    EXPECT_EQ(character(u"party", AllMaps, false), "6 -1@-1");
    EXPECT_EQ(outcome([&] { return names.resolveVehicle(u"main", AllMaps, true); }),
              "Vehicle \"main\" cannot be used as there is no controlled party member.");
    player.controlledMember = 0;
    // Member 0 is character 0 on map 2. Having no vehicle is an answer and not a fault, so -1
    // comes back with the map as owner even though raiseError is true.
    state.maps[2].characters[0].vehicleIndex = -1;
    EXPECT_EQ(outcome([&] { return names.resolveVehicle(u"main", AllMaps, true); }), "9 -1@2");  // on foot
}

// The resolvers keep the keys of the last few texts: texts asked in turn, more of them than are kept, of the
// same length or differing only in spaces and case, each find their own object, before and after a rename.
TEST_F(ObjectNamesTest, TextsAskedInTurnEachFindTheirOwnObject) {
    struct Case {
        const char16_t* text;
        const char* before;
        const char* after;  // map 3's guard renamed Twin
    };
    // Three spellings of twin must agree, while twim, of equal length and one letter apart, must
    // find nothing.
    const Case cases[] = {
        {u"guard", "6 0@3", "6 0@1"},
        {u"twin", "6 5@2", "6 0@3"},
        {u" TWIN", "6 5@2", "6 0@3"},
        {u"p0", "6 0@-1", "6 0@-1"},
        {u"p2", "6 4@2", "6 4@2"},
        {u"GUARD ", "6 0@3", "6 0@1"},
        {u"twim", "Character \"twim\" is not valid.", "Character \"twim\" is not valid."},
        {u"Twin", "6 5@2", "6 0@3"},
    };
    // The second round asks again for texts already met, so a key kept for the wrong text would
    // show as another object.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            EXPECT_EQ(outcome([&] { return names.resolveCharacter(c.text, AllMaps, true); }), c.before)
                << toUtf8(c.text);
        }
    }
    // Map 3 is searched before maps 2 and 1, so its renamed character now wins for twin, and guard
    // falls to the one on map 1.
    state.maps[3].characters[0].name = u"Twin";
    noteNamed(state.maps[3], NamedKind::Character, 0);
    for (int round = 0; round < 2; ++round) {
        // The other way round, so that the keys kept are met in another order.
        for (auto c = std::rbegin(cases); c != std::rend(cases); ++c) {
            EXPECT_EQ(outcome([&] { return names.resolveCharacter(c->text, AllMaps, true); }), c->after)
                << toUtf8(c->text);
        }
    }
    // The same texts name doors, vehicles and zones through the same keys.
    EXPECT_EQ(outcome([&] { return names.resolveDoor(u"twin", true); }), "Door \"twin\" is not loaded.");
    EXPECT_EQ(outcome([&] { return names.resolveDoor(u"GATE", true); }), "10 0@1");
    // Gate is a door, and a name counts only among objects of the kind asked for.
    EXPECT_EQ(outcome([&] { return names.resolveVehicle(u"gate", AllMaps, true); }), "Vehicle \"gate\" is not loaded.");
}

TEST_F(ObjectNamesTest, OtherObjectsTeamsMembersAndItems) {
    frame.map = 1;
    frame.thisDoor = 0;
    EXPECT_EQ(outcome([&] { return names.resolveDoor(u" gate ", true); }), "10 0@1");
    EXPECT_EQ(outcome([&] { return names.resolveDoor(u"this", true); }), "10 0@1");
    EXPECT_EQ(outcome([&] { return names.resolveDoor(u"Back", true); }), "Door \"Back\" is not loaded.");
    // No zone is set in the frame, so the word finds nothing and the fault quotes it like a name.
    EXPECT_EQ(outcome([&] { return names.resolveZone(u"this", true); }), "Zone \"this\" is not loaded.");
    EXPECT_EQ(outcome([&] { return names.resolveLight(u"lamp", false); }), "14 -1@-1");
    EXPECT_EQ(outcome([&] { return names.resolveVehicle(u"CART", AllMaps, true); }), "9 0@0");

    // The first team of the name; its characters in the highest map that has any, non-existent ones too.
    EXPECT_EQ(outcome([&] { return names.resolveTeam(u"BLUE", true); }), "7 1,0,@2");
    EXPECT_EQ(outcome([&] { return names.resolveTeam(u"green", true); }), "Team \"green\" does not exist.");
    // A team that exists but has no characters gets a fault of its own, apart from that of an
    // unknown team.
    EXPECT_EQ(outcome([&] { return names.resolveTeam(u"Empty", true); }),
              "There are no characters in the \"Empty\" team.");

    state.players[0].party.resize(3);
    // The owner of a party member is the player, here 0. Spaces around the number are dropped, but
    // a leading zero is not accepted: "02" does not stand for 2.
    EXPECT_EQ(outcome([&] { return names.resolvePartyMember(u" 2 ", 0, true); }), "8 2@0");
    EXPECT_EQ(outcome([&] { return names.resolvePartyMember(u"02", 0, true); }), "Character \"02\" is not loaded.");

    frame.thisItem = 0;
    EXPECT_EQ(outcome([&] { return names.resolveItem(u"potion", true); }), "20 1@");
    EXPECT_EQ(outcome([&] { return names.resolveItem(u"This", true); }), "20 0@");
    EXPECT_EQ(outcome([&] { return names.resolveItem(u"Elixir", false); }), "20 -1@");
    EXPECT_EQ(outcome([&] { return names.resolveItem(u"Elixir", true); }), "Item \"Elixir\" does not exist.");
}

TEST_F(ObjectNamesTest, MapsAreMatchedExactlyAndLoadedOnDemand) {
    // Stored under the name of a map already loaded: asking for map1 must still give index 1 and
    // not a second copy.
    storeMap(u"map1");
    storeMap(u"Cave");
    storeMap(u"hud", true);
    storeMap(u"Future", false, 100446);
    state.players[0].mapIndex = 2;
    EXPECT_EQ(outcome([&] { return names.resolveMap(u"map1"); }), "5 1@");
    // A blank text means no map and raises nothing.
    EXPECT_EQ(outcome([&] { return names.resolveMap(u"   "); }), "5 -1@");
    EXPECT_EQ(outcome([&] { return names.resolveMap(u"MAIN"); }), "5 2@");
    EXPECT_EQ(outcome([&] { return names.resolveMap(u"Nowhere"); }), "Map file \"Nowhere.ymp\" cannot be found.");
    // Another letter case is another map: the container, which ignores case, gives a further copy named so.
    EXPECT_EQ(outcome([&] { return names.resolveMap(u"Map1"); }), "5 4@");
    EXPECT_EQ(state.maps[4].name, u"Map1");
    EXPECT_EQ(outcome([&] { return names.resolveMap(u"Cave"); }), "5 5@");
    EXPECT_EQ(outcome([&] { return names.resolveMap(u"Cave"); }), "5 5@");     // loaded once
    EXPECT_EQ(outcome([&] { return names.resolveMap(u"Future"); }), "5 -1@");  // refused by the loader
    EXPECT_EQ(outcome([&] { return names.resolveInterfaceMap(u"hud"); }), "5 6@");
    // The interface map already sits at index 6, yet resolveMap does not find it; only
    // resolveInterfaceMap gives it.
    EXPECT_EQ(outcome([&] { return names.resolveMap(u"hud"); }), "Map file \"hud.ymp\" cannot be found.");
    // The loads added Map1 at 4, Cave at 5 and hud at 6. The refused map and the names not found
    // took no index.
    EXPECT_EQ(state.maps.upper(), 6);

    // Map 6 is the interface hud. The word relate is refused there with the same text as this,
    // which is why the message names "this".
    frame.map = 6;
    EXPECT_EQ(outcome([&] { return names.resolveMap(u"relate"); }),
              "Cannot use map \"this\" in an interface. Use \"main\" to get the map the player is on.");
    frame.map = 3;
    EXPECT_EQ(outcome([&] { return names.resolveMap(u"this"); }), "5 3@");
    state.players[0].mapIndex = -1;
    EXPECT_EQ(outcome([&] { return names.resolveMap(u"main"); }),
              "Cannot use map \"main\" as the player is currently not in a map.");
}

TEST_F(ObjectNamesTest, TableLookupsTakeTheLowestIndex) {
    data.soundResources.resize(2);
    data.soundResources[0].name = u"Theme";
    data.soundResources[1].name = u"theme";
    // Pieces are kept by type. Braid exists under type 2 only, so the same name asked for under
    // type 3 must fail.
    data.characterPieces[2].resize(1);
    data.characterPieces[2][0].name = u"Braid";
    data.dynamicObjectTypes.resize(1);
    data.dynamicObjectTypes[0].name = u"Smoke";
    EXPECT_EQ(findTeam(state, u" RED ", true), 0);
    EXPECT_EQ(findSound(data, u"THEME", true), 0);
    EXPECT_EQ(findStatistic(data, u"HP", false), -1);
    EXPECT_EQ(findTexturePiece(data, u"braid", 2, true), 0);
    // The text (none), in any case and spacing, is a valid choice that gives -1 without a fault
    // even when faults are asked for.
    EXPECT_EQ(findTexturePiece(data, u" (NONE) ", 2, true), -1);
    EXPECT_EQ(resolveEffect(data, u"smoke", true).value.toLong(), 0);
    auto message = [](auto lookup) {
        try {
            lookup();
        } catch (const Error& e) {
            return toUtf8(e.description());
        }
        // A look-up that raises nothing gives an empty text, which then fails the comparison with
        // the expected message.
        return std::string();
    };
    EXPECT_EQ(message([&] { findStatistic(data, u"HP", true); }), "Statistic \"HP\" does not exist.");
    EXPECT_EQ(message([&] { findSound(data, u"Boom", true); }), "Sound/Music \"Boom\" does not exist.");
    EXPECT_EQ(message([&] { findEquipmentArea(data, u"Head", true); }), "Area of equipment \"Head\" does not exist.");
    EXPECT_EQ(message([&] { findTexturePiece(data, u"Braid", 3, true); }),
              "Character texture piece \"Braid\" does not exist. Ensure you picked the correct character texture "
              "piece type.");
    EXPECT_EQ(message([&] { resolveEffect(data, u"Fog", true); }), "Effect \"Fog\" does not exist.");
}

}  // namespace
}  // namespace yeb::test
