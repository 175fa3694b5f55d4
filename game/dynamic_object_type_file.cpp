#include "game/dynamic_object_type_file.h"

#include <algorithm>
#include <cstring>

#include "base/error.h"
#include "game/animation_expansion.h"
#include "game/data_file.h"
#include "mathlib/binding/math_library.h"

namespace yeb {

ColourLerp::Function ColourLerp::bind() const {
    function_ = math_->colorLerpFunction();
    return function_;
}

namespace {

constexpr std::int32_t FrameListsAndKeyframes = 100390;  // older files hold one frame and no animation
constexpr std::int32_t FlagsAndColour = 100399;
constexpr std::int32_t ScaleFrom = 100400;
constexpr std::int32_t OldTweenFlagsBefore = 100410;
constexpr std::int32_t OrientationFrom = 100422;
constexpr std::int32_t OldFrameMs = 100;

void readFrameSize(ByteBuffer& buffer, DynamicObjectFrame& frame) {
    frame.width = buffer.readInt32();
    frame.height = buffer.readInt32();
    frame.columns = buffer.readByte();
    frame.rows = buffer.readByte();
    frame.cells = buffer.readByte();
    frame.cellMs = buffer.readInt32();
    frame.radius = static_cast<float>(std::max(frame.width, frame.height)) * 0.75f;
}

// A step of the current layout: twelve four-byte fields, every one of them stored and none upgraded.
constexpr std::size_t WholeStepBytes = 12 * 4;
static_assert(OrientationFrom >= FlagsAndColour && OrientationFrom >= ScaleFrom &&
              OrientationFrom >= OldTweenFlagsBefore);

// A step of the current layout, whole in the bytes left, checked at once.
AnimationStep readWholeStep(ByteBuffer& buffer) {
    const std::uint8_t* at = buffer.readRun(WholeStepBytes).data();
    const auto take = [&at](auto& field) {
        std::memcpy(&field, at, 4);
        at += 4;
    };
    AnimationStep step;
    take(step.track);
    take(step.tweenFlags);
    take(step.frameIndex);
    take(step.x);
    take(step.y);
    take(step.z);
    take(step.colour);
    take(step.scale);
    take(step.orientation.x);
    take(step.orientation.y);
    take(step.orientation.z);
    take(step.orientation.w);
    return step;
}

AnimationStep readStep(ByteBuffer& buffer, std::int32_t version) {
    // A file that ends inside a step is read field by field below, so that its error names the field it lacks.
    if (version >= OrientationFrom && buffer.remaining() >= WholeStepBytes) {
        return readWholeStep(buffer);
    }
    AnimationStep step;
    step.track = buffer.readInt32();
    step.tweenFlags = version >= FlagsAndColour ? buffer.readInt32() : TweenAll;
    step.frameIndex = buffer.readInt32();
    step.x = buffer.readInt32();
    step.y = buffer.readInt32();
    step.z = buffer.readInt32();
    step.colour = version >= FlagsAndColour ? buffer.readInt32() : -1;
    step.scale = version >= ScaleFrom ? buffer.readFloat32() : 1.0f;
    if (version >= OrientationFrom) {
        step.orientation.x = buffer.readFloat32();
        step.orientation.y = buffer.readFloat32();
        step.orientation.z = buffer.readFloat32();
        step.orientation.w = buffer.readFloat32();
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
    return readDynamicObjectTypeFile(buffer, colourLerp);
}

DynamicObjectType readDynamicObjectTypeFile(ByteBuffer& file, const ColourLerp& colourLerp) {
    DynamicObjectType type;
    readDynamicObjectTypeFile(file, colourLerp, type);
    return type;
}

void readDynamicObjectTypeFile(ByteBuffer& file, const ColourLerp& colourLerp, DynamicObjectType& type) {
    DataFile data = openDataFile(file);
    ByteBuffer& buffer = data.buffer;
    const std::int32_t version = data.version;
    type.id = buffer.readIdentifier();
    if (version < FrameListsAndKeyframes) {
        type.frames.resize(1);
        readBlobInto(buffer, type.frames[0].image);
        buffer.readString(type.name);
        readFrameSize(buffer, type.frames[0]);
        type.frameMs = OldFrameMs;
    } else {
        buffer.readString(type.name);
        type.frames = buffer.readArray<DynamicObjectFrame>(4 + 15, [](ByteBuffer& b) {
            DynamicObjectFrame frame;
            readBlobInto(b, frame.image);
            readFrameSize(b, frame);
            return frame;
        });
        const std::size_t stepBytes = 20;  // the smallest step: track, frame index and position
        type.keyAnimations = buffer.readArray<Keyframe>(4, [&](ByteBuffer& b) {
            Keyframe keyframe;
            keyframe.steps = b.readArray<AnimationStep>(stepBytes, [&](ByteBuffer& s) { return readStep(s, version); });
            return keyframe;
        });
        type.frameMs = buffer.readInt32();
    }
    try {
        expandDynamicObjectAnimations(type, colourLerp);
    } catch (const Error& error) {
        raise(error.number(), buffer.source() + u": " + error.description());
    }
}

}  // namespace yeb
