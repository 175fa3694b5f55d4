// The map loader as the program binds it: its draws come from the program's one random source, in call order,
// and its view recalculation is the world's.
#include <gtest/gtest.h>

#include "app/map_binding.h"
#include "support/loading_screen_stand_ins.h"
#include "support/recording_world.h"

namespace yeb {
namespace {

TEST(MapBinding, TheLoaderDrawsFromTheProgramsSourceAndRecalculatesTheWorldsView) {
    GameData data;
    GameState state;
    MathLibrary math{MathLibrary::besideProgram()};
    View view;
    test::RecordingWorld world;
    RandomSource random(42);
    RandomSource twin(42);
    Resources resources;
    test::RecordingLoadingScreen loading;
    const MapLoader loader = bindMapLoader(
        {resources, {data, state, math, world, view, noWindows()}, random, loading, [](std::u16string_view) {}}, 3);
    EXPECT_EQ(loader.waitScreenCount, 3);
    // The tiles and the text of fields are the renderer's: bound here, or a load would stop at them.
    EXPECT_TRUE(loader.services.prepareTiles);
    EXPECT_TRUE(loader.readers.layoutText);
    EXPECT_EQ(loader.services.randomDraw(), twin.draw());
    EXPECT_EQ(loader.services.randomDraw(), twin.draw());
    loader.services.loadingScreen->setWaitScreen(2);
    EXPECT_EQ(loading.pictures, std::vector<std::int32_t>{2});
    loader.services.recalcView(true, false);
    EXPECT_EQ(world.viewRecalcs, (std::vector<std::pair<bool, bool>>{{true, false}}));
}

}  // namespace
}  // namespace yeb
