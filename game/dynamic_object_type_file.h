#pragma once
// Dynamic object types ("looks"): sprite-sheet frames and a keyframe animation that moves, tints, scales and
// turns the parts of the object. Used by map objects, projectiles, explosions, map items, weather and fields.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "base/quaternion.h"
#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"
#include "data/record_id.h"
#include "game/type_common.h"

namespace yeb {

// Property groups of an animation step, by bit of tweenFlags.
inline constexpr std::int32_t TweenPosition = 1;
inline constexpr std::int32_t TweenColour = 2;
inline constexpr std::int32_t TweenScale = 4;
inline constexpr std::int32_t TweenOrientation = 8;
inline constexpr std::int32_t TweenAll = -1;

struct DynamicObjectFrame {
    TextureRef texture;
    ImageBytes image;
    std::int32_t width = 0;  // pixels of one cell
    std::int32_t height = 0;
    std::uint8_t columns = 0;
    std::uint8_t rows = 0;
    std::uint8_t cells = 0;  // cells in use
    std::int32_t cellMs = 0;
    float radius = 0.0f;  // 0.75 times the larger of width and height
};

struct AnimationStep {
    std::int32_t track = 0;       // the animated part
    std::int32_t tweenFlags = 0;  // groups the step takes part in
    std::int32_t frameIndex = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
    std::int32_t colour = 0;  // ARGB; -1 opaque white
    float scale = 0.0f;
    Quaternion orientation;
    friend bool operator==(const AnimationStep&, const AnimationStep&) = default;
};

struct Keyframe {
    std::vector<AnimationStep> steps;
};

// The expanded animation: the steps of every keyframe, keyframe after keyframe, in one table. A look's
// expansion then costs two allocations, not one per keyframe, and is freed as cheaply.
struct ExpandedFrames {
    std::vector<AnimationStep> steps;
    std::vector<std::uint32_t> ends;  // keyframe k's steps end at ends[k] and start where k - 1's end

    std::size_t size() const { return ends.size(); }
    bool empty() const { return ends.empty(); }
    std::span<const AnimationStep> operator[](std::size_t keyframe) const {
        const std::uint32_t start = keyframe == 0 ? 0 : ends[keyframe - 1];
        return {steps.data() + start, ends[keyframe] - start};
    }
    // Appends a keyframe of the given steps, for a look made by hand.
    void addKeyframe(std::span<const AnimationStep> keyframeSteps) {
        steps.insert(steps.end(), keyframeSteps.begin(), keyframeSteps.end());
        ends.push_back(static_cast<std::uint32_t>(steps.size()));
    }
    void addKeyframe(std::initializer_list<AnimationStep> keyframeSteps) {
        addKeyframe(std::span<const AnimationStep>(keyframeSteps.begin(), keyframeSteps.size()));
    }
};

struct DynamicObjectType {
    RecordId id;
    std::u16string name;
    std::vector<DynamicObjectFrame> frames;
    std::vector<Keyframe> keyAnimations;  // as stored; its upper bound is keyframesUpper
    ExpandedFrames expandedFrames;        // every track's full state at every keyframe
    std::int32_t frameMs = 0;             // from one keyframe to the next
    float boundsLeft = 0.0f;              // about the object's origin
    float boundsTop = 0.0f;
    float boundsRight = 0.0f;
    float boundsBottom = 0.0f;
};

// The time from the look's start to its last keyframe or, when it has none, to the last millisecond of its first
// frame's cells; 0 for a look with neither. The times come from a file and may lie at the 32-bit ends, so the
// span is held within +-LargestWhole (data/held_sums.h) instead of wrapping.
std::int32_t lookSpan(const DynamicObjectType& type);

class MathLibrary;

// Per-byte colour interpolation: the math library's ColorLerp, or a plain function standing in for it. An
// expansion calls it for every colour step it tweens, so the library's function is looked up on the first
// call alone (a missing one raises error 453 from that call and from every later one) and then called
// directly. That first call writes the kept address, so a value is not shared between threads before it.
class ColourLerp {
  public:
    using Function = std::int32_t (*)(std::int32_t, std::int32_t, float);

    explicit ColourLerp(MathLibrary& math) : math_(&math) {}
    template <std::convertible_to<Function> Plain>
    ColourLerp(Plain function) : function_(function) {}  // NOLINT: a stand-in reads as the function it is

    std::int32_t operator()(std::int32_t a, std::int32_t b, float t) const {
        return (function_ != nullptr ? function_ : bind())(a, b, t);
    }

  private:
    Function bind() const;

    MathLibrary* math_ = nullptr;
    mutable Function function_ = nullptr;
};

// One file (entry "<index>.ydy"), its animation expanded; errors name the entry. The file's numbers are read as
// game/data_file.h says.
DynamicObjectType readDynamicObjectTypeFile(std::vector<std::uint8_t> file, std::u16string name,
                                            const ColourLerp& colourLerp);
// The same into a fresh record, in place, for a table that is being filled. After an error the record holds
// part of the file.
void readDynamicObjectTypeFile(ByteBuffer& file, const ColourLerp& colourLerp, DynamicObjectType& type,
                               HeldNumbers* held);

}  // namespace yeb
