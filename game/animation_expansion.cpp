#include "game/animation_expansion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory_resource>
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
    type.expandedFrames.steps.assign(1, still);
    type.expandedFrames.ends.assign(1, 1);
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

// h is 1 - g.
std::int32_t positionBetween(std::int32_t a, std::int32_t b, float g, float h) {
    const float value = static_cast<float>(a) * h + static_cast<float>(b) * g;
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

// The expanded keyframes with, for each keyframe and track, the place of that track's step (none yet: NoSlot),
// so that finding a track's step costs the same however many tracks a look has. Tracks are numbered densely
// in the order of their values, and the keys of each track lie in one run of a list, in keyframe order. The
// tables are numbers carved from one block, which lives here while a look is small (a few tracks and
// keyframes) and spills to the heap when not: a look then costs no allocations but its expanded table's.
class Expansion {
  public:
    Expansion(DynamicObjectType& type, const ColourLerp& colourLerp)
        : colourLerp_(colourLerp),
          keyframeCount_(type.keyAnimations.size()),
          tracks_(&arena_),
          keySteps_(&arena_),
          numbers_(&arena_) {
        const std::vector<Keyframe>& keyframes = type.keyAnimations;
        std::size_t keyCount = 0;
        for (const Keyframe& keyframe : keyframes) keyCount += keyframe.steps.size();
        keyCount_ = keyCount;
        // Every key in file order, with its keyframe (below, the first keyCount numbers) and its track.
        keySteps_.resize(keyCount);
        tracks_.resize(keyCount);
        numbers_.resize(keyCount);
        std::size_t k = 0;
        for (std::size_t t = 0; t < keyframeCount_; ++t) {
            for (const AnimationStep& step : keyframes[t].steps) {
                keySteps_[k] = &step;
                tracks_[k] = step.track;
                numbers_[k] = static_cast<std::uint32_t>(t);
                ++k;
            }
        }
        std::sort(tracks_.begin(), tracks_.end());
        tracks_.erase(std::unique(tracks_.begin(), tracks_.end()), tracks_.end());
        const std::size_t trackCount = tracks_.size();
        trackCount_ = trackCount;
        if (trackCount > MaxExpandedSteps / keyframeCount_) {
            raise(err::Custom, type.name + u": an animation of " + toText(static_cast<long long>(trackCount)) +
                                   u" tracks over " + toText(static_cast<long long>(keyframeCount_)) +
                                   u" keyframes is too large.");
        }
        numbers_.resize(3 * keyCount + 3 * trackCount + 1 + 2 * keyframeCount_ + keyframeCount_ * trackCount);
        keyKeyframes_ = numbers_.data();
        keyTracks_ = keyKeyframes_ + keyCount;
        keyStarts_ = keyTracks_ + keyCount;
        byTrack_ = keyStarts_ + trackCount + 1;
        std::uint32_t* const firstKeyframe = byTrack_ + keyCount;
        std::uint32_t* const placed = firstKeyframe + trackCount;
        std::uint32_t* const tracksFrom = placed + trackCount;
        filled_ = tracksFrom + keyframeCount_;
        slots_ = filled_ + keyframeCount_;
        std::fill(firstKeyframe, placed, static_cast<std::uint32_t>(keyframeCount_));
        std::fill(slots_, slots_ + keyframeCount_ * trackCount, NoSlot);
        // Each key's dense track, the first keyframe of each track and the runs of the keys of each track.
        for (k = 0; k < keyCount; ++k) {
            const auto dense = static_cast<std::size_t>(
                std::lower_bound(tracks_.begin(), tracks_.end(), keySteps_[k]->track) - tracks_.begin());
            keyTracks_[k] = static_cast<std::uint32_t>(dense);
            firstKeyframe[dense] = std::min(firstKeyframe[dense], keyKeyframes_[k]);
            ++keyStarts_[dense + 1];
        }
        for (std::size_t d = 0; d < trackCount; ++d) {
            keyStarts_[d + 1] += keyStarts_[d];
            placed[d] = keyStarts_[d];
        }
        for (k = 0; k < keyCount; ++k) byTrack_[placed[keyTracks_[k]]++] = static_cast<std::uint32_t>(k);
        // A track is carried from its first key to the last keyframe, so a keyframe ends with a step for every
        // track keyed at or before it: each keyframe's run of the table is known before the first step is made,
        // and every step of it is filled in. A step starts with every field 0.
        for (std::size_t d = 0; d < trackCount; ++d) ++tracksFrom[firstKeyframe[d]];
        ExpandedFrames& expanded = type.expandedFrames;
        expanded.ends.resize(keyframeCount_);
        std::uint32_t reached = 0;
        std::uint32_t end = 0;
        for (std::size_t t = 0; t < keyframeCount_; ++t) {
            reached += tracksFrom[t];
            filled_[t] = end;
            end += reached;
            expanded.ends[t] = end;
        }
        expanded.steps.clear();
        expanded.steps.resize(end);
        steps_ = expanded.steps.data();
    }

    void run() {
        for (std::size_t k = 0; k < keyCount_; ++k) {
            const AnimationStep& p = *keySteps_[k];
            const std::size_t t = keyKeyframes_[k];
            const std::size_t track = keyTracks_[k];
            std::uint32_t& slot = slotOf(t, track);
            if (slot == NoSlot) append(t, slot) = p;
            carryForward(p, track, t);
        }
    }

  private:
    static constexpr std::uint32_t NoSlot = ~std::uint32_t{0};

    std::uint32_t& slotOf(std::size_t keyframe, std::size_t track) { return slots_[keyframe * trackCount_ + track]; }

    // The next step of the keyframe's run, now the track's.
    AnimationStep& append(std::size_t keyframe, std::uint32_t& slot) {
        slot = filled_[keyframe]++;
        return steps_[slot];
    }

    // The step of the track (dense number) in the keyframe, slot its place; a track first reached by carrying
    // starts with every field 0.
    AnimationStep& trackStep(std::size_t keyframe, std::uint32_t& slot, std::size_t track) {
        if (slot != NoSlot) return steps_[slot];
        AnimationStep& fresh = append(keyframe, slot);
        fresh.track = tracks_[track];
        return fresh;
    }

    // Carries key p of keyframe t into the keyframes after it up to last: held when q is null, else
    // interpolated towards q, the key at keyframe last. Only the groups in bits not yet settled are carried.
    void carry(const AnimationStep& p, std::size_t track, std::size_t t, const AnimationStep* q, std::size_t last,
               std::int32_t bits, std::int32_t& done) {
        bits &= ~done;
        done |= bits;
        if (last <= t) return;
        std::uint32_t* slot = &slotOf(t + 1, track);
        if (!q) {
            for (std::size_t j = t + 1; j <= last; ++j, slot += trackCount_) {
                copyGroups(trackStep(j, *slot, track), p, bits);
            }
            return;
        }
        // The distances in keyframes are far below 2^63: as signed numbers they convert alike, and cheaper.
        const float distance = static_cast<float>(static_cast<std::int64_t>(last - t));
        for (std::size_t j = t + 1; j <= last; ++j, slot += trackCount_) {
            AnimationStep& step = trackStep(j, *slot, track);
            const float g = static_cast<float>(static_cast<std::int64_t>(j - t)) / distance;
            const float h = 1.0f - g;
            if (bits & TweenPosition) {
                step.x = positionBetween(p.x, q->x, g, h);
                step.y = positionBetween(p.y, q->y, g, h);
                step.z = positionBetween(p.z, q->z, g, h);
            }
            if (bits & TweenColour) step.colour = colourLerp_(p.colour, q->colour, g);
            if (bits & TweenScale) step.scale = p.scale * h + q->scale * g;
            if (bits & TweenOrientation) step.orientation = slerp(p.orientation, q->orientation, g);
        }
    }

    // Finds, keyframe after keyframe, the next keys of p's track that take part in groups p has not yet
    // settled, and carries p to each; what no later key takes up is held to the end.
    void carryForward(const AnimationStep& p, std::size_t track, std::size_t t) {
        std::int32_t done = ~p.tweenFlags & AllGroups;
        const std::uint32_t* const end = byTrack_ + keyStarts_[track + 1];
        const std::uint32_t* later =
            std::upper_bound(static_cast<const std::uint32_t*>(byTrack_ + keyStarts_[track]), end, t,
                             [this](std::size_t keyframe, std::uint32_t key) { return keyframe < keyKeyframes_[key]; });
        for (; later != end; ++later) {
            const AnimationStep& q = *keySteps_[*later];
            const std::int32_t bits = q.tweenFlags & ~done;
            if (bits == 0) continue;
            carry(p, track, t, &q, keyKeyframes_[*later], bits, done);
            if ((done & AllGroups) == AllGroups) return;
        }
        carry(p, track, t, nullptr, keyframeCount_ - 1, AllGroups, done);
    }

    const ColourLerp& colourLerp_;
    std::size_t keyframeCount_ = 0;
    std::size_t keyCount_ = 0;
    std::size_t trackCount_ = 0;
    std::array<std::byte, 2048> arenaBytes_;
    std::pmr::monotonic_buffer_resource arena_{arenaBytes_.data(), arenaBytes_.size()};
    std::pmr::vector<std::int32_t> tracks_;            // dense number -> track, ascending
    std::pmr::vector<const AnimationStep*> keySteps_;  // every key, in file order
    std::pmr::vector<std::uint32_t> numbers_;          // the block the tables below are carved from
    std::uint32_t* keyKeyframes_ = nullptr;            // the keyframe of each key
    std::uint32_t* keyTracks_ = nullptr;               // the dense track of each key
    std::uint32_t* keyStarts_ = nullptr;               // the run of a track's keys in byTrack_: [d], [d + 1]
    std::uint32_t* byTrack_ = nullptr;                 // every key, by track, each track's in keyframe order
    std::uint32_t* filled_ = nullptr;                  // where each keyframe's next step goes in steps_
    std::uint32_t* slots_ = nullptr;                   // each keyframe's step of each track in steps_
    AnimationStep* steps_ = nullptr;                   // the expanded table, sized at the start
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
