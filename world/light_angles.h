#pragma once
// Whether a light's angle range takes a point. The angle runs from the light's whole-pixel position to the
// point, brought into 0 .. a full turn, and the range is start .. end, passing through east when start lies
// above end.
#include <array>
#include <cstdint>

namespace yeb {

// Computes the angle and tests it: the meaning of the range.
bool angleRangeTakes(float start, float end, std::int32_t lx, std::int32_t ly, std::int32_t x, std::int32_t y);

// The same answers as angleRangeTakes, made once per light for the many points a grid relights. A range that
// takes every angle or none needs no angle at all; otherwise the side of each end a point lies on follows from
// the signs of its offset and a cross product with that end's direction, and only a point too close to an end
// for that to be certain (or on the east-west line through the light) has its angle computed.
class LightAngleRange {
  public:
    LightAngleRange(float start, float end);
    bool takes(std::int32_t lx, std::int32_t ly, std::int32_t x, std::int32_t y) const;

  private:
    enum class Kind : std::uint8_t { Every, None, Some };
    // Cross: settled by the sign of the cross product, when that is far enough from 0.
    enum class Answer : std::uint8_t { No, Yes, Unsure, Cross };
    struct End {
        double cosine = 0.0;
        double sine = 0.0;
        // Whether a point off the east-west line lies on the range's side of this end, as far as the end's
        // angle alone settles it: [0] for the half turn where y falls, [1] where it grows.
        std::array<Answer, 2> byHalf{Answer::Unsure, Answer::Unsure};
    };
    // The end at angle: the range lies at or above it (atLeast) or at or below it.
    static End endAt(float angle, bool atLeast);
    // What the end's angle t alone says of a point in one half turn (growing: where y grows).
    static Answer byBounds(float t, bool growing, bool atLeast);
    // Whether the point's angle is at least (or, for atLeast false, at most) the end's; Unsure where that takes
    // the computed angle.
    static Answer compare(const End& end, double dx, double dy, bool atLeast);

    float start_;
    float end_;
    Kind kind_ = Kind::Some;
    End startEnd_;
    End endEnd_;
};

}  // namespace yeb
