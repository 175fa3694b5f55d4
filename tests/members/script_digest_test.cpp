// Every script the engine can run shows on the game state's digest: its code and its STATIC values. The
// scripts are found as the engine finds them, owner kind by owner kind and event by event, so an owner whose
// scripts live outside a saved game (the item types, the system scripts "STATS.ydt" gives, a map's own) is
// tried as well as those the map lists hold.
#include <string>

#include "game/game_state_digest.h"
#include "game/map_lists.h"
#include "script_fixture.h"

namespace yeb::test {
namespace {

struct ScriptDigest : ScriptFixture {
    std::int32_t map = addMap(u"town");

    ScriptDigest() {
        forEachMapList([this](auto list) { list.of(state.maps[map]).emplace_back(); });
        data.itemTypes.emplace_back();
    }

    std::string digest() const { return describeGameState(data, state, view); }
};

TEST_F(ScriptDigest, EveryScriptAnOwnerRunsShowsItsCodeAndStaticValues) {
    for (int k = 0; k <= static_cast<int>(ScriptOwnerKind::field); ++k) {
        const auto kind = static_cast<ScriptOwnerKind>(k);
        for (std::int32_t event = 0; event < eventSlotCount(kind); ++event) {
            const bool system = kind == ScriptOwnerKind::system;
            Script& script = *engine.ownerScript(
                {.ownerKind = kind, .ownerIndex = system ? event : 0, .event = system ? 0 : event, .map = map});
            const std::string where = "owner kind " + std::to_string(k) + " event " + std::to_string(event);
            const std::string before = digest();
            script = compiled("STATIC s\r\nSET s = 1");
            const std::string coded = digest();
            EXPECT_TRUE(coded != before) << where << ": its code";
            script.staticVariables.at(0).value = Variant::fromLong(2);
            EXPECT_TRUE(digest() != coded) << where << ": its STATIC value";
            script = Script{};
            EXPECT_TRUE(digest() == before) << where;
        }
    }
}

}  // namespace
}  // namespace yeb::test
