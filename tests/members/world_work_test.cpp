// A loop whose every line walks a list of the world that grows with the game (a team's characters searched
// across the maps, then each one served) is charged that walk: a small budget stops it with the world's work
// named, not the lines it ran.
#include <gtest/gtest.h>

#include "base/text.h"
#include "object_fixture.h"

namespace yeb::test {
namespace {

constexpr int Crowd = 300;

struct WorldWork : ObjectFixture {};

TEST_F(WorldWork, ALoopOverATeamIsChargedEveryCharacterItWalks) {
    state.teams = {{u"guards", {}}, {u"others", {}}};
    for (int i = 0; i < Crowd; ++i) cave().characters.emplace_back().team = i % 2;
    engine.setRunBudget(100'000);
    const std::string expected = "fault -1: " + toUtf8(WorkBudgetMessage);
    for (const char* loop : {":top\r\nSET CharTeam(\"guards\").X = 5\r\nGOTO top",
                             "LOCAL n\r\n:top\r\nSET n = CharTeam(\"others\").Name\r\nGOTO top"}) {
        EXPECT_EQ(run(loop), expected) << loop;
    }
}

}  // namespace
}  // namespace yeb::test
