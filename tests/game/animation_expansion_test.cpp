#include "game/animation_expansion.h"

#include <cmath>
#include <random>

#include "base/paths.h"
#include "game/data_files.h"
#include "mathlib/binding/math_library.h"
#include "type_file_testing.h"

namespace yeb {
namespace {

using test::stepsOf;

// The test framework builds a new fixture for each test, so each one loads the math library for
// itself and shares no state with the others. Tests whose keys use frame index 1 must ask expand
// for two frames.
class AnimationExpansion : public ::testing::Test {
  protected:
    // A look of frames of 32 x 32 pixels (radius 24) with the given keyframes, expanded.
    DynamicObjectType expand(std::vector<std::vector<AnimationStep>> keyframes, int frameCount = 1) {
        DynamicObjectType type;
        type.frames.resize(static_cast<std::size_t>(frameCount));
        for (DynamicObjectFrame& frame : type.frames) {
            frame.width = frame.height = 32;
            frame.radius = 24.0f;
        }
        // The keyframes were taken by value, so moving the steps out leaves the caller's copy
        // whole.
        for (auto& steps : keyframes) type.keyAnimations.push_back({std::move(steps)});
        expandDynamicObjectAnimations(type, colourLerpOf(math));
        return type;
    }

    // A neutral key: white with every channel full, unit scale, no turn. Flags of -1 set every
    // bit, so the key takes part in all four groups (position, colour, scale, orientation); flags
    // of 0 take part in none, yet the track still gets its steps.
    static AnimationStep key(std::int32_t track, std::int32_t flags) {
        AnimationStep step;
        step.track = track;
        step.tweenFlags = flags;
        step.colour = -1;
        step.scale = 1.0f;
        step.orientation = identityQuaternion();
        return step;
    }

    MathLibrary math{MathLibrary::besideProgram()};
};

// The second key's flags are 3, which take in position and colour. Scale and orientation find no
// other key and are held from the first. The second keyframe already has a step for track 0 when
// its own key is reached, so that key is not copied in: the step keeps frame index 0 and flags 0
// where the first keyframe holds its key unchanged.
TEST_F(AnimationExpansion, ANextKeyTakesOnlyTheGroupsItTakesPartIn) {
    AnimationStep first = key(0, -1);
    first.colour = static_cast<std::int32_t>(0xA0F00000);
    first.scale = 0.5f;
    first.orientation = {0.0f, 0.0f, 0.6f, 0.8f};
    first.frameIndex = 1;
    AnimationStep second = key(0, 3);
    second.x = -1;
    second.colour = static_cast<std::int32_t>(0xFFF00000);
    second.scale = 1.1f;
    const DynamicObjectType type = expand({{first}, {second}}, 2);
    ASSERT_EQ(type.expandedFrames.size(), 2u);
    EXPECT_EQ(stepsOf(type.expandedFrames, 0), std::vector<AnimationStep>{first});
    ASSERT_EQ(stepsOf(type.expandedFrames, 1).size(), 1u);
    const AnimationStep made = stepsOf(type.expandedFrames, 1)[0];
    EXPECT_EQ(made.x, -1);
    EXPECT_EQ(made.colour, static_cast<std::int32_t>(0xFFF00000));
    EXPECT_EQ(made.scale, 0.5f);  // the second key's own scale is never used
    EXPECT_EQ(made.orientation, first.orientation);
    EXPECT_EQ(made.frameIndex, 0);
    EXPECT_EQ(made.tweenFlags, 0);
}

TEST_F(AnimationExpansion, PositionsBetweenKeysRoundHalfToEven) {
    struct Case {
        std::int32_t to;
        std::int32_t middle;
    };
    // The middle keyframe lies at half way, so the x values before rounding are 1.5, 0.5, -1.5 and
    // 2. The y target is twice as large, which puts its middle exactly on c.to with nothing to
    // round.
    for (const Case& c : {Case{3, 2}, Case{1, 0}, Case{-3, -2}, Case{4, 2}}) {
        AnimationStep from = key(0, -1);
        AnimationStep to = key(0, -1);
        to.x = c.to;
        to.y = 2 * c.to;
        const DynamicObjectType type = expand({{from}, {}, {to}});
        EXPECT_EQ(stepsOf(type.expandedFrames, 1).at(0).x, c.middle) << c.to;
        EXPECT_EQ(stepsOf(type.expandedFrames, 1).at(0).y, c.to) << c.to;
        EXPECT_EQ(stepsOf(type.expandedFrames, 2).at(0).x, c.to) << c.to;
    }
}

// With an empty keyframe between the two keys the fraction is 0.5: scale gives 0.5 * 0.5 + 1.5 *
// 0.5 = 1, and half of a half turn is a quarter turn, whose z and w are both the root of one half.
// Only the orientation gets a tolerance, as its value comes from trigonometry in floats.
TEST_F(AnimationExpansion, ColourScaleAndOrientationInterpolateAsTheLibraryDoes) {
    AnimationStep from = key(0, -1);
    from.colour = 0x000000FF;
    from.scale = 0.5f;
    AnimationStep to = key(0, -1);
    to.colour = 0;
    to.scale = 1.5f;
    to.orientation = {0.0f, 0.0f, 1.0f, 0.0f};  // half a turn about z
    const AnimationStep middle = stepsOf(expand({{from}, {}, {to}}).expandedFrames, 1).at(0);
    EXPECT_EQ(middle.colour, 0x7F);  // each channel truncated: 127.5 gives 127
    EXPECT_EQ(middle.scale, 1.0f);
    EXPECT_NEAR(middle.orientation.z, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(middle.orientation.w, std::sqrt(0.5f), 1e-6f);
}

// The groups of one key may end at different keys. Position runs from the first key to keyframe 1,
// while scale skips that key and runs to keyframe 2, so at keyframe 1 it is half way from 1 to 3.
// The position key in turn finds nothing for position in the scale key and holds x = 10 to the
// end.
TEST_F(AnimationExpansion, GroupsTheNextKeyLeavesOutAreCarriedToALaterKeyOrHeld) {
    AnimationStep first = key(0, -1);
    first.colour = 0x12345678;
    AnimationStep position = key(0, TweenPosition);
    position.x = 10;
    AnimationStep scale = key(0, TweenScale);
    scale.scale = 3.0f;
    const DynamicObjectType type = expand({{first}, {position}, {scale}});
    const AnimationStep one = stepsOf(type.expandedFrames, 1).at(0);
    const AnimationStep two = stepsOf(type.expandedFrames, 2).at(0);
    EXPECT_EQ(one.x, 10);
    EXPECT_EQ(one.scale, 2.0f);  // from the first key towards the scale key
    EXPECT_EQ(two.scale, 3.0f);
    EXPECT_EQ(two.x, 10);               // the position key is held past the scale key
    EXPECT_EQ(two.colour, 0x12345678);  // no later key takes colour: held from the first
}

// When a track is keyed twice in one keyframe the first key wins, so x stays 1. The steps keep the
// order in which the keys stand, track 5 before track 2, and a key whose flags are 0 is still
// shown.
TEST_F(AnimationExpansion, ASingleKeyframeHoldsTheFirstKeyOfEachTrack) {
    AnimationStep a = key(5, -1);
    a.x = 1;
    AnimationStep again = key(5, -1);
    again.x = 2;
    AnimationStep b = key(2, 0);
    const DynamicObjectType type = expand({{a, again, b}});
    ASSERT_EQ(type.expandedFrames.size(), 1u);
    EXPECT_EQ(stepsOf(type.expandedFrames, 0), (std::vector<AnimationStep>{a, b}));
}

// Held values are copied and not interpolated, so they are compared exactly over all seven later
// keyframes. The squares of the orientation add up to 0.95, so normalising it on the way would
// show.
TEST_F(AnimationExpansion, AKeyWithoutLaterKeysIsHeldToTheLastKeyframe) {
    AnimationStep only = key(7, -1);
    only.frameIndex = 1;
    only.x = 4;
    only.z = -9;
    only.colour = 0x44556677;
    only.scale = 0.25f;
    only.orientation = {0.1f, 0.2f, 0.3f, 0.9f};
    std::vector<std::vector<AnimationStep>> keyframes(8);
    keyframes[0] = {only};
    const DynamicObjectType type = expand(keyframes, 2);
    for (std::size_t j = 1; j < 8; ++j) {
        ASSERT_EQ(stepsOf(type.expandedFrames, j).size(), 1u) << j;
        AnimationStep expected = only;
        expected.frameIndex = 0;
        expected.tweenFlags = 0;
        EXPECT_EQ(stepsOf(type.expandedFrames, j)[0], expected) << j;
    }
}

// The keys of keyframe 0 are carried forward before those of keyframe 1 are looked at. Tracks 1
// and 2 therefore already stand in keyframe 1 when its own keys, listed as 3 and then 2, are
// reached, and only 3 is appended.
TEST_F(AnimationExpansion, TracksAppearInTheOrderTheyFirstReachAKeyframe) {
    const DynamicObjectType type = expand({{key(1, -1), key(2, -1)}, {key(3, -1), key(2, -1)}});
    std::vector<std::int32_t> tracks;
    for (const AnimationStep& step : stepsOf(type.expandedFrames, 1)) tracks.push_back(step.track);
    EXPECT_EQ(tracks, (std::vector<std::int32_t>{1, 2, 3}));
}

// The key covers x from 76 to 124, but the bounds start at the origin, so the left one stays 0 and
// does not move in to 76. With y at 0 the radius alone gives -24 and 24.
TEST_F(AnimationExpansion, BoundsGrowFromTheOriginByEachKeysFrameRadius) {
    AnimationStep right = key(0, -1);
    right.x = 100;
    right.z = -500;  // height does not count
    DynamicObjectType type = expand({{right}});
    EXPECT_EQ(type.boundsRight, 124.0f);
    EXPECT_EQ(type.boundsLeft, 0.0f);
    EXPECT_EQ(type.boundsTop, -24.0f);
    EXPECT_EQ(type.boundsBottom, 24.0f);
}

TEST_F(AnimationExpansion, AnAnimationTooLargeToHoldIsRefused) {
    // 2048 tracks over 1024 keyframes would need two million expanded steps.
    std::vector<std::vector<AnimationStep>> keyframes(1024);
    // The keys take part in no group, so no value would be carried, but each track would still
    // need a step in every keyframe: 2048 * 1024 = 2097152.
    for (std::int32_t t = 0; t < 2048; ++t) keyframes[0].push_back(key(t, 0));
    EXPECT_THROW(expand(keyframes), Error);
}

// The expansion written the slow way, every step and every later key found by a scan, for comparing a large
// number of looks against.
std::vector<Keyframe> expandByScanning(const DynamicObjectType& type, const ColourLerp& colourLerp) {
    const std::vector<Keyframe>& keys = type.keyAnimations;
    std::vector<Keyframe> out(keys.size());
    // Finds the track's step in a keyframe or appends a default one. The reference lasts only
    // until the next append to the same keyframe, so it must not be kept across calls.
    const auto stepOf = [&](std::size_t j, std::int32_t track) -> AnimationStep& {
        for (AnimationStep& step : out[j].steps) {
            if (step.track == track) return step;
        }
        AnimationStep fresh;
        fresh.track = track;
        return out[j].steps.emplace_back(fresh);
    };
    // lrint follows the current rounding mode, by default to nearest with halves to even: 2.5
    // gives 2 and 3.5 gives 4.
    const auto between = [](std::int32_t a, std::int32_t b, float g) {
        return static_cast<std::int32_t>(std::lrint(static_cast<float>(a) * (1.0f - g) + static_cast<float>(b) * g));
    };
    for (std::size_t t = 0; t < keys.size(); ++t) {
        for (const AnimationStep& p : keys[t].steps) {
            // A track may already be here, carried from an earlier keyframe or keyed twice in this
            // one. Then the key itself is not copied, but it still goes on below as the start of
            // what follows it.
            bool present = false;
            for (const AnimationStep& step : out[t].steps) present = present || step.track == p.track;
            if (!present) out[t].steps.push_back(p);
            // The bits in done are groups that need no further carrying. Groups the key itself
            // leaves out count as done from the start: flags of 3 give 12, so its scale and
            // orientation are never carried.
            std::int32_t done = ~p.tweenFlags & 15;
            // Writes the wanted groups into the keyframes after t up to last, interpolated towards
            // q, or held at p's values when q is null. A step is made for each of these keyframes
            // even when no group is left to write, which is how a key with flags of 0 keeps its
            // track present.
            const auto carry = [&](const AnimationStep* q, std::size_t last, std::int32_t bits) {
                bits &= ~done;
                done |= bits;
                for (std::size_t j = t + 1; j <= last; ++j) {
                    AnimationStep& step = stepOf(j, p.track);
                    const AnimationStep& to = q ? *q : p;
                    // The fraction reaches 1 at the keyframe of q, so that keyframe gets q's own
                    // values. A given q is always in a later keyframe than t, so the divisor is at
                    // least 1.
                    const float g = q ? static_cast<float>(j - t) / static_cast<float>(last - t) : 0.0f;
                    if (bits & TweenPosition) {
                        step.x = q ? between(p.x, to.x, g) : p.x;
                        step.y = q ? between(p.y, to.y, g) : p.y;
                        step.z = q ? between(p.z, to.z, g) : p.z;
                    }
                    if (bits & TweenColour) step.colour = q ? colourLerp(p.colour, to.colour, g) : p.colour;
                    if (bits & TweenScale) step.scale = q ? p.scale * (1.0f - g) + to.scale * g : p.scale;
                    if (bits & TweenOrientation) {
                        step.orientation = q ? slerp(p.orientation, to.orientation, g) : p.orientation;
                    }
                }
            };
            // Searches outwards keyframe by keyframe, so each group goes to the nearest later key
            // that takes part in it, and stops once all four groups are done.
            bool settled = false;
            for (std::size_t later = t + 1; later < keys.size() && !settled; ++later) {
                for (const AnimationStep& q : keys[later].steps) {
                    // Bits above the four groups count here too. A key with flags of 16 passes
                    // once and makes steps up to its keyframe without moving a value.
                    if (q.track != p.track || (q.tweenFlags & ~done) == 0) continue;
                    carry(&q, later, q.tweenFlags);
                    if ((done & 15) == 15) {
                        settled = true;
                        break;
                    }
                }
            }
            // Groups that no later key takes are held to the last keyframe. From the last keyframe
            // itself there is nothing to fill and the loop in carry does not run.
            if (!settled) carry(nullptr, keys.size() - 1, 15);
        }
    }
    return out;
}

// Random looks with few tracks (far apart in value, some keyed twice in one keyframe), keys of every mix of
// groups and keyframes without keys, against the expansion found by scanning.
TEST_F(AnimationExpansion, RandomLooksExpandAsScanningFindsThem) {
    // The fixed seed gives the same looks on each run, so a failing look number can be run again.
    std::mt19937 random(20261215);
    const auto pick = [&](auto values) { return values[random() % values.size()]; };
    const std::vector<std::int32_t> tracks{-7, 0, 1, 2, 3, 1 << 30};
    const std::vector<std::int32_t> flags{-1, 0, 1, 2, 3, 4, 5, 6, 8, 9, 12, 15, 16};
    for (int look = 0; look < 300; ++look) {
        std::vector<std::vector<AnimationStep>> keyframes(1 + random() % 8);
        for (auto& steps : keyframes) {
            // Up to four keys drawn from six tracks leave some keyframes empty and key some tracks
            // twice.
            steps.resize(random() % 5);
            for (AnimationStep& step : steps) {
                step.track = pick(tracks);
                step.tweenFlags = pick(flags);
                step.frameIndex = static_cast<std::int32_t>(random() % 2);
                step.x = static_cast<std::int32_t>(random() % 2001) - 1000;
                step.y = static_cast<std::int32_t>(random() % 2001) - 1000;
                step.z = static_cast<std::int32_t>(random() % 21) - 10;
                step.colour = static_cast<std::int32_t>(random());
                step.scale = static_cast<float>(random() % 400) / 100.0f;
                step.orientation = {static_cast<float>(random() % 100) / 100.0f, 0.0f, 0.6f, 0.8f};
            }
        }
        const DynamicObjectType type = expand(keyframes, 2);
        const std::vector<Keyframe> expected = expandByScanning(type, colourLerpOf(math));
        ASSERT_EQ(type.expandedFrames.size(), expected.size()) << look;
        for (std::size_t j = 0; j < expected.size(); ++j) {
            // No tolerance is given, floats included. The reference and the expansion must
            // therefore do their arithmetic in the same form; rewriting a formula in only one of
            // them can fail here by a rounding difference.
            ASSERT_EQ(stepsOf(type.expandedFrames, j), expected[j].steps) << "look " << look << ", keyframe " << j;
        }
        // Expanded again, the record's old table is replaced, not added to.
        DynamicObjectType again = type;
        expandDynamicObjectAnimations(again, colourLerpOf(math));
        ASSERT_EQ(again.expandedFrames.steps, type.expandedFrames.steps) << look;
        ASSERT_EQ(again.expandedFrames.ends, type.expandedFrames.ends) << look;
    }
}

// The interpolation keeps the library's address after its first call: every answer, first and later, is the
// one the library's binding gives, bit for bit, for t inside and outside [0, 1].
TEST(ColourLerpOfTheLibrary, AnswersAsTheLibraryOnEveryCall) {
    MathLibrary math(MathLibrary::besideProgram());
    const ColourLerp lerp = colourLerpOf(math);
    struct Case {
        std::int32_t a;
        std::int32_t b;
        float t;
    };
    const Case cases[] = {
        {0x10203040, 0x30405060, 0.3f},
        {static_cast<std::int32_t>(0xFF00FF00), 0x00FF00FF, 0.5f},
        {-1, 0, 0.999f},
        {0x01020304, static_cast<std::int32_t>(0xFEFDFCFB), 1.0f},
        {0x7F7F7F7F, 0x00000000, -0.25f},
        {0x00000080, 0x000000FF, 2.5f},
        {0x12345678, 0x12345678, 1e30f},
    };
    // The very first call is the one that finds the function. The second round repeats that same
    // case through the kept address, so both ways are compared on equal input.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            EXPECT_EQ(lerp(c.a, c.b, c.t), math.colorLerp(c.a, c.b, c.t))
                << std::hex << c.a << " " << c.b << " " << c.t << " round " << round;
        }
    }
    const ColourLerp copy = lerp;  // carries the bound address
    EXPECT_EQ(copy(0x10203040, 0x30405060, 0.7f), math.colorLerp(0x10203040, 0x30405060, 0.7f));
}

// A library without ColorLerp costs nothing until a colour is tweened: a look that tweens only positions
// expands, and each colour tween raises 453 from its own call, the second as well as the first.
TEST(ColourLerpOfTheLibrary, AMissingColorLerpRaisesOnlyWhenAColourIsTweened) {
    MathLibrary math(yeb::programFolder() / "libMathYebWithoutColorLerp.so");
    const ColourLerp lerp = colourLerpOf(math);
    // Two keys with an empty keyframe between them and the same flags on both, so that only the
    // chosen group is tweened; x goes from 0 to 10 and is 5 in the middle.
    auto look = [](std::int32_t flags) {
        DynamicObjectType type;
        type.name = u"look";
        type.frames.resize(1);
        AnimationStep from;
        from.tweenFlags = flags;
        AnimationStep to = from;
        to.x = 10;
        to.colour = -1;
        type.keyAnimations = {{{from}}, {}, {{to}}};
        return type;
    };
    DynamicObjectType positions = look(TweenPosition);
    expandDynamicObjectAnimations(positions, lerp);
    EXPECT_EQ(stepsOf(positions.expandedFrames, 1).at(0).x, 5);
    for (int round = 0; round < 2; ++round) {
        DynamicObjectType colours = look(TweenColour);
        // Caught by hand because the error's number is checked as well as its type. Without the
        // failure recorded after the call, an expansion that raised nothing would pass unnoticed.
        try {
            expandDynamicObjectAnimations(colours, lerp);
            ADD_FAILURE() << "no error raised, round " << round;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::MissingExport) << "round " << round;
        }
    }
}

// A plain function stands in for the library, as a test or a fuzzer without the library gives one.
TEST(ColourLerpOfTheLibrary, APlainFunctionStandsIn) {
    const ColourLerp first = [](std::int32_t a, std::int32_t, float) { return a; };
    EXPECT_EQ(first(7, 9, 0.5f), 7);
}

// The flipped quaternion has a dot product of -1 with the identity, so its sign is turned before
// blending and the result stays put. Two zero quaternions must give zero: dividing by their length
// would give NaN, which equals nothing. At t = 0 the first operand comes back exactly.
TEST(Slerp, TakesTheShorterArcAndNeverNormalises) {
    const Quaternion identity = identityQuaternion();
    const Quaternion flipped{0.0f, 0.0f, 0.0f, -1.0f};  // the same turn as the identity
    EXPECT_EQ(slerp(identity, flipped, 0.5f), identity);
    const Quaternion zero{};
    EXPECT_EQ(slerp(zero, zero, 0.5f), zero);
    const Quaternion half = slerp(identity, {0.0f, 1.0f, 0.0f, 0.0f}, 0.0f);
    EXPECT_EQ(half, identity);
}

}  // namespace
}  // namespace yeb
