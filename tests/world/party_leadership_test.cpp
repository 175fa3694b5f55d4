#include "world/party_leadership.h"

#include "world/command_word.h"
#include "world_testing.h"

namespace yeb::test {
namespace {

// Three members in a chain: 1 follows 0, 2 follows 1; member 0 is controlled.
struct PartyLeadershipTest : WorldFixture {
    std::int32_t player = -1;
    std::array<std::int32_t, 3> chars{};
    void SetUp() override {
        addMap(9, 9);
        chars = {addCharacter(0, 50.7f, 61.0f), addCharacter(0, 100.0f, 100.0f), addCharacter(0, 150.0f, 100.0f)};
        player = addParty(0, {chars[0], chars[1], chars[2]});
        follow(1, 0);
        follow(2, 1);
        for (const std::int32_t k : {1, 2}) {
            member(k).autoMoveStyle = member(k).aiBehaviour = command::Follow;
            member(k).aiEnabled = 1;
            member(k).aiState = 2;
        }
    }
    Character& member(std::int32_t k) { return character(0, chars[static_cast<std::size_t>(k)]); }
    void follow(std::int32_t k, std::int32_t target) {
        member(k).followTarget = chars[static_cast<std::size_t>(target)];
    }
};

TEST_F(PartyLeadershipTest, HandingControlDownTheChainKeepsItWhole) {
    setPartyLeader(world, player, 1);
    EXPECT_EQ(state.players[0].controlledMember, 1);
    EXPECT_EQ(member(0).followTarget, chars[1]);
    EXPECT_EQ(member(2).followTarget, chars[0]);
    EXPECT_EQ(member(1).followTarget, -1);
    EXPECT_EQ(member(1).aiEnabled, 0);
    EXPECT_EQ(member(1).autoMoveStyle, 0);
    EXPECT_EQ(member(1).aiBehaviour, 0);
    EXPECT_EQ(member(1).aiState, 0);
    EXPECT_EQ(member(0).autoMoveStyle, command::Follow);
    EXPECT_EQ(member(0).aiEnabled, 1);
    EXPECT_EQ(member(0).x, 48.0f);
    EXPECT_EQ(member(0).y, 48.0f);
}

TEST_F(PartyLeadershipTest, ANewLeaderThatFollowedNobodyKeepsItsFollowers) {
    member(1).followTarget = -1;
    setPartyLeader(world, player, 1);
    EXPECT_EQ(member(2).followTarget, chars[1]);
    EXPECT_EQ(member(0).followTarget, chars[1]);
}

TEST_F(PartyLeadershipTest, TheControlledMemberAgainOnlySnapsToItsCell) {
    setPartyLeader(world, player, 0);
    EXPECT_EQ(state.players[0].controlledMember, 0);
    EXPECT_EQ(member(0).x, 48.0f);
    EXPECT_EQ(member(0).followTarget, -1);
    EXPECT_EQ(member(0).aiEnabled, 0);
    EXPECT_EQ(member(1).followTarget, chars[0]);
}

TEST_F(PartyLeadershipTest, WithoutAControlledMemberTheNewOneJustTakesControl) {
    state.players[0].controlledMember = -1;
    setPartyLeader(world, player, 2);
    EXPECT_EQ(state.players[0].controlledMember, 2);
    EXPECT_EQ(member(2).followTarget, -1);
    EXPECT_EQ(member(0).x, 50.7f);
    EXPECT_EQ(member(1).followTarget, chars[0]);
}

TEST_F(PartyLeadershipTest, DetachingTheLeaderHandsControlToItsFirstFollowerStillInPlay) {
    detachPartyMember(world, player, 0);
    EXPECT_EQ(state.players[0].controlledMember, 1);
    EXPECT_EQ(member(1).followTarget, -1);  // the detached leader followed nobody
    EXPECT_EQ(member(1).aiEnabled, 0);
    EXPECT_EQ(member(0).followTarget, -1);
    EXPECT_EQ(member(0).aiEnabled, 0);
}

TEST_F(PartyLeadershipTest, DetachingTheLeaderWhoseOnlyFollowerIsOutOfPlayLeavesNoneInControl) {
    member(1).nonExistent = 1;
    member(1).autoMoveStyle = 0;
    member(1).aiEnabled = 0;
    member(0).followTarget = chars[2];
    detachPartyMember(world, player, 0);
    EXPECT_EQ(state.players[0].controlledMember, -1);
    EXPECT_EQ(member(1).autoMoveStyle, command::Follow);
    EXPECT_EQ(member(1).aiEnabled, 1);
    EXPECT_EQ(member(1).followTarget, chars[2]);
}

TEST_F(PartyLeadershipTest, DetachingAMemberNobodyFollowsOnlyClearsItsTarget) {
    detachPartyMember(world, player, 2);
    EXPECT_EQ(member(2).followTarget, -1);
    EXPECT_EQ(member(1).followTarget, chars[0]);
    EXPECT_EQ(state.players[0].controlledMember, 0);
    EXPECT_EQ(member(2).autoMoveStyle, command::Follow);
}

}  // namespace
}  // namespace yeb::test
