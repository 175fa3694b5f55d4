// The writers of names through the whole engine: each kind of writer changes a name or a list after the
// lookups have built the maps' index of names, and the next lookup finds what the plain scan finds (a checked
// build also compares every lookup with the plain scan).
#include <gtest/gtest.h>

#include "game/name_index.h"
#include "object_fixture.h"
#include "support/map_file_writer.h"

namespace yeb::test {
namespace {

struct ObjectNameWritersTest : ObjectFixture {
    ObjectNameWritersTest() {
        addCharacter(town(), u"Ann", 40.0f);
        addCharacter(cave(), u"Bob", 50.0f);
        addCharacter(cave(), u"ann", 60.0f);
        town().doors.emplace_back().name = u"Gate";
        town().doors.back().x = 1.0f;
        cave().doors.emplace_back().name = u"gate";
        cave().doors.back().x = 2.0f;
        // Every list of every map is indexed before the writers run.
        for (std::int32_t m = -1; m <= state.maps.upper(); ++m) {
            for (const NamedKind kind : {NamedKind::Character, NamedKind::Door}) findNamed(state.maps[m], kind, u"");
        }
    }
    static void addCharacter(Map& map, std::u16string name, float x) {
        Character& c = map.characters.emplace_back();
        c.name = std::move(name);
        c.x = x;
        c.y = 40.0f;
    }
};

TEST_F(ObjectNameWritersTest, RenamesAndMovesByScripts) {
    expectCases(*this, {
                           {"", "Char(\"ANN\").X", "Single 60"},  // the higher map first
                           {"SET Char(\"ann\").Name = \"Cid\"", "Char(\"Ann\").X", "Single 40"},
                           {"", "Char(\"cid\").X", "Single 60"},
                           {"SET Char(\"Ann\").Name = \" cid \"", "Char(\"CID\").X", "Single 60"},
                           {"SET Char(\"Cid\").Name = \"Dee\"", "Char(\"Cid\").X", "Single 40"},
                           // A move leaves the old slot nameless and appends the character to the other map.
                           {"Char(\"Bob\").Position(\"town\", 0, 0, 0, \"up\")", "Char(\"bob\").Map", "String town"},
                           {"", "Char(\"Dee\").Map", "String cave"},
                           // The members every object kind shares rename the same way.
                           {"", "Door(\"GATE\").X", "Single 2"},
                           {"SET Door(\"gate\").Name = \"Arch\"", "Door(\"gate\").X", "Single 1"},
                           {"", "Door(\"arch\").X", "Single 2"},
                       });
}

TEST_F(ObjectNameWritersTest, AMapLoadedLaterIsSearchedFirst) {
    MapFileSpec plan;
    plan.header.width = 3;
    plan.header.height = 3;
    plan.characters.emplace_back().name = u"Ann";
    std::vector<ResourceEntry> entries = resources.entries();
    entries.push_back(ResourceEntry{u"fort.ymp", writeMapFile(plan)});
    resources.assign(std::move(entries));
    expectCases(*this, {
                           {"LoadMap(\"fort\")", "Char(\"ann\").Map", "String fort"},
                           {"SET Char(\"ann\").Name = \"Eve\"", "Char(\"ann\").Map", "String cave"},
                       });
}

}  // namespace
}  // namespace yeb::test
