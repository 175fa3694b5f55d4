// The states a fall leaves the party in, played headless as a player meets them: a member felled in the
// village is stood up by a night at the inn and takes the lead again; a leader who lies fallen while another
// member stands hands the lead over with E; and a party wholly defeated reads the defeat, then reaches the main
// menu with Escape and loads the game it saved. Each run starts from a copy of the demo whose new game places
// the party before the innkeeper (facing her) with the elder's welcome skipped, and fells whom the story needs.
#include <gtest/gtest.h>

#include <cstdlib>

#include "demo_digest.h"
#include "demo_testing.h"
#include "story_keys.h"

namespace yeb::test {
namespace {

// One member on the cell before the innkeeper, the other a cell west of it; then the lines the run's story
// wants.
struct FallenSources {
    DemoSourcesCopy copy;

    FallenSources(const std::string& beforeTheInnkeeper, const std::string& afterPlacing) {
        const std::string other = beforeTheInnkeeper == "P0" ? "P1" : "P0";
        const std::string place = "Char(\"" + other + "\").Position(\"village\", 800, 832, 0, \"north\")\n" +
                                  "Char(\"" + beforeTheInnkeeper +
                                  "\").Position(\"village\", 832, 832, 0, \"north\")\n" + afterPlacing;
        EXPECT_TRUE(copy.replace("scripts/new_game.txt", "Char(\"P0\")." + NewGamePlacement, place));
        EXPECT_TRUE(copy.replace("scripts/village_arrival.txt", "IF TalkedToElder = 0", "IF TalkedToElder = 1"));
    }
};

// The kept state's value for a party member ("P0", "P1") found by its name, or for any other line.
std::string fallenValue(const std::string& state, const std::string& path, const std::string& name) {
    std::string line = path;
    if (path == "P0" || path == "P1") line = digestPathNamed(state, "map[0].character[", path).value_or("no " + path);
    return digestValue(state, line, name).value_or("none");
}

float memberY(const std::string& state, const std::string& member) {
    return std::strtof(fallenValue(state, member, "y").c_str(), nullptr);
}

struct FallenCheck {
    std::string path;
    std::string name;
    std::string value;
};

// Plays the steps end to end and checks the kept state at the end of each; gives the run for more checks.
DemoRun playFallen(const FallenSources& sources,
                   const std::vector<std::pair<StoryKeys, std::vector<FallenCheck>>>& steps) {
    Story story;
    story.add(partyKeys().wait(8));  // the new game settles
    for (const auto& step : steps) story.add(step.first);
    const DemoRun run = playDemo(sources.copy.path, story.script, story.ends);
    EXPECT_EQ(run.snapshots.size(), story.ends.size()) << "the run ended early:\n" << run.lastDigest;
    for (std::size_t i = 0; i < steps.size() && i + 1 < run.snapshots.size(); ++i) {
        const std::string& state = run.snapshots[i + 1].state;
        for (const FallenCheck& c : steps[i].second) {
            EXPECT_EQ(fallenValue(state, c.path, c.name), c.value) << "step " << i << ": " << c.path << ' ' << c.name;
        }
    }
    return run;
}

TEST(DemoFallen, ANightAtTheInnStandsAFallenMemberUpAndSheLeadsAgain) {
    const FallenSources sources("P1", "SET Char(\"P0\").HP = 0");
    const DemoRun run = playFallen(
        sources, {
                     {partyKeys().wait(2),
                      {{"P0", "state", "3"}, {"P0", "stat[0].current", "0"}, {"player[0]", "controlledMember", "1"}}},
                     // Bram talks to the innkeeper, stays the night and hears the morning's word.
                     {partyKeys().press("Return").wait(70).press("Return").wait(70).press("Return").wait(40),
                      {{"game", "currentScreen", "0"},
                       {"player[0]", "money", "200000"},
                       {"P0", "stat[0].current", "30"},
                       {"P0", "state", "0"},
                       {"player[0]", "controlledMember", "1"}}},
                     {partyKeys().press("E").wait(10), {{"player[0]", "controlledMember", "0"}}},
                     {partyKeys().walk("Down", 64.0f).wait(10), {{"player[0]", "controlledMember", "0"}}},
                 });
    ASSERT_EQ(run.snapshots.size(), 5u);
    EXPECT_GT(memberY(run.snapshots[4].state, "P0"), memberY(run.snapshots[3].state, "P0") + 32.0f)
        << "Ayla, leading, walks south";
}

// A script that takes the hit points to nothing by any of its words fells the member as a blow would: Ayla's
// maximum set to 0, Bram's current hit points set through his statistic; with both down the defeat is told.
TEST(DemoFallen, AScriptTakingTheHitPointsToNothingFellsTheMember) {
    const FallenSources sources("P1", "SET Char(\"P0\").MaxHP = 0\nSET Char(\"P1\").CurrentStat(\"HP\") = 0");
    playFallen(sources, {
                            {partyKeys().wait(2),
                             {{"P0", "state", "3"},
                              {"P0", "stat[0].maximum", "0"},
                              {"P1", "state", "3"},
                              {"P1", "stat[0].current", "0"},
                              {"window[0]", "shown", "-1"}}},
                        });
}

// The slot a move left behind is no one: a script still naming it takes its hit points to nothing or kills it, and
// nothing falls. It used to die as the leader: the party's chain was cut behind the leader in the woods, and its
// spawn was looked up at the copy's index.
// Brought back into the world, the slot is a character of its own, no member of the party: it falls alone.
TEST(DemoFallen, TheSlotALeaderLeftBehindDoesNotFall) {
    struct Case {
        const char* line;
        const char* slotState;
    };
    for (const Case& c : {Case{"SET Char(\"relate\").HP = 0", "0"}, Case{"SET Char(\"relate\").MaxHP = 0", "0"},
                          Case{"Char(\"relate\").Kill(1)", "0"},
                          Case{"SET Char(\"relate\").NonExistent = 0\nSET Char(\"relate\").HP = 0", "2"}}) {
        SCOPED_TRACE(c.line);
        DemoSourcesCopy copy;
        ASSERT_TRUE(copy.leaveTheLeadersSlot(c.line));
        const DemoRun run = playDemo(copy.path, "", {40});
        ASSERT_EQ(run.snapshots.size(), 1u) << run.lastDigest;
        const std::string& state = run.snapshots[0].state;
        EXPECT_EQ(digestValue(state, "map[0].character[3]", "state"), c.slotState);
        EXPECT_EQ(digestValue(run.lastDigest, "interface", "messages"), "0") << run.lastDigest;
        const std::string follower = digestPathNamed(state, "map[1].character[", "P1").value_or("no P1");
        const std::string leader = digestPathNamed(state, "map[1].character[", "P0").value_or("no P0");
        EXPECT_EQ("map[1].character[" + digestValue(state, follower, "followTarget").value_or("?") + "]", leader)
            << "Bram follows Ayla in the woods";
    }
}

// The menu greys its entries afresh when it is shown again: here a draught, drunk from the Items screen, fells
// Bram, and back on the menu Save Game is greyed, so four Downs from Items pass over it to Load Game.
TEST(DemoFallen, BackFromItemsTheMenuGreysSaveGameForAMemberFelledThere) {
    const FallenSources sources("P1", "");
    EXPECT_TRUE(sources.copy.replace("scripts/draught_used.txt", "Sound.Play(\"Chime\")",
                                     "Sound.Play(\"Chime\")\nSET Char(\"P1\").HP = 0"));
    playFallen(sources,
               {
                   // Items, the draught, Ayla drinks it.
                   {partyKeys()
                        .press("Escape")
                        .wait(20)
                        .press("Return")
                        .wait(20)
                        .press("Return")
                        .wait(20)
                        .press("Return")
                        .wait(20),
                    {{"P1", "stat[0].current", "0"}, {"P0", "stat[0].current", "30"}}},
                   {partyKeys().press("Escape").wait(20).press("Escape").wait(20), {{"game", "currentScreen", "8"}}},
                   {partyKeys().press("Down", 4).wait(40), {{"window[8]", "selectedItem", "6"}}},
               });
}

TEST(DemoFallen, ALeaderLyingFallenHandsTheLeadToTheMemberWhoStands) {
    // Both fall, Ayla last, so that she keeps the lead; then Bram alone is stood up. No defeat box here.
    const FallenSources sources("P1", "SET Char(\"P1\").HP = 0\nSET Char(\"P0\").HP = 0\nSET Char(\"P1\").HP = 40");
    EXPECT_TRUE(sources.copy.replace("scripts/defeat.txt", "MsgBox.Show", "' MsgBox.Show"));
    const DemoRun run = playFallen(
        sources,
        {
            {partyKeys().wait(2), {{"P0", "state", "3"}, {"P1", "state", "0"}, {"player[0]", "controlledMember", "0"}}},
            {partyKeys().press("E").wait(10), {{"player[0]", "controlledMember", "1"}}},
            {partyKeys().walk("Down", 64.0f).wait(10), {{"player[0]", "controlledMember", "1"}}},
        });
    ASSERT_EQ(run.snapshots.size(), 4u);
    EXPECT_GT(memberY(run.snapshots[3].state, "P1"), memberY(run.snapshots[2].state, "P1") + 32.0f)
        << "Bram, leading, walks south";
}

TEST(DemoFallen, AfterADefeatEscapeOpensTheMenuAndTheSavedGameLoads) {
    // The innkeeper's word fells the whole party here.
    const FallenSources sources("P0", "");
    EXPECT_TRUE(sources.copy.replace("scripts/inn_talk.txt", "Inn.Show(",
                                     "SET Char(\"P1\").HP = 0\nSET Char(\"P0\").HP = 0\n' Inn.Show("));
    playFallen(sources,
               {
                   {partyKeys().press("Escape").wait(20).saveInFirstSlot(), {{"game", "saveCount", "1"}}},
                   {partyKeys().press("Return").wait(10).press("Escape").wait(10), {{"game", "currentScreen", "0"}}},
                   {partyKeys().press("Return").wait(20),
                    {{"P0", "stat[0].current", "0"}, {"P1", "stat[0].current", "0"}, {"window[0]", "shown", "-1"}}},
                   // The defeat read, its box goes; Escape then opens the menu.
                   {partyKeys().wait(80).press("Return").wait(10), {{"window[0]", "shown", "none"}}},
                   {partyKeys().press("Escape").wait(20), {{"game", "currentScreen", "8"}}},
                   {partyKeys().loadFirstSlot(),
                    {{"game", "currentScreen", "21"},
                     {"P0", "state", "0"},
                     {"P0", "stat[0].current", "30"},
                     {"P1", "state", "0"},
                     {"P1", "stat[0].current", "40"}}},
               });
}

}  // namespace
}  // namespace yeb::test
