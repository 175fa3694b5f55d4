#include "game/dynamic_object_type_file.h"

#include <algorithm>
#include <cstring>

#include "base/error.h"
#include "data/held_sums.h"
#include "game/animation_expansion.h"
#include "game/data_file.h"
#include "mathlib/binding/math_library.h"

namespace yeb {

ColourLerp::Function ColourLerp::bind() const {
    function_ = math_->colorLerpFunction();
    return function_;
}

std::int32_t lookSpan(const DynamicObjectType& type) {
    if (!type.keyAnimations.empty()) {
        return heldWhole(static_cast<__int128>(type.keyAnimations.size() - 1) * type.frameMs);
    }
    if (type.frames.empty()) return 0;
    const DynamicObjectFrame& first = type.frames.front();
    return heldWhole(static_cast<__int128>(first.cells) * first.cellMs - 1);
}

namespace {

constexpr std::int32_t FrameListsAndKeyframes = 100390;  // older files hold one frame and no animation
constexpr std::int32_t FlagsAndColour = 100399;
constexpr std::int32_t ScaleFrom = 100400;
constexpr std::int32_t OldTweenFlagsBefore = 100410;
constexpr std::int32_t OrientationFrom = 100422;
constexpr std::int32_t OldFrameMs = 100;

void readFrameSize(FieldReader& in, DynamicObjectFrame& frame) {
    ByteBuffer& buffer = in.buffer();
    in.field("width", frame.width, Quantity::Size);
    in.field("height", frame.height, Quantity::Size);
    frame.columns = buffer.readByte();
    frame.rows = buffer.readByte();
    frame.cells = buffer.readByte();
    in.field("cellMs", frame.cellMs, Quantity::Time);
    frame.radius = static_cast<float>(std::max(frame.width, frame.height)) * 0.75f;
}

// A step of the current layout: twelve four-byte fields, every one of them stored and none upgraded.
constexpr std::size_t WholeStepBytes = 12 * 4;
static_assert(OrientationFrom >= FlagsAndColour && OrientationFrom >= ScaleFrom &&
              OrientationFrom >= OldTweenFlagsBefore);

// What a step's numbers are. The track, the tween flags, the frame and the colour are indices, bits and a
// colour (an index out of range is refused by the expansion).
constexpr StoredNumber StepPosition{Quantity::Coordinate};
constexpr StoredNumber StepScale{Quantity::Size};
constexpr StoredNumber StepTurn{Quantity::Amount};  // a part of the orientation's quaternion

// A step of the current layout, whole in the bytes left, checked at once.
AnimationStep readWholeStep(FieldReader& in) {
    std::size_t offset = in.buffer().offset();
    const std::uint8_t* at = in.buffer().readRun(WholeStepBytes).data();
    const auto take = [&](const char* name, auto& field, StoredNumber is) {
        std::memcpy(&field, at, 4);
        in.taken(name, field, is, offset);
        at += 4;
        offset += 4;
    };
    AnimationStep step;
    take("track", step.track, AnyValue);
    take("tweenFlags", step.tweenFlags, AnyValue);
    take("frameIndex", step.frameIndex, AnyValue);
    take("x", step.x, StepPosition);
    take("y", step.y, StepPosition);
    take("z", step.z, StepPosition);
    take("colour", step.colour, AnyValue);
    take("scale", step.scale, StepScale);
    take("orientation", step.orientation.x, StepTurn);
    take("orientation", step.orientation.y, StepTurn);
    take("orientation", step.orientation.z, StepTurn);
    take("orientation", step.orientation.w, StepTurn);
    return step;
}

AnimationStep readStep(FieldReader& in) {
    const std::int32_t version = in.form().version;
    // A file that ends inside a step is read field by field below, so that its error names the field it lacks.
    if (version >= OrientationFrom && in.buffer().remaining() >= WholeStepBytes) {
        return readWholeStep(in);
    }
    AnimationStep step;
    in.field("track", step.track, AnyValue);
    step.tweenFlags = version >= FlagsAndColour ? in.number<std::int32_t>("tweenFlags", AnyValue) : TweenAll;
    in.field("frameIndex", step.frameIndex, AnyValue);
    in.field("x", step.x, StepPosition);
    in.field("y", step.y, StepPosition);
    in.field("z", step.z, StepPosition);
    step.colour = version >= FlagsAndColour ? in.number<std::int32_t>("colour", AnyValue) : -1;
    step.scale = version >= ScaleFrom ? in.number<float>("scale", StepScale) : 1.0f;
    if (version >= OrientationFrom) {
        in.field("orientation", step.orientation.x, StepTurn);
        in.field("orientation", step.orientation.y, StepTurn);
        in.field("orientation", step.orientation.z, StepTurn);
        in.field("orientation", step.orientation.w, StepTurn);
    } else {
        step.orientation = identityQuaternion();
    }
    // Before scale had a flag of its own, position and colour keys also carried it.
    if (version < OldTweenFlagsBefore && step.tweenFlags != TweenAll &&
        (step.tweenFlags & (TweenPosition | TweenColour)) != 0) {
        step.tweenFlags = TweenPosition | TweenColour | TweenScale;
    }
    return step;
}

}  // namespace

DynamicObjectType readDynamicObjectTypeFile(std::vector<std::uint8_t> file, std::u16string name,
                                            const ColourLerp& colourLerp) {
    ByteBuffer buffer(std::move(file), std::move(name));
    DynamicObjectType type;
    readDynamicObjectTypeFile(buffer, colourLerp, type, nullptr);
    return type;
}

void readDynamicObjectTypeFile(ByteBuffer& file, const ColourLerp& colourLerp, DynamicObjectType& type,
                               HeldNumbers* held) {
    DataFile data = openDataFile(file, held);
    ByteBuffer& buffer = data.buffer;
    FieldReader& in = data.in;
    const std::int32_t version = data.version;
    type.id = buffer.readIdentifier();
    if (version < FrameListsAndKeyframes) {
        type.frames.resize(1);
        readBlobInto(buffer, type.frames[0].image);
        buffer.readString(type.name);
        readFrameSize(in, type.frames[0]);
        type.frameMs = OldFrameMs;
    } else {
        buffer.readString(type.name);
        type.frames = buffer.readArray<DynamicObjectFrame>(4 + 15, [&in](ByteBuffer& b) {
            DynamicObjectFrame frame;
            readBlobInto(b, frame.image);
            readFrameSize(in, frame);
            return frame;
        });
        const std::size_t stepBytes = 20;  // the smallest step: track, frame index and position
        type.keyAnimations = buffer.readArray<Keyframe>(4, [&in](ByteBuffer& b) {
            Keyframe keyframe;
            keyframe.steps = b.readArray<AnimationStep>(stepBytes, [&in](ByteBuffer&) { return readStep(in); });
            return keyframe;
        });
        in.field("frameMs", type.frameMs, Quantity::Time);
    }
    try {
        expandDynamicObjectAnimations(type, colourLerp);
    } catch (const Error& error) {
        raise(error.number(), buffer.source() + u": " + error.description());
    }
}

}  // namespace yeb
