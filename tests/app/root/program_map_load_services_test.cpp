// The map load's services as the program implements them: its draws come from the program's one random
// source, in call order, its pictures reach the loading screen, and its notices and its view recalculation are
// the world's.
#include <gtest/gtest.h>

#include "app/root/program_map_load_services.h"
#include "support/loading_screen_stand_ins.h"
#include "support/recording_world.h"

namespace yeb {
namespace {

TEST(ProgramMapLoadServices, DrawAsTheProgramDoesAndPostAndRecalculateThroughTheWorld) {
    GameData data;
    test::RecordingWorld world;
    RandomSource random(42);
    RandomSource twin(42);
    test::RecordingLoadingScreen loading;
    ProgramMapLoadServices loads{{.data = data, .random = random, .loadingScreen = loading, .world = world}};
    EXPECT_EQ(loads.randomDraw(), twin.draw());
    EXPECT_EQ(loads.randomDraw(), twin.draw());
    loads.loadingScreen().setWaitScreen(2);
    EXPECT_EQ(loading.pictures, std::vector<std::int32_t>{2});
    loads.postMessage(u"A notice");
    EXPECT_EQ(world.messages, std::vector<std::u16string>{u"A notice"});
    loads.recalcView(true, false);
    EXPECT_EQ(world.viewRecalcs, (std::vector<std::pair<bool, bool>>{{true, false}}));
}

}  // namespace
}  // namespace yeb
