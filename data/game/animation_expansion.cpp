#include "data/game/animation_expansion.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "base/error.h"
#include "base/text.h"

namespace yeb {

namespace {

constexpr std::int32_t AllGroups = 15;
// The expanded table holds one step per track and keyframe at most; beyond this many a file is refused
// rather than let it claim memory and time without bound.
constexpr std::size_t MaxExpandedSteps = std::size_t{1} << 20;

const DynamicObjectFrame& frameOf(const DynamicObjectType& type, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= type.frames.size()) {
        raise(err::Subscript, type.name + u": animation frame " + toText(index) + u" does not exist.");
    }
    return type.frames[static_cast<std::size_t>(index)];
}

void singleStillFrame(DynamicObjectType& type) {
    const DynamicObjectFrame& frame = frameOf(type, 0);
    type.boundsLeft = -static_cast<float>(frame.width) / 2.0f;
    type.boundsTop = -static_cast<float>(frame.height) / 2.0f;
    type.boundsRight = static_cast<float>(frame.width) / 2.0f;
    type.boundsBottom = static_cast<float>(frame.height) / 2.0f;
    AnimationStep still;
    still.tweenFlags = TweenAll;
    still.colour = -1;
    still.scale = 1.0f;
    still.orientation = identityQuaternion();
    type.expandedFrames.assign(1, Keyframe{{still}});
}

// The bounds start from the record's own values (0 when fresh), so they always hold the origin.
void widenBounds(DynamicObjectType& type) {
    for (const Keyframe& keyframe : type.keyAnimations) {
        for (const AnimationStep& step : keyframe.steps) {
            const float r = frameOf(type, step.frameIndex).radius;
            const float x = static_cast<float>(step.x);
            const float y = static_cast<float>(step.y);
            if (x - r < type.boundsLeft) type.boundsLeft = x - r;
            if (y - r < type.boundsTop) type.boundsTop = y - r;
            if (x + r > type.boundsRight) type.boundsRight = x + r;
            if (y + r > type.boundsBottom) type.boundsBottom = y + r;
        }
    }
}

std::int32_t positionBetween(std::int32_t a, std::int32_t b, float g) {
    const float value = static_cast<float>(a) * (1.0f - g) + static_cast<float>(b) * g;
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) raise(err::Overflow);
    return static_cast<std::int32_t>(std::lrint(value));
}

void copyGroups(AnimationStep& to, const AnimationStep& from, std::int32_t bits) {
    if (bits & TweenPosition) {
        to.x = from.x;
        to.y = from.y;
        to.z = from.z;
    }
    if (bits & TweenColour) to.colour = from.colour;
    if (bits & TweenScale) to.scale = from.scale;
    if (bits & TweenOrientation) to.orientation = from.orientation;
}

// The expanded keyframes with, for each keyframe and track, the position of that track's step (-1: none), so
// that finding a track's step costs the same however many tracks a look has.
class Expansion {
  public:
    Expansion(DynamicObjectType& type, const ColourLerp& colourLerp) : type_(type), colourLerp_(colourLerp) {
        for (std::size_t t = 0; t < type.keyAnimations.size(); ++t) {
            for (const AnimationStep& step : type.keyAnimations[t].steps) {
                const auto [entry, added] = trackIds_.try_emplace(step.track, keysOfTrack_.size());
                if (added) keysOfTrack_.emplace_back();
                keysOfTrack_[entry->second].push_back({t, &step});
            }
        }
        const std::size_t keyframes = type.keyAnimations.size();
        if (trackIds_.size() > MaxExpandedSteps / keyframes) {
            raise(err::Custom, type.name + u": an animation of " + toText(static_cast<long long>(trackIds_.size())) +
                                   u" tracks over " + toText(static_cast<long long>(keyframes)) +
                                   u" keyframes is too large.");
        }
        slots_.assign(keyframes * trackIds_.size(), -1);
        type.expandedFrames.assign(keyframes, Keyframe{});
    }

    void run() {
        for (std::size_t t = 0; t < type_.keyAnimations.size(); ++t) {
            for (const AnimationStep& p : type_.keyAnimations[t].steps) {
                std::int32_t& slot = slotOf(t, p.track);
                if (slot < 0) append(t, slot, p);
                carryForward(p, t);
            }
        }
    }

  private:
    std::int32_t& slotOf(std::size_t keyframe, std::int32_t track) {
        return slots_[keyframe * trackIds_.size() + trackIds_.at(track)];
    }

    AnimationStep& append(std::size_t keyframe, std::int32_t& slot, const AnimationStep& step) {
        std::vector<AnimationStep>& steps = type_.expandedFrames[keyframe].steps;
        slot = static_cast<std::int32_t>(steps.size());
        return steps.emplace_back(step);
    }

    // The step of the track in the keyframe; a track first reached by carrying starts with every field 0.
    AnimationStep& trackStep(std::size_t keyframe, std::int32_t track) {
        std::int32_t& slot = slotOf(keyframe, track);
        if (slot >= 0) return type_.expandedFrames[keyframe].steps[static_cast<std::size_t>(slot)];
        AnimationStep fresh;
        fresh.track = track;
        return append(keyframe, slot, fresh);
    }

    // Carries key p of keyframe t into the keyframes after it up to last: held when q is null, else
    // interpolated towards q, the key at keyframe last. Only the groups in bits not yet settled are carried.
    void carry(const AnimationStep& p, std::size_t t, const AnimationStep* q, std::size_t last, std::int32_t bits,
               std::int32_t& done) {
        bits &= ~done;
        done |= bits;
        for (std::size_t j = t + 1; j <= last; ++j) {
            AnimationStep& step = trackStep(j, p.track);
            if (!q) {
                copyGroups(step, p, bits);
                continue;
            }
            const float g = static_cast<float>(j - t) / static_cast<float>(last - t);
            if (bits & TweenPosition) {
                step.x = positionBetween(p.x, q->x, g);
                step.y = positionBetween(p.y, q->y, g);
                step.z = positionBetween(p.z, q->z, g);
            }
            if (bits & TweenColour) step.colour = colourLerp_(p.colour, q->colour, g);
            if (bits & TweenScale) step.scale = p.scale * (1.0f - g) + q->scale * g;
            if (bits & TweenOrientation) step.orientation = slerp(p.orientation, q->orientation, g);
        }
    }

    // Finds, keyframe after keyframe, the next keys of p's track that take part in groups p has not yet
    // settled, and carries p to each; what no later key takes up is held to the end.
    void carryForward(const AnimationStep& p, std::size_t t) {
        std::int32_t done = ~p.tweenFlags & AllGroups;
        const std::vector<TrackKey>& keys = keysOfTrack_[trackIds_.at(p.track)];
        auto later = std::upper_bound(keys.begin(), keys.end(), t, [](std::size_t keyframe, const TrackKey& key) {
            return keyframe < key.keyframe;
        });
        for (; later != keys.end(); ++later) {
            const std::int32_t bits = later->step->tweenFlags & ~done;
            if (bits == 0) continue;
            carry(p, t, later->step, later->keyframe, bits, done);
            if ((done & AllGroups) == AllGroups) return;
        }
        carry(p, t, nullptr, type_.keyAnimations.size() - 1, AllGroups, done);
    }

    struct TrackKey {
        std::size_t keyframe;
        const AnimationStep* step;
    };

    DynamicObjectType& type_;
    const ColourLerp& colourLerp_;
    std::unordered_map<std::int32_t, std::size_t> trackIds_;  // track -> dense number
    std::vector<std::vector<TrackKey>> keysOfTrack_;          // every key of a track, in keyframe order
    std::vector<std::int32_t> slots_;
};

}  // namespace

void expandDynamicObjectAnimations(DynamicObjectType& type, const ColourLerp& colourLerp) {
    if (type.keyAnimations.empty()) {
        singleStillFrame(type);
        return;
    }
    widenBounds(type);
    Expansion(type, colourLerp).run();
}

}  // namespace yeb
