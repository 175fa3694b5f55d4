// A member name that the compiler never writes but a stored script can carry: none at all.
#include <gtest/gtest.h>

#include "base/error.h"
#include "object_fixture.h"

namespace yeb::test {
namespace {

// Places objects on the second map only, each the first of its list, so that index 0 with owner 1
// refers to something real for those kinds. No item or party member is added here, yet the test
// expects the same error for them.
struct ObjectMemberNamesTest : ObjectFixture {
    ObjectMemberNamesTest() {
        Map& m = cave();
        m.characters.emplace_back().name = u"Rat";
        m.doors.emplace_back().name = u"Gate";
        m.zones.emplace_back().name = u"Well";
        m.vehicles.emplace_back().name = u"Cart";
        m.turrets.emplace_back().name = u"Gun";
        m.dynamicObjects.emplace_back().name = u"Flag";
        m.lights.emplace_back().name = u"Lamp";
        m.spawns.emplace_back().name = u"Nest";
        m.fields.emplace_back().name = u"Score";
    }
};

TEST_F(ObjectMemberNamesTest, AnEmptyMemberNameIsAScriptErrorOnEveryKindOfObject) {
    // In a reference the value is the object's index and the owner is the index of its map. A map
    // itself has only a value, and a character list carries an array of indexes.
    const Variant first = Variant::fromLong(0);
    const Variant onCave = Variant::fromLong(1);
    struct Case {
        const char* kind;
        ScriptValue object;
    };
    const Case cases[] = {
        {"map", {ScriptValueKind::map, onCave, Variant()}},
        {"character", {ScriptValueKind::character, first, onCave}},
        {"character list",
         {ScriptValueKind::characterList, Variant::fromArray(VarType::Long, {Variant::fromLong(0)}), onCave}},
        {"party member", {ScriptValueKind::partyMember, first, first}},
        {"vehicle", {ScriptValueKind::vehicle, first, onCave}},
        {"door", {ScriptValueKind::door, first, onCave}},
        {"turret", {ScriptValueKind::turret, first, onCave}},
        {"dynamic object", {ScriptValueKind::dynamicObject, first, onCave}},
        {"light", {ScriptValueKind::light, first, onCave}},
        {"zone", {ScriptValueKind::zone, first, onCave}},
        {"spawn", {ScriptValueKind::spawn, first, onCave}},
        {"item", {ScriptValueKind::item, first, onCave}},
        {"field", {ScriptValueKind::field, first, onCave}},
    };
    for (const Case& c : cases) {
        // Reading and assigning are both tried, with 5 as the assigned value, and both must stop
        // at the missing name.
        for (const bool assign : {false, true}) {
            try {
                engine.members().invokeMember(u"", c.object, {}, assign, Variant::fromLong(5));
                ADD_FAILURE() << c.kind << (assign ? " set" : " get") << ": no error";
            } catch (const Error& e) {
                // The number alone would not tell this error from others raised under the same
                // custom number, so the description is compared as well.
                EXPECT_EQ(e.number(), err::Custom) << c.kind;
                EXPECT_EQ(e.description(), u"A member of an object was called without a name.") << c.kind;
            }
        }
    }
    EXPECT_EQ(cave().doors[0].name, u"Gate");  // nothing was written
    EXPECT_TRUE(worldScripts.empty());
}

}  // namespace
}  // namespace yeb::test
