/*
 * Checks what reading and assigning the members of a party member does to its party entry and to
 * the character it stands for. The fixture links three cave characters with three entries of
 * player 0 in both directions: Ann leads, Bob follows her and Cid is out of play. Tests go through
 * call(), then look at the entry and the character separately, because a change to one need not
 * reach the other.
 */
#include <gtest/gtest.h>

#include "object_fixture.h"

namespace yeb::test {
namespace {

// Party members are reached by reference (the player and the member number), as the Main words give them.
struct PartyMemberMembersTest : ObjectFixture {
    PartyMemberMembersTest() {
        for (const char16_t* name : {u"Ann", u"Bob", u"Cid"}) {
            Character& c = cave().characters.emplace_back();
            c.name = name;
            c.playerIndex = 0;
            c.followTarget = -1;
        }
        cave().characters[0].x = 40;
        cave().characters[1].x = 70;
        cave().characters[1].direction = 4;
        cave().characters[1].followTarget = 0;
        // Cid has an entry in the party although he is not in play, so InParty reads 0 for him
        // until he joins.
        cave().characters[2].nonExistent = 1;
        Player& player = state.players[0];
        player.mapIndex = 1;
        player.controlledMember = 0;
        player.party.resize(3);
        for (std::int32_t i = 0; i < 3; ++i) {
            PartyMember& member = player.party[static_cast<std::size_t>(i)];
            member.character = i;
            member.level = 1;
            member.minimumLevel = 1;
            member.maximumLevel = 3;
            // With base 10 and step 10 the threshold is 10 + 10 * level: 20 at level 1 and 30 at
            // level 2.
            member.experienceBase = 10;
            member.experienceStep = 10;
            member.statTable = LevelTable(1, 3, 0);
            cave().characters[static_cast<std::size_t>(i)].member = i;
        }
    }
    std::string call(std::int32_t member, std::u16string_view word, bool assign = false, Variant value = Variant()) {
        try {
            // The value is the member number and the owner is player 0; a number past the party,
            // such as 3, comes back as "fault 9".
            const ScriptValue object{ScriptValueKind::partyMember, Variant::fromLong(member), Variant::fromLong(0)};
            return describe(engine.members().invokeMember(word, object, {}, assign, value).value);
        } catch (const Error& e) {
            return "fault " + std::to_string(e.number());
        }
    }
    PartyMember& member(std::size_t i) { return state.players[0].party[i]; }
};

TEST_F(PartyMemberMembersTest, ExperienceAndName) {
    EXPECT_EQ(call(0, u"ExperienceNextLevel"), "Long 20");
    EXPECT_EQ(call(0, u"ExperienceNextLevel", true, Variant::fromLong(5)), "fault -1");
    call(0, u"Experience", true, Variant::fromLong(0));
    EXPECT_EQ(member(0).level, 1);                        // 0 is not below the level
    // 75 - 20 leaves 55 at level 2, and 55 - 30 leaves 25 at level 3, the maximum, where the rest
    // stays as experience.
    call(0, u"Experience", true, Variant::fromLong(75));  // 20 to leave level 1, 30 to leave 2, then the top
    EXPECT_EQ(member(0).level, 3);
    EXPECT_EQ(call(0, u"Experience"), "Long 25");
    EXPECT_EQ(call(0, u"Experience", true, Variant::fromDouble(3e10)), "fault 6");
    // At level 4 the threshold would be 10 + 4 * 2^30, beyond a 32-bit Long, so it is held at the
    // largest one.
    member(1).experienceStep = 1 << 30;
    member(1).level = 4;
    EXPECT_EQ(call(1, u"ExperienceNextLevel"), "Long 2147483647");  // the threshold the world holds
    call(1, u"Name", true, Variant::fromLong(7));
    EXPECT_EQ(call(1, u"Name"), "String 7");
    EXPECT_EQ(cave().characters[1].name, u"Bob");  // the character keeps its own name
    EXPECT_EQ(call(3, u"Name"), "fault 9");
    EXPECT_EQ(call(0, u"Level"), "Empty");
}

TEST_F(PartyMemberMembersTest, JoiningFallsInBehindTheChainAndLeavingKeepsTheEntry) {
    EXPECT_EQ(call(0, u"InParty"), "Integer 1");
    EXPECT_EQ(call(2, u"InParty"), "Integer 0");
    call(2, u"InParty", true, Variant::fromString(u"yes"));
    const Character& cid = cave().characters[2];
    EXPECT_EQ(cid.nonExistent, 0);
    EXPECT_EQ(cid.followTarget, 1);  // Bob follows Ann, so Bob is the tail
    // The one who joins is put at the tail's place, x 70, and faces the same way.
    EXPECT_EQ(cid.x, 70.0f);
    EXPECT_EQ(cid.direction, 4);

    // Bob stands between Ann and Cid, so his leaving must close the gap, or Cid would follow
    // someone out of play.
    call(1, u"InParty", true, Variant::fromString(u"no"));
    EXPECT_EQ(cave().characters[1].nonExistent, 1);
    EXPECT_EQ(cave().characters[2].followTarget, 0);  // Bob's follower now follows whom Bob followed
    EXPECT_EQ(call(1, u"InParty", true, Variant::fromString(u"maybe")), "fault -1");
}

TEST_F(PartyMemberMembersTest, JoiningAloneTakesControl) {
    // With nobody in play there is no chain to join: Bob loses his old target, stays at his own x
    // and becomes the controlled member.
    for (Character& c : cave().characters) c.nonExistent = 1;
    state.players[0].controlledMember = -1;
    call(1, u"InParty", true, Variant::fromLong(1));
    EXPECT_EQ(cave().characters[1].followTarget, -1);
    EXPECT_EQ(cave().characters[1].x, 70.0f);
    EXPECT_EQ(state.players[0].controlledMember, 1);
}

}  // namespace
}  // namespace yeb::test
