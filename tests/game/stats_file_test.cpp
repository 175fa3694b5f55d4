/*
 * Checks that a statistics file fills the table of definitions and the global scripts 2 and 3.
 * Most tests go through load, which writes a plan to bytes and reads them into an empty Loaded.
 * Those about earlier contents call loadStatsFile on a table that already holds entries.
 */
#include "game/stats_file.h"

#include "support/data_file_writer.h"
#include "type_file_testing.h"

namespace yeb {
namespace {

using namespace test;

struct Loaded {
    std::vector<StatDefinition> stats;
    std::array<Script, GlobalScriptCount> scripts;
};

Loaded load(const StatsSpec& plan) {
    Loaded loaded;
    loadStatsFile(writeStatsFile(plan), loaded.stats, loaded.scripts);
    return loaded;
}

TEST(StatsFile, ReadsTheDefinitionsAndSystemScriptsTwoAndThree) {
    StatsSpec plan = statsNamed(3);
    plan.stats[1].icon = pictureBytes(4);
    plan.stats[1].secondText = u"Strength";
    const Loaded loaded = load(plan);
    ASSERT_EQ(loaded.stats.size(), 3u);
    EXPECT_EQ(loaded.stats[2].name, u"S2");
    EXPECT_EQ(loaded.stats[2].id, recordId(makeIdentifier(140)));
    EXPECT_EQ(loaded.stats[1].icon, pictureBytes(4));
    EXPECT_EQ(loaded.stats[1].secondText, u"Strength");
    EXPECT_TRUE(loaded.stats[0].icon.empty());
    EXPECT_EQ(loaded.scripts[2], scriptCalling(u"StatChanged"));
    EXPECT_EQ(loaded.scripts[3], scriptCalling(u"Damage"));
    EXPECT_EQ(loaded.scripts[4], Script{});
}

TEST(StatsFile, SystemScriptTwoIsEmptyUpTo100387) {
    // These are the two sides of the limit: 100387 is the last version that leaves script 2 empty,
    // 100388 the first that keeps it.
    for (std::int32_t version : {100387, 100388}) {
        StatsSpec plan = statsNamed(1);
        plan.version = version;
        // Gives the script blocks as well as lines, so that both lists can be seen to be dropped
        // or kept.
        plan.statChangeScript.blocks.push_back({});
        plan.statChangeScript.blocks.push_back({});
        const Loaded loaded = load(plan);
        EXPECT_EQ(loaded.scripts[2].lines.empty(), version == 100387) << version;
        EXPECT_EQ(loaded.scripts[2].blocks.empty(), version == 100387) << version;
        EXPECT_EQ(loaded.scripts[3], scriptCalling(u"Damage")) << version;
    }
}

TEST(StatsFile, ANewerFileNamesBothVersions) {
    StatsSpec plan = statsNamed(1);
    plan.version = 100446;
    expectError(
        [&] { load(plan); }, err::Custom,
        u"Data file is too new for this version of MapYeb.\r\nVersion Expected: 100445\r\nVersion Required: 100446");
}

TEST(StatsFile, NoDefinitionsLeaveAnEmptyTable) {
    Loaded loaded;
    // Four old entries have to go: a count of zero empties the table.
    loaded.stats.resize(4);
    loadStatsFile(writeStatsFile(statsNamed(0)), loaded.stats, loaded.scripts);
    EXPECT_TRUE(loaded.stats.empty());
}

TEST(StatsFile, AFileThatFailsChangesNothing) {
    Loaded loaded = load(statsNamed(2));
    Bytes cut = writeStatsFile(statsNamed(5));
    // Only the last three bytes are missing, so the reader fails late. The table must still hold
    // its two old entries, not some of the five new ones.
    cut.resize(cut.size() - 3);
    expectError([&] { loadStatsFile(cut, loaded.stats, loaded.scripts); }, err::InputPastEnd, u"STATS.ydt");
    EXPECT_EQ(loaded.stats.size(), 2u);
}

}  // namespace
}  // namespace yeb
