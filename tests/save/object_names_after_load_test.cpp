// A saved game loaded over a running one brings its names with it: the maps' index of names answers for the
// loaded lists, not for what the running game had indexed before the load.
#include "base/text.h"
#include "game/name_index.h"
#include "saved_game_testing.h"

namespace yeb::test {
namespace {

class ObjectNamesAfterLoad : public SavedGameFixture {};

TEST_F(ObjectNamesAfterLoad, TheLoadedNamesAreFound) {
    Game game;
    startGame(game);
    playGame(game);
    Map& town = game.state.maps[0];
    ASSERT_GE(town.characters.size(), 2u);
    town.characters[0].name = u"Ann";
    town.characters[1].name = u"Bob";
    saveGame(games(game), slot(0));

    // The running game indexes its names, renames one and appends one after the save.
    EXPECT_EQ(findNamed(game.state.maps[0], NamedKind::Character, u"ann"), 0);
    game.state.maps[0].characters[0].name = u"Cid";
    noteNamed(game.state.maps[0], NamedKind::Character, 0);
    game.state.maps[0].characters.emplace_back().name = u"Bob";
    const auto appended = static_cast<std::int32_t>(game.state.maps[0].characters.size()) - 1;
    noteNamed(game.state.maps[0], NamedKind::Character, appended);
    EXPECT_EQ(findNamed(game.state.maps[0], NamedKind::Character, u"bob"), appended);
    EXPECT_EQ(findNamed(game.state.maps[0], NamedKind::Character, u"ann"), -1);

    const LoadResult result = loadGame(games(game), slot(0));
    ASSERT_EQ(result.number, 0) << toUtf8(result.description);
    Map& loaded = game.state.maps[0];
    EXPECT_EQ(findNamed(loaded, NamedKind::Character, u"ann"), 0);
    EXPECT_EQ(findNamed(loaded, NamedKind::Character, u"bob"), 1);
    EXPECT_EQ(findNamed(loaded, NamedKind::Character, u"cid"), -1);
}

}  // namespace
}  // namespace yeb::test
