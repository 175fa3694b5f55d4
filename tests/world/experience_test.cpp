// Experience and level steps, and the stat-change window they fill.
#include <gtest/gtest.h>

#include "base/error.h"
#include "combat_testing.h"
#include "world/experience.h"

namespace yeb::test {
namespace {

struct ExperienceTest : CombatFixture {
    std::int32_t hero = -1;
    std::int32_t player = -1;
    void SetUp() override {
        addStatistics();
        hero = addFighter(50.0f, 50.0f, 40);
        player = addParty(map, {hero});
        PartyMember& m = member();
        m.name = u"Ann";
        m.level = 2;
        m.minimumLevel = 1;
        m.maximumLevel = 10;
        m.experience = 150;
        m.experienceBase = 100;
        m.experienceStep = 50;
        m.statTable = LevelTable(1, 10, 3);
        for (std::int32_t level = 1; level <= 10; ++level) {
            m.statTable.at(level, 0) = 24 + 8 * level;  // 40 at level 2, 48 at 3
            m.statTable.at(level, 1) = 10;
            m.statTable.at(level, 2) = 5 * level;
        }
        stat(hero, 0).current = 31;
    }
    PartyMember& member() { return state.players[player].party[0]; }
    std::int32_t levelScripts() {
        std::int32_t n = 0;
        for (const auto& t : scriptTriples()) n += (t == ScriptTriple{ScriptOwnerKind::system, 7, hero});
        return n;
    }
};

TEST_F(ExperienceTest, OneLevelUpSetsStatisticsRunsTheScriptAndWritesTheWindow) {
    addExperience(world, player, 0, 120);
    EXPECT_EQ(member().level, 3);
    EXPECT_EQ(member().experience, 70);
    EXPECT_EQ(stat(hero, 0), (StatValue{48, 48}));
    EXPECT_EQ(stat(hero, 1), (StatValue{40, 40})) << "unchanged maximum, filled";
    EXPECT_EQ(stat(hero, 2), (StatValue{45, 45}));
    EXPECT_EQ(levelScripts(), 1);
    EXPECT_EQ(windows.statChangeText,
              u"Congratulations!¶Ann is now at level 3.¶HP has increased by 8.¶Strength has increased by 5.¶");
    const InterfaceWindow& w = windows[InterfaceWindowId::statChange];
    EXPECT_EQ(state.currentScreen, StatChangeScreen);
    EXPECT_EQ(w.shown, -1);
    EXPECT_EQ(w.cols, lastCellX - 2);
    EXPECT_EQ(wrapWidths, (std::vector<std::int32_t>{(lastCellX - 2) * 32})) << "wrapped at the width it is shown in";
    EXPECT_EQ(w.lineCount, 5);
}

TEST_F(ExperienceTest, ThresholdMustBeExceeded) {
    addExperience(world, player, 0, 50);  // 200: exactly the threshold of level 2
    EXPECT_EQ(member().level, 2);
    EXPECT_TRUE(recorder.scripts.empty());
    EXPECT_TRUE(windows.statChangeText.empty());
    EXPECT_EQ(windows[InterfaceWindowId::statChange].shown, 0);
    addExperience(world, player, 0, 1);
    EXPECT_EQ(member().level, 3);
    EXPECT_EQ(member().experience, 1);
}

TEST_F(ExperienceTest, LargeAmountStepsSeveralLevelsInOneWindow) {
    addExperience(world, player, 0, 250 + 300 + 10);  // past levels 2 (200) and 3 (250), short of 4 (300)
    EXPECT_EQ(member().level, 4);
    EXPECT_EQ(member().experience, 260);
    EXPECT_EQ(levelScripts(), 2);
    EXPECT_EQ(windows.statChangeText,
              u"Congratulations!¶Ann is now at level 3.¶HP has increased by 8.¶Strength has increased by 5.¶"
              u"Ann is now at level 4.¶HP has increased by 8.¶Strength has increased by 5.¶");
}

TEST_F(ExperienceTest, NegativeExperienceStepsDownToTheLowestLevel) {
    stat(hero, 0) = StatValue{40, 3};
    addExperience(world, player, 0, -500);  // -350: +150 at level 1 gives -200, and level 1 is the lowest
    EXPECT_EQ(member().level, 1);
    EXPECT_EQ(member().experience, -200);
    EXPECT_EQ(stat(hero, 0), (StatValue{32, 32}));
    EXPECT_EQ(windows.statChangeText,
              u"Congratulations!¶Ann is now at level 1.¶HP has decreased by 8.¶Strength has decreased by 5.¶");
}

TEST_F(ExperienceTest, TopLevelAndTheTablesLastRowBoundTheLevel) {
    member().maximumLevel = 3;
    addExperience(world, player, 0, 5000);
    EXPECT_EQ(member().level, 3);
    EXPECT_EQ(member().experience, 5150 - 200);

    member().maximumLevel = 1000000;  // widened beyond the table: it still ends at the table's last row
    addExperience(world, player, 0, 2000000000);
    EXPECT_EQ(member().level, 10);
    member().minimumLevel = -1000000;
    addExperience(world, player, 0, -2100000000);
    EXPECT_EQ(member().level, 1);
}

// Experience a gain or a loss would take past what an amount holds stops at its bound (never the 32-bit low end,
// which a save does not hold); so does a threshold whose step is past it.
TEST_F(ExperienceTest, ExperiencePastTheLargestAmountIsHeldThere) {
    member().maximumLevel = 1;
    member().experience = 2147483000;
    addExperience(world, player, 0, 1000);
    EXPECT_EQ(member().experience, 2147483647);
    member().level = 1;  // the lowest of its range: no step down
    member().experience = -2147483647;
    addExperience(world, player, 0, -1);
    EXPECT_EQ(member().experience, -2147483647);
    member().experienceStep = 1 << 30;
    member().level = 4;
    EXPECT_EQ(experienceThreshold(member(), member().level), 2147483647);
}

TEST_F(ExperienceTest, ScriptSeesTheNewLevelAndStatisticsBeforeTheText) {
    std::vector<std::int32_t> seen;
    recorder.onScript = [&](const ScriptRun& run) {
        seen = {run.event,
                run.map,
                run.relateCharacter,
                member().level,
                stat(hero, 0).maximum,
                static_cast<std::int32_t>(windows.statChangeText.size())};
    };
    addExperience(world, player, 0, 120);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{hero, map, -1, 3, 48, 0}));
}

}  // namespace
}  // namespace yeb::test
