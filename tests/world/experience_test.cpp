// Experience and level steps, and the stat-change window they fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/error.h"
#include "base/text.h"
#include "combat_testing.h"
#include "world/experience.h"
#include "world/stat_change_text.h"

namespace yeb::test {
namespace {

struct ExperienceTest : CombatFixture {
    std::int32_t hero = -1;
    std::int32_t player = -1;
    void SetUp() override {
        addStatistics();
        hero = addFighter(50.0f, 50.0f, 40);
        player = addParty(map, {hero});
        windows[InterfaceWindowId::statChange].textRows = 4;  // as the program lays the window out
        meetAnn();
    }
    // Ann at level 2 of 1 to 10, 150 experience on a base of 100 and a step of 50; a new message.
    void meetAnn() {
        windows.statChangeText.clear();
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
    EXPECT_EQ(windows.statChangeText.lines,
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
    EXPECT_TRUE(windows.statChangeText.lines.empty());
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
    EXPECT_EQ(windows.statChangeText.lines,
              u"Congratulations!¶Ann is now at level 3.¶HP has increased by 8.¶Strength has increased by 5.¶"
              u"Ann is now at level 4.¶HP has increased by 8.¶Strength has increased by 5.¶");
    EXPECT_EQ(wrapWidths.size(), 1u) << "laid out once, when the gain ends";
    EXPECT_EQ(windows[InterfaceWindowId::statChange].lineCount, 8);
}

// The window's text as its glyphs read, a line break as "¶".
std::u16string shownText(const InterfaceWindow& w) {
    std::u16string text;
    for (const std::uint8_t glyph : w.glyphs) text += glyph == LineBreakCode ? u'¶' : char16_t(glyph + 32);
    return text;
}

// A gain of any size, a name of any length: the text is written only as far as its bound and laid out once (and
// the closing line with it), the window keeps six window-fulls of its four rows and the line that tells the
// levels in all, and the lines it keeps are the text's first, as an ordinary gain writes them.
TEST_F(ExperienceTest, ALongGainIsWrittenAndLaidOutOnceAndCutToSixWindowFulls) {
    recorder.layout = [](std::u16string_view text) {  // breaks where "¶" stands, no wrapping
        LaidOutText laid{.glyphs = {}, .lineCount = 1};
        for (const char16_t c : text) {
            laid.glyphs.push_back(c == u'¶' ? LineBreakCode : static_cast<std::uint8_t>(c - 32));
            if (c == u'¶') ++laid.lineCount;
        }
        return laid;
    };
    struct Case {
        const char* what;
        std::function<void()> gain;
        std::int32_t levels;
        std::int32_t lines;  // of the window
        std::size_t layouts;
    };
    const Case cases[] = {
        {"eight levels in two gains: 25 lines and the empty last one, cut as the window is laid out",
         [&] {
             member().maximumLevel = 6;
             addExperience(world, player, 0, 1);  // levels 3 to 6: 14 lines, every one shown
             EXPECT_EQ(windows[InterfaceWindowId::statChange].lineCount, 14);
             member().maximumLevel = 10;
             addExperience(world, player, 0, 0);
         },
         8, 25, 3},
        {"398 levels in one gain, cut as it is written",
         [&] {
             member().statTable = LevelTable(1, 400, 3);
             member().maximumLevel = 400;
             for (std::int32_t level = 1; level <= 400; ++level) member().statTable.at(level, 0) = 24 + 8 * level;
             addExperience(world, player, 0, 1);
         },
         398, 25, 2},
        {"one level of a member named by a million characters",
         [&] {
             member().name = std::u16string(1 << 20, u'a');
             member().maximumLevel = 3;
             addExperience(world, player, 0, 1);
         },
         1, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        meetAnn();
        member().experienceBase = 0;
        member().experienceStep = 0;
        member().experience = 0;
        recorder.scripts.clear();
        wrapWidths.clear();
        c.gain();
        const StatChangeText& text = windows.statChangeText;
        EXPECT_EQ(levelScripts(), c.levels) << "every level runs its script";
        EXPECT_EQ(text.levels, c.levels);
        EXPECT_LE(text.lines.size(), StatChangeTextBound + 1);
        EXPECT_EQ(wrapWidths.size(), c.layouts);
        const InterfaceWindow& w = windows[InterfaceWindowId::statChange];
        EXPECT_EQ(w.lineCount, c.lines);
        const std::u16string shown = shownText(w);
        const std::u16string closing =
            u"... and so on: " + toText(c.levels) + (c.levels == 1 ? u" level" : u" levels") + u" in all.¶";
        ASSERT_GE(shown.size(), closing.size());
        EXPECT_EQ(shown.substr(shown.size() - closing.size()), closing);
        const std::u16string kept = shown.substr(0, shown.size() - closing.size());
        EXPECT_EQ(kept, text.lines.substr(0, kept.size())) << "the text's first lines";
        EXPECT_EQ(std::count(shown.begin(), shown.end(), u'¶') + 1, c.lines);
    }
}

TEST_F(ExperienceTest, NegativeExperienceStepsDownToTheLowestLevel) {
    stat(hero, 0) = StatValue{40, 3};
    addExperience(world, player, 0, -500);  // -350: +150 at level 1 gives -200, and level 1 is the lowest
    EXPECT_EQ(member().level, 1);
    EXPECT_EQ(member().experience, -200);
    EXPECT_EQ(stat(hero, 0), (StatValue{32, 32}));
    EXPECT_EQ(windows.statChangeText.lines,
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
                static_cast<std::int32_t>(windows.statChangeText.lines.size())};
    };
    addExperience(world, player, 0, 120);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{hero, map, -1, 3, 48, 0}));
}

}  // namespace
}  // namespace yeb::test
