/*
 * Checks how script run records are built, which object a call frame is bound to, and how a
 * finished wait turns back into a run. The construction rules are settled at compile time, so
 * breaking one stops the build instead of failing a test. The binding tests share a helper that
 * binds a new frame and returns its object fields as one comparable value. The last test fills a
 * wait record by hand and compares the resulting run as a whole.
 */
#include "script/runtime_records.h"

#include <gtest/gtest.h>

namespace yeb {
namespace {

// The records built by naming their fields refuse a list of values in field order, whatever its first value.
template <class Record>
concept BuiltInFieldOrder = requires {
    Record{NamedFieldsOnly<Record>{}, ScriptOwnerKind::zone};
}
|| requires {
    Record{{}, ScriptOwnerKind::zone};
}
|| requires {
    Record{NamedFieldsOnly<Record>{}, Variant()};
}
|| requires {
    Record{{}, Variant()};
};
// The concept holds as soon as one of its four positional forms compiles, so its negation demands
// that all four are refused.
static_assert(!BuiltInFieldOrder<ScriptRun>);
static_assert(!BuiltInFieldOrder<WaitRequest>);
// Naming fields must still compile; otherwise the refusals above would also hold for a record that
// cannot be built at all.
static_assert(
    requires { ScriptRun{.event = 2}; } && requires { WaitRequest{.waitMs = Variant()}; });

// The tests fill this by position, so the member order must match the return list in bound().
struct Bound {
    std::int32_t zone, character, vehicle, door, turret, spawn, item;
    friend bool operator==(const Bound&, const Bound&) = default;
};

// Starts from a new frame, so a field that bindOwner leaves alone shows its default, which the
// tests expect to be NoObject.
Bound bound(ScriptOwnerKind kind, std::int32_t ownerIndex, std::int32_t event) {
    CallFrame frame;
    bindOwner(frame, kind, ownerIndex, event);
    return {frame.thisZone,   frame.thisCharacter, frame.thisVehicle, frame.thisDoor,
            frame.thisTurret, frame.thisSpawn,     frame.thisItem};
}

TEST(BindOwner, SetsTheFrameFieldOfTheOwnerKind) {
    constexpr std::int32_t n = NoObject;
    EXPECT_EQ(bound(ScriptOwnerKind::zone, 4, 9), (Bound{4, n, n, n, n, n, n}));
    EXPECT_EQ(bound(ScriptOwnerKind::character, 4, 9), (Bound{n, 4, n, n, n, n, n}));
    EXPECT_EQ(bound(ScriptOwnerKind::vehicle, 4, 9), (Bound{n, n, 4, n, n, n, n}));
    EXPECT_EQ(bound(ScriptOwnerKind::door, 4, 9), (Bound{n, n, n, 4, n, n, n}));
    EXPECT_EQ(bound(ScriptOwnerKind::turret, 4, 9), (Bound{n, n, n, n, 4, n, n}));
    EXPECT_EQ(bound(ScriptOwnerKind::spawn, 4, 9), (Bound{n, n, n, n, n, 4, n}));
    EXPECT_EQ(bound(ScriptOwnerKind::item, 4, 9), (Bound{n, n, n, n, n, n, 4}));
    EXPECT_EQ(bound(ScriptOwnerKind::map, 0, 9), (Bound{n, n, n, n, n, n, n}));
    EXPECT_EQ(bound(ScriptOwnerKind::field, 4, 9), (Bound{n, n, n, n, n, n, n}));
}

// System scripts about a character or vehicle take it from the event argument; the others get none.
TEST(BindOwner, SystemScriptsTakeTheirSubjectFromTheEvent) {
    constexpr std::int32_t n = NoObject;
    // Here the owner index selects the script and is not bound itself: script 2 with event 6 gives
    // character 6.
    for (std::int32_t number : {2, 3, 5, 8}) {
        EXPECT_EQ(bound(ScriptOwnerKind::system, number, 6), (Bound{n, 6, n, n, n, n, n})) << number;
    }
    // The special value passes through as the character unchanged.
    EXPECT_EQ(bound(ScriptOwnerKind::system, 3, CharacterReadingZero).character, CharacterReadingZero);
    for (std::int32_t number : {6, 9}) {
        EXPECT_EQ(bound(ScriptOwnerKind::system, number, 6), (Bound{n, n, 6, n, n, n, n})) << number;
    }
    for (std::int32_t number : {0, 1, 4, 7, 10}) {
        EXPECT_EQ(bound(ScriptOwnerKind::system, number, 6), (Bound{n, n, n, n, n, n, n})) << number;
    }
}

// A resumption carries on where the run waited, about what its frame was about, with its resume argument.
TEST(ResumptionOf, TakesTheWaitRecordAndItsFrame) {
    WaitRecord record;
    record.ownerKind = ScriptOwnerKind::turret;
    record.ownerIndex = 2;
    record.event = 5;
    record.resumeLine = 7;
    record.resumeArgument = 44;
    record.waitCharacter = 9;  // what the wait waits for is no part of the run
    record.frame.map = 3;
    record.frame.relateCharacter = RelatedIsItem;
    record.frame.relateVehicle = 11;
    record.frame.relateTurret = 12;
    record.frame.relateItem = 13;
    record.frame.thisTurret = 2;
    // The numbers differ between the run's fields, so a swapped pair would show: resumeLine 7 must
    // arrive as startLine, and 44 as the argument.
    EXPECT_EQ(resumptionOf(record), (ScriptRun{.ownerKind = ScriptOwnerKind::turret,
                                               .ownerIndex = 2,
                                               .event = 5,
                                               .map = 3,
                                               .relateCharacter = RelatedIsItem,
                                               .relateVehicle = 11,
                                               .relateTurret = 12,
                                               .relateItem = 13,
                                               .startLine = 7,
                                               .resumeArgument = 44}));
}

}  // namespace
}  // namespace yeb
