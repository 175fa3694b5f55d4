#include "fuzz/player_errand.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "game/game_state.h"

namespace yeb::test {
namespace {

// One map with the party's character and another character, each standing on a point (a box of one pixel).
struct ErrandGame {
    GameState state;

    ErrandGame(std::int32_t meX, std::int32_t thingX) {
        Map& map = state.maps.append();
        for (const std::int32_t x : {meX, thingX}) {
            Character& each = map.characters.emplace_back();
            each.collisionBox = {x, 0, x, 0};
        }
        map.characters[0].playerIndex = 0;
        map.characters[0].name = u"me";
        map.characters[1].name = u"them";
        Player& player = state.players.emplace_back();
        player.mapIndex = 0;
        player.controlledMember = 0;
        player.party.emplace_back().character = 0;
    }
};

constexpr std::int32_t Far = 1 << 30;  // the farthest a script may place anything

// Two places the game may hold lie further apart than 32 bits count: the errand still sees the thing as far,
// on the side it is on, whichever way round.
TEST(PlayerErrand, AThingAtTheOtherEndOfTheWorldIsFarAndOnItsOwnSide) {
    for (const std::int32_t meX : {-Far, Far}) {
        SCOPED_TRACE(meX);
        const ErrandGame game(meX, -meX);
        const std::vector<ErrandThing> things = errandThings(game.state);
        ASSERT_EQ(things.size(), 1u);
        ErrandPlan plan;
        plan.goes = true;
        ErrandPlayer errand(plan, things[0]);
        const std::optional<ErrandPlayer::Placing> placing = errand.placing(controlledCharacter(game.state), 1);
        ASSERT_TRUE(placing.has_value());
        EXPECT_EQ(placing->x, -meX + 2 * ErrandPlayer::Cell);
        const ActionNumber toward = meX < 0 ? ActionNumber::MoveRight : ActionNumber::MoveLeft;
        EXPECT_EQ(errand.keys(game.state), std::set<ActionNumber>{toward});
        EXPECT_FALSE(errand.done());
    }
}

}  // namespace
}  // namespace yeb::test
