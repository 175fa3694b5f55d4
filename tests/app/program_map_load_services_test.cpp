// The map load's services as the program implements them: its draws come from the program's one random
// source, in call order, its pictures reach the loading screen, its notices the world's message log, and its
// view recalculation reaches the program's view.
#include <gtest/gtest.h>

#include "app/program_map_load_services.h"
#include "support/loading_screen_stand_ins.h"
#include "support/recording_shell.h"
#include "support/recording_world.h"

namespace yeb {
namespace {

TEST(ProgramMapLoadServices, DrawAndPostAsTheProgramDoesAndRecalculateItsView) {
    GameData data;
    GameState state;
    state.players.emplace_back().mapIndex = 0;
    state.maps.append().gridWidth = 99;
    View view;
    test::RecordingWorld world;
    RandomSource random(42);
    RandomSource twin(42);
    test::RecordingShell shell;
    test::RecordingLoadingScreen loading;
    ProgramMapLoadServices loads{{.data = data,
                                  .state = state,
                                  .view = view,
                                  .random = random,
                                  .loadingScreen = loading,
                                  .shell = shell,
                                  .world = world}};
    EXPECT_EQ(loads.randomDraw(), twin.draw());
    EXPECT_EQ(loads.randomDraw(), twin.draw());
    loads.loadingScreen().setWaitScreen(2);
    EXPECT_EQ(loading.pictures, std::vector<std::int32_t>{2});
    loads.postMessage(u"A notice");
    EXPECT_EQ(world.messages, std::vector<std::u16string>{u"A notice"});
    view.screenWidth = 640;
    loads.recalcView(false, false);
    EXPECT_EQ(view.viewLastCellX, 19);
    EXPECT_EQ(view.cameraLimitX, (99 - 20) * 32 + 31);
}

}  // namespace
}  // namespace yeb
