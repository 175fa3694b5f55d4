/*
 * Reads dynamic object type files, each written from a plan, and checks the look that comes out. A
 * plan names a version, frames and keyframes; the writer turns it into bytes and the reader turns
 * those into frames, key animations, expanded frames and bounds. Most cases sit on either side of
 * a version at which the format or its meaning changes. The rest cover files that end early and
 * steps that name a frame the look lacks.
 */
#include "game/dynamic_object_type_file.h"

#include "support/data_file_writer.h"
#include "type_file_testing.h"

namespace yeb {
namespace {

using namespace test;

// Writes the plan and reads it back under a fixed name. Tests that check errors call the reader
// themselves, because they need another name or altered bytes.
DynamicObjectType readLook(const DynamicObjectTypeSpec& plan) {
    return readDynamicObjectTypeFile(writeDynamicObjectTypeFile(plan), u"0.ydy", firstColour);
}

TEST(DynamicObjectTypeFile, Before100390OneFrameAndNoAnimation) {
    DynamicObjectTypeSpec plan;
    plan.version = 100389;
    // In order: picture, width 64, height 48, 4 columns, 2 rows, 7 cells and 80 ms for each cell.
    // The cells need not fill the grid, here 7 of 8.
    plan.frames = {{pictureBytes(1), 64, 48, 4, 2, 7, 80}};
    const DynamicObjectType look = readLook(plan);
    EXPECT_EQ(look.name, u"Look");
    ASSERT_EQ(look.frames.size(), 1u);
    EXPECT_EQ(look.frames[0].image, pictureBytes(1));
    EXPECT_EQ(look.frames[0].columns, 4);
    EXPECT_EQ(look.frames[0].rows, 2);
    EXPECT_EQ(look.frames[0].cells, 7);
    EXPECT_EQ(look.frames[0].cellMs, 80);
    EXPECT_EQ(look.frameMs, 100);
    EXPECT_TRUE(look.keyAnimations.empty());
    // The one still step of a look without keyframes, and bounds of half the frame about the origin.
    ASSERT_EQ(look.expandedFrames.size(), 1u);
    // Only the fields whose value is not the default are set. The steps are compared whole, so a
    // change to any other default of AnimationStep matters here too.
    AnimationStep still;
    still.tweenFlags = -1;
    still.colour = -1;
    still.scale = 1.0f;
    still.orientation = identityQuaternion();
    EXPECT_EQ(stepsOf(look.expandedFrames, 0), std::vector<AnimationStep>{still});
    // Half of 64 to the left and right, half of 48 above and below.
    EXPECT_EQ(look.boundsLeft, -32.0f);
    EXPECT_EQ(look.boundsTop, -24.0f);
    EXPECT_EQ(look.boundsRight, 32.0f);
    EXPECT_EQ(look.boundsBottom, 24.0f);
}

TEST(DynamicObjectTypeFile, FramesGetARadiusOfThreeQuartersOfTheirLargerSide) {
    DynamicObjectTypeSpec plan;
    // The larger side is the width in one frame and the height in the other: 64 * 0.75 = 48 and 21
    // * 0.75 = 15.75. The first has no picture, and its radius comes from the stored size all the
    // same.
    plan.frames = {{{}, 64, 32}, {pictureBytes(2), 10, 21}};
    const DynamicObjectType look = readLook(plan);
    EXPECT_EQ(look.frames[0].radius, 48.0f);
    EXPECT_EQ(look.frames[1].radius, 15.75f);
    EXPECT_EQ(look.frames[1].image, pictureBytes(2));
}

TEST(DynamicObjectTypeFile, StepFieldsArriveWithTheirVersions) {
    // The values differ from what the reader fills in for an absent field, so a field read too
    // early or too late is noticed. The orientation has length 1, as 0.36 + 0.64 = 1.
    AnimationStepSpec stored{.track = 3,
                             .tweenFlags = 8,
                             .frameIndex = 0,
                             .x = 5,
                             .y = -6,
                             .z = 7,
                             .colour = 0x11223344,
                             .scale = 2.5f,
                             .orientation = {0.0f, 0.6f, 0.0f, 0.8f}};
    struct Case {
        std::int32_t version;
        std::int32_t tweenFlags;
        std::int32_t colour;
        float scale;
        Quaternion orientation;
    };
    // At 100398 flags, colour, scale and orientation all take their defaults. Flags and colour are
    // there at 100399, scale at 100400, and orientation in the case for 100422. Track and position
    // are expected in every version.
    for (const Case& c :
         {Case{100398, -1, -1, 1.0f, identityQuaternion()}, Case{100399, 8, 0x11223344, 1.0f, identityQuaternion()},
          Case{100400, 8, 0x11223344, 2.5f, identityQuaternion()},
          Case{100422, 8, 0x11223344, 2.5f, {0.0f, 0.6f, 0.0f, 0.8f}}}) {
        DynamicObjectTypeSpec plan;
        plan.version = c.version;
        plan.keyframes = {{stored}};
        plan.frameMs = 40;
        const DynamicObjectType look = readLook(plan);
        ASSERT_EQ(look.keyAnimations.size(), 1u);
        const AnimationStep& step = look.keyAnimations[0].steps.at(0);
        EXPECT_EQ(step.track, 3);
        EXPECT_EQ(step.x, 5);
        EXPECT_EQ(step.y, -6);
        EXPECT_EQ(step.z, 7);
        EXPECT_EQ(step.tweenFlags, c.tweenFlags) << c.version;
        EXPECT_EQ(step.colour, c.colour) << c.version;
        EXPECT_EQ(step.scale, c.scale) << c.version;
        EXPECT_EQ(step.orientation, c.orientation) << c.version;
        EXPECT_EQ(look.frameMs, 40);
    }
}

// A step's fields are checked together; a file that ends among them still names the field it lacks and where.
// The step count allows no cut shorter than the smallest step (20 bytes).
TEST(DynamicObjectTypeFile, AFileEndingInAStepNamesTheFieldItLacks) {
    DynamicObjectTypeSpec plan;
    plan.keyframes = {{{.track = 1}}};
    const Bytes whole = writeDynamicObjectTypeFile(plan);
    plan.keyframes[0][0].track = 0x5A;
    // Two files that differ only in the track show where the step begins, without writing the
    // layout of the file into the test.
    const std::size_t step = firstDifference(whole, writeDynamicObjectTypeFile(plan));
    // Cuts on and between the 4-byte boundaries. With 23 bytes kept, 23 % 4 = 3 bytes remain of
    // the number at step + 20, and the error must name that place, not the start of the step.
    for (const std::size_t kept : {20u, 23u, 30u, 44u, 47u}) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(step + kept));
        const std::u16string error = errorText([&] { readDynamicObjectTypeFile(cut, u"0.ydy", firstColour); });
        EXPECT_NE(error.find(pastEnd(4, kept % 4, step + kept - kept % 4)), std::u16string::npos)
            << kept << ": " << toUtf8(error);
    }
}

TEST(DynamicObjectTypeFile, Before100410PositionAndColourKeysAlsoCarryScale) {
    struct Case {
        std::int32_t version;
        std::int32_t stored;
        std::int32_t read;
    };
    // Below 100410 a stored 1, 2 or 3 is read as 7, so either bit brings in the other as well as
    // the 4. A 4 or 8 alone, and 0, are left as they are; -1 has all bits set and cannot gain one.
    // From 100410 on the 1 stays 1.
    for (const Case& c : {Case{100409, 1, 7}, Case{100409, 2, 7}, Case{100409, 3, 7}, Case{100409, 4, 4},
                          Case{100409, 8, 8}, Case{100409, -1, -1}, Case{100409, 0, 0}, Case{100410, 1, 1}}) {
        DynamicObjectTypeSpec plan;
        plan.version = c.version;
        plan.keyframes = {{AnimationStepSpec{.tweenFlags = c.stored}}};
        EXPECT_EQ(readLook(plan).keyAnimations[0].steps[0].tweenFlags, c.read) << c.version << " " << c.stored;
    }
}

TEST(DynamicObjectTypeFile, AKeyframeWithoutStepsHoldsNone) {
    DynamicObjectTypeSpec plan;
    // The empty keyframes before and after keep their places, so the one with a step is still at
    // index 1.
    plan.keyframes = {{}, {AnimationStepSpec{.track = 1}}, {}};
    plan.frameMs = 70;
    const DynamicObjectType look = readLook(plan);
    ASSERT_EQ(look.keyAnimations.size(), 3u);
    EXPECT_TRUE(look.keyAnimations[0].steps.empty());
    EXPECT_EQ(look.keyAnimations[1].steps.size(), 1u);
    EXPECT_EQ(look.frameMs, 70);
}

TEST(DynamicObjectTypeFile, AStepOnAMissingFrameIsAnErrorNamingTheFile) {
    DynamicObjectTypeSpec plan;
    // The plan's own frames end at index 0, so 1 is the first index out of range.
    plan.keyframes = {{AnimationStepSpec{.frameIndex = 1}}};
    expectError([&] { readDynamicObjectTypeFile(writeDynamicObjectTypeFile(plan), u"4.ydy", firstColour); },
                err::Subscript, u"4.ydy");
    // Without keyframes the still step needs a frame.
    plan.frames.clear();
    plan.keyframes.clear();
    // A look without keyframes gets one still step, which refers to a frame. With no frames
    // either, that step fails just like a stored one.
    expectError([&] { readDynamicObjectTypeFile(writeDynamicObjectTypeFile(plan), u"5.ydy", firstColour); },
                err::Subscript, u"5.ydy");
}

}  // namespace
}  // namespace yeb
