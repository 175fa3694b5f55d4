/*
 * Checks how a walk or step request turns a goal cell into queued command words, a single
 * direction or an error. The fixture places one walker, and the tests shape its surroundings with
 * openOnly or with extra characters and vehicles before making a request. A full walk writes the
 * character's commandQueue and throws when there is no path, while a step-only request and the
 * stepToward calls return a direction or NoStep. Results are read back from the shared world
 * state: the queue, the snapped position and the pathGrid left behind by the last request.
 */
#include "world/path_requests.h"

#include "base/error.h"
#include "support/reference_path_finder.h"
#include "world/character_steps.h"
#include "world/command_word.h"
#include "world/path_grid.h"
#include "world_testing.h"

namespace yeb::test {
namespace {

struct PathRequestTest : WorldFixture {
    std::int32_t walker = -1;
    // Cells are 32 pixels wide, so 176 / 32 = 5.5 puts the walker on the centre of column and row
    // 5.
    void SetUp() override {
        addMap(9, 9);
        walker = addCharacter(0, 176.0f, 176.0f);  // cell (5, 5)
        character(0, walker).name = u"Bob";
    }
    // Walls everywhere but the given cells.
    void openOnly(const std::vector<std::pair<int, int>>& cells) {
        for (std::int16_t& cell : state.maps[0].collisionGrid.cells) cell = 16;
        for (auto [col, row] : cells) state.maps[0].collisionGrid.at(col, row) = 0;
    }
    // Returns the error's description, or an empty string when nothing was thrown, so comparing
    // with a real message also fails if the walk succeeds. A wrong error number is reported
    // without hiding the text.
    std::u16string walkError(std::int32_t map, std::int32_t goalCol, std::int32_t goalRow, std::int32_t facing,
                             int expectedNumber = err::Custom) {
        try {
            walkCharacterTo(world, map, walker, false, goalCol, goalRow, facing, false);
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), expectedNumber);
            return e.description();
        }
        return {};
    }
};

TEST_F(PathRequestTest, AWholePathFillsTheQueueFirstMoveOnTopWithTheFinalFacingUnderneath) {
    openOnly({{5, 5}, {4, 5}, {3, 5}, {3, 4}});
    EXPECT_EQ(walkCharacterTo(world, 0, walker, false, 3, 4, 6, false), NoStep);
    EXPECT_EQ(character(0, walker).commandQueueTop, 3);
    // The last element is the top. The route goes left, left, up, so the two 7s (left) lie above
    // 19 (up), and the word for facing 6 is at the bottom, to be reached last. Without a final
    // facing the queue is one entry shorter.
    EXPECT_EQ(character(0, walker).commandQueue, (std::vector<std::int32_t>{258, 19, 7, 7}));

    character(0, walker).x = 176.0f;
    EXPECT_EQ(walkCharacterTo(world, 0, walker, false, 3, 4, NoFinalFacing, false), NoStep);
    EXPECT_EQ(character(0, walker).commandQueueTop, 2);
    EXPECT_EQ(character(0, walker).commandQueue, (std::vector<std::int32_t>{19, 7, 7}));

    character(0, walker).x = 176.0f;
    EXPECT_EQ(walkCharacterTo(world, 0, walker, false, 4, 5, NoFinalFacing, false), NoStep);
    EXPECT_EQ(character(0, walker).commandQueueTop, 0);
    EXPECT_EQ(character(0, walker).commandQueue, (std::vector<std::int32_t>{pathStepWord(0)}));
}

TEST_F(PathRequestTest, TheCharacterIsSnappedToItsCellCentreFirst) {
    // 40 lies in cell 1, whose centre is 1 * 32 + 16 = 48. A position slightly below zero belongs
    // to cell 0, so -3 snaps to 16 and not to -16.
    const std::pair<float, float> snaps[] = {{40.0f, 48.0f}, {-3.0f, 16.0f}, {175.6f, 176.0f}, {48.5f, 48.0f}};
    for (const auto& [x, snapped] : snaps) {
        character(0, walker).x = x;
        character(0, walker).commandQueue = {5};
        character(0, walker).commandQueueTop = 0;
        const std::int32_t cell = static_cast<std::int32_t>(snapped) / 32;
        // Asking for the cell the character already stands on returns 0, not NoStep, and the old
        // queue entry survives.
        EXPECT_EQ(walkCharacterTo(world, 0, walker, false, cell, 5, 2, false), 0) << x;
        EXPECT_EQ(character(0, walker).x, snapped) << x;
        EXPECT_EQ(character(0, walker).commandQueue, std::vector<std::int32_t>{5})
            << "the current cell keeps the queue";
    }
}

TEST_F(PathRequestTest, NoPathIsAnErrorNamingBothEndsAndLeavesTheQueue) {
    openOnly({{5, 5}});
    character(0, walker).x = 170.0f;
    character(0, walker).commandQueue = {5};
    character(0, walker).commandQueueTop = 0;
    // The start is reported after snapping (170 became 176), while the goal is given as its cell's
    // corner: 9 * 32 = 288. The snap stays even though the walk fails.
    EXPECT_EQ(walkError(0, 9, 9, 8), u"\"Bob\" cannot walk from (176, 176) to (288, 288).");
    EXPECT_EQ(character(0, walker).x, 176.0f);
    EXPECT_EQ(character(0, walker).commandQueue, std::vector<std::int32_t>{5});
    // The goal is just as unreachable here, so getting InvalidArgument shows that the facing is
    // checked before the path. 8 passes that check; 9 and -1 do not.
    EXPECT_EQ(walkError(0, 9, 9, 9, err::InvalidArgument), standardErrorText(err::InvalidArgument));
    EXPECT_EQ(walkError(0, 9, 9, -1, err::InvalidArgument), standardErrorText(err::InvalidArgument));
}

TEST_F(PathRequestTest, AStepOnlyRequestGivesTheFirstDirectionAndLeavesTheQueue) {
    openOnly({{5, 5}, {5, 4}, {5, 3}});
    character(0, walker).commandQueueTop = -1;
    EXPECT_EQ(walkCharacterTo(world, 0, walker, true, 5, 3, 8, false), 2);
    // An unreachable goal is an ordinary answer for a step-only request, where a full walk would
    // throw.
    EXPECT_EQ(walkCharacterTo(world, 0, walker, true, 9, 9, 8, false), NoStep);
    EXPECT_EQ(character(0, walker).commandQueueTop, -1);
}

TEST_F(PathRequestTest, OtherCharactersStandInTheWayUnlessAlliesMayPass) {
    openOnly({{5, 5}, {4, 5}, {3, 5}});
    // 144 / 32 = 4.5, so the blocker fills cell (4, 5), the only link in the corridor.
    const std::int32_t blocker = addCharacter(0, 144.0f, 176.0f);
    character(0, blocker).team = 1;
    character(0, walker).team = 0;
    state.teams.resize(2);
    // Indexed by the other team: team 0 is friendly to team 1. Friendship alone does not open the
    // way; the last argument must also be true.
    state.teams[0].relations = {Friendly, Friendly};
    EXPECT_EQ(walkCharacterTo(world, 0, walker, true, 3, 5, 8, false), NoStep);
    EXPECT_EQ(walkCharacterTo(world, 0, walker, true, 3, 5, 8, true), 0);
}

// Interface maps and the party slot have no cells: paths are refused, never searched on an empty grid.
TEST_F(PathRequestTest, MapsWithoutCellsRefusePaths) {
    addInterfaceMap();
    // The copy has to land at the same index as on map 0, because the calls below pass `walker` as
    // an index into map 1.
    state.maps[1].characters.push_back(character(0, walker));
    EXPECT_EQ(walkCharacterTo(world, 1, walker, true, 1, 1, 8, false), NoStep);
    EXPECT_EQ(walkError(1, 1, 1, 8), u"\"Bob\" cannot walk from (176, 176) to (32, 32).");
    state.maps[-1].characters.push_back(character(0, walker));
    EXPECT_EQ(walkCharacterTo(world, -1, walker, true, 1, 1, 8, false), NoStep);
    EXPECT_EQ(stepTowardCharacter(world, 1, 0, 0), NoStep);
}

TEST_F(PathRequestTest, CloseEnoughToBoardIsNoStep) {
    const std::int32_t type = addVehicleType(32, 64);            // height / 2 + 32 = 64
    const std::int32_t v = addVehicle(0, type, 236.0f, 176.0f);  // 60 px east
    EXPECT_EQ(stepTowardVehicle(world, 0, walker, v), NoStep);
    // The limit is exclusive: 236 - 176 = 60 is close enough, 240 - 176 = 64 already needs a step
    // to the right.
    state.maps[0].vehicles[0].x = 240.0f;  // exactly 64
    EXPECT_EQ(stepTowardVehicle(world, 0, walker, v), 4);
    EXPECT_EQ(state.maps[0].pathGrid.at(7, 5), 0) << "the target vehicle is left off the grid";
}

TEST_F(PathRequestTest, ATargetTwoCellsAwayHasItsBoxClearedOnTheGrid) {
    const std::int32_t target = addCharacter(0, 208.0f, 208.0f);  // one cell away diagonally: 1 + 1
    addCharacter(0, 210.0f, 210.0f);                              // another one on the same cell
    EXPECT_EQ(stepTowardCharacter(world, 0, walker, target), 5);
    // Clearing the target's box also removes the mark of the other character on that cell, which
    // is why the step succeeds.
    EXPECT_EQ(state.maps[0].pathGrid.at(6, 6), 0);

    character(0, target).x = 208.0f;
    character(0, target).y = 176.0f;  // the next cell on one axis: 1 + 0
    character(0, 2).x = 210.0f;
    character(0, 2).y = 178.0f;
    character(0, 2).collisionBox = character(0, 2).reservedBox = makeRect(198, 170, 222, 194);
    // The boxes were written directly, so the index must be told, or the request would work from
    // the old placement.
    notePlaced(state.maps[0], IndexedKind::Character, 2);
    EXPECT_EQ(stepTowardCharacter(world, 0, walker, target), NoStep) << "the other character still fills the goal";
    EXPECT_EQ(state.maps[0].pathGrid.at(6, 5), PathCharacter);
}

// A crowd standing round the target seals it off: every kind of request says there is no path, as the search
// would; once a gap opens they step the way the search's path begins.
TEST_F(PathRequestTest, ATargetRingedByACrowdCannotBeReached) {
    const std::int32_t target = addCharacter(0, 80.0f, 80.0f);  // cell (2, 2)
    // The four neighbours sharing a side with the target are taken. Nobody is placed on the
    // diagonal ones, yet they must not offer a way in.
    const std::int32_t ring[] = {addCharacter(0, 48.0f, 80.0f), addCharacter(0, 112.0f, 80.0f),
                                 addCharacter(0, 80.0f, 48.0f), addCharacter(0, 80.0f, 112.0f)};
    EXPECT_EQ(stepTowardCharacter(world, 0, walker, target), NoStep);
    EXPECT_EQ(walkCharacterTo(world, 0, walker, true, 2, 2, NoFinalFacing, false), NoStep);
    EXPECT_EQ(walkError(0, 2, 2, NoFinalFacing), u"\"Bob\" cannot walk from (176, 176) to (64, 64).");

    character(0, ring[3]).x = character(0, ring[3]).y = 272.0f;  // the one south of the target walks off
    // Refiles the moved character; setting x and y alone would leave the gap unknown to the index.
    updateCharacterFloor(state.maps, 0, ring[3]);
    const std::int32_t step = stepTowardCharacter(world, 0, walker, target);
    // Has to be read after the step request, since that call fills the grid. The reference finder
    // then searches the very same cells, and only the first direction is compared.
    const TileGrid& grid = state.maps[0].pathGrid;
    const std::vector<std::uint8_t> path = referenceFindPath(grid.cells, grid.columns, grid.rows, 5, 5, 2, 2);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(step, path.front());
}

}  // namespace
}  // namespace yeb::test
