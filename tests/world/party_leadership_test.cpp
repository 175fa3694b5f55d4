/*
 * Checks how control of a party passes between its members and what becomes of the chain of
 * followers when it does. Each test starts from the same chain of three, calls setPartyLeader or
 * detachPartyMember, and then reads the controlled slot, the follow targets, the AI fields or the
 * old leader's position. Two kinds of index meet here: controlledMember is a slot in the party,
 * while followTarget is a character index, and -1 stands for none in both.
 */
#include "world/party_leadership.h"

#include "world/character_steps.h"
#include "world/command_word.h"
#include "world/spatial_index.h"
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
        // The followers start with the AI switched on and a state of 2, so a 0 read later proves
        // that the call cleared the field.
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
    // Member 1 trades places with the leader: member 0 takes chars[1] as its target, and member 2,
    // which followed member 1, is passed on to member 0. The order 0, 1, 2 becomes 1, 0, 2.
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
    // The old leader stood at (50.7, 61.0), in column 1 and row 1 of the 32-pixel cells, whose
    // centre is 32 + 16 = 48 both ways.
    EXPECT_EQ(member(0).x, 48.0f);
    EXPECT_EQ(member(0).y, 48.0f);
}

// The old leader is put on the centre of its cell only where nothing stands in the way: a post reaching into the
// centred box keeps it where it stood, and a character already caught in one may still be centred out of it.
TEST_F(PartyLeadershipTest, TheOldLeaderIsNeverCentredIntoASolid) {
    addScenery(0, makeRect(60, 40, 100, 70), 64);  // the centred box, (36, 40) - (60, 64), would touch it at x 60
    reindexMap(world, 0);
    setPartyLeader(world, player, 1);
    EXPECT_EQ(member(0).x, 48.0f) << "flush beside it is no overlap";
    // Control returns to member 0 first, so that the next call treats it as the old leader again.
    setPartyLeader(world, player, 0);
    state.maps[0].sceneries[0].rect = makeRect(58, 40, 100, 70);
    reindexMap(world, 0);
    // At x 44 the box ends at 56, clear of the post at 58. Centred on 48 it would end at 60 and
    // overlap by 2, so neither coordinate may change.
    member(0).x = 44.0f;
    member(0).y = 61.0f;
    setPartyLeader(world, player, 1);
    EXPECT_EQ(member(0).x, 44.0f);
    EXPECT_EQ(member(0).y, 61.0f);
    EXPECT_EQ(member(0).collisionBox, characterBox(44.0f, 61.0f));
    setPartyLeader(world, player, 0);
    member(0).x = 52.0f;  // its box reaches 6 pixels into the post; centring takes it 4 of them out
    member(0).y = 48.0f;
    setPartyLeader(world, player, 1);
    EXPECT_EQ(member(0).x, 48.0f);
    EXPECT_EQ(member(0).y, 48.0f);
    EXPECT_EQ(member(0).collisionBox, characterBox(48.0f, 48.0f)) << "the box follows the centring";
}

TEST_F(PartyLeadershipTest, ANewLeaderThatFollowedNobodyKeepsItsFollowers) {
    // Without a target of its own the new leader has no place in a chain to hand over, so member 2
    // stays behind it.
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
    // There is no old leader to centre or to put behind the new one, so member 0 stays at 50.7 and
    // member 1 goes on following it.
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
    // Cleared beforehand, so the checks below prove that detaching switches following on even for
    // a member out of play.
    member(1).autoMoveStyle = 0;
    member(1).aiEnabled = 0;
    // Gives the leader a target, so that handing it on to member 1 can be told apart from merely
    // clearing it.
    member(0).followTarget = chars[2];
    detachPartyMember(world, player, 0);
    EXPECT_EQ(state.players[0].controlledMember, -1);
    EXPECT_EQ(member(1).autoMoveStyle, command::Follow);
    EXPECT_EQ(member(1).aiEnabled, 1);
    EXPECT_EQ(member(1).followTarget, chars[2]);
}

TEST_F(PartyLeadershipTest, DetachingAMemberNobodyFollowsOnlyClearsItsTarget) {
    // Member 2 ends the chain, so no follower needs a new target.
    detachPartyMember(world, player, 2);
    EXPECT_EQ(member(2).followTarget, -1);
    EXPECT_EQ(member(1).followTarget, chars[0]);
    EXPECT_EQ(state.players[0].controlledMember, 0);
    EXPECT_EQ(member(2).autoMoveStyle, command::Follow);
}

}  // namespace
}  // namespace yeb::test
