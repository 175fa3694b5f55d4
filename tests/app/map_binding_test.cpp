// The map loader as the program binds it: its draws come from the program's one random source, in call order,
// and its view recalculation reaches the program's view.
#include <gtest/gtest.h>

#include "app/map_binding.h"
#include "support/loading_screen_stand_ins.h"
#include "support/recording_shell.h"
#include "support/recording_world.h"
#include "support/stand_in_readers.h"

namespace yeb {
namespace {

TEST(MapBinding, TheLoaderDrawsFromTheProgramsSourceAndRecalculatesItsView) {
    GameData data;
    GameState state;
    state.players.emplace_back().mapIndex = 0;
    state.maps.append().gridWidth = 99;
    MathLibrary math{MathLibrary::besideProgram()};
    View view;
    test::RecordingWorld world;
    RandomSource random(42);
    RandomSource twin(42);
    test::RecordingShell services;
    Resources resources;
    test::RecordingLoadingScreen loading;
    const test::StandInReaders readers;
    const MapLoader loader = bindMapLoader({resources,
                                            {data, state, math, world, view},
                                            readers,
                                            view,
                                            random,
                                            services,
                                            loading,
                                            [](std::u16string_view) {}},
                                           3);
    EXPECT_EQ(loader.waitScreenCount, 3);
    // The tiles are the renderer's: bound here, or a load would stop at them.
    EXPECT_TRUE(loader.services.prepareTiles);
    EXPECT_EQ(loader.services.randomDraw(), twin.draw());
    EXPECT_EQ(loader.services.randomDraw(), twin.draw());
    loader.services.loadingScreen->setWaitScreen(2);
    EXPECT_EQ(loading.pictures, std::vector<std::int32_t>{2});
    view.screenWidth = 640;
    loader.services.recalcView(false, false);
    EXPECT_EQ(view.viewLastCellX, 19);
    EXPECT_EQ(view.cameraLimitX, (99 - 20) * 32 + 31);
}

}  // namespace
}  // namespace yeb
