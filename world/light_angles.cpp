#include "world/light_angles.h"

#include <cmath>

#include "base/geometry.h"
#include "data/numeric.h"

namespace yeb {

namespace {

// Further than any rounding of the computed angle strays from the true one (a few parts in ten million).
constexpr double Margin = 1e-5;

}  // namespace

bool angleRangeTakes(float start, float end, std::int32_t lx, std::int32_t ly, std::int32_t x, std::int32_t y) {
    float a = angleBetween(lx, ly, x, y);
    if (a < 0.0f) a += FullTurn;
    if (start <= end) return start <= a && a <= end;
    return a >= start || a <= end;  // the range passes through east
}

LightAngleRange::LightAngleRange(float start, float end) : start_(start), end_(end) {
    // Every angle lies in 0 .. FullTurn once brought into a turn.
    if (start <= end) {
        if (start <= 0.0f && end >= FullTurn) kind_ = Kind::Every;
        if (start > FullTurn || end < 0.0f) kind_ = Kind::None;
    } else {
        if (start <= 0.0f || end >= FullTurn) kind_ = Kind::Every;
        if (start > FullTurn && end < 0.0f) kind_ = Kind::None;
    }
    if (kind_ == Kind::Some) {
        startEnd_ = endAt(start, true);
        endEnd_ = endAt(end, false);
    }
}

// Off the east-west line the computed angle keeps to its half of the turn, ends included as rounding reaches
// them: above 0 and at most HalfTurn where y grows, HalfTurn .. FullTurn where it falls.
LightAngleRange::Answer LightAngleRange::byBounds(float t, bool growing, bool atLeast) {
    const float least = growing ? 0.0f : HalfTurn;
    const float most = growing ? HalfTurn : FullTurn;
    if (atLeast) {
        if (t <= least) return Answer::Yes;
        if (t > most) return Answer::No;
    } else {
        if (t >= most) return Answer::Yes;
        if (growing ? t <= least : t < least) return Answer::No;
    }
    // Both angles well inside one half turn: the cross product, |offset| sin(angle - t), has the sign of the
    // difference, and a size that bounds it from below.
    const double low = growing ? 0.0 : Pi;
    if (!(t > low + Margin && t < low + Pi - Margin)) return Answer::Unsure;  // near a half-turn line, or NaN
    return Answer::Cross;
}

LightAngleRange::End LightAngleRange::endAt(float angle, bool atLeast) {
    End end;
    if (std::isfinite(angle)) {
        const double a = angle;
        end.cosine = std::cos(a);
        end.sine = std::sin(a);
    }
    end.byHalf = {byBounds(angle, false, atLeast), byBounds(angle, true, atLeast)};
    return end;
}

inline LightAngleRange::Answer LightAngleRange::compare(const End& end, double dx, double dy, bool atLeast) {
    // On the east-west line the angle is 0 or exactly a half turn: left to the computed angle, as the point
    // at the light is.
    if (dy == 0.0) return Answer::Unsure;
    const Answer settled = end.byHalf[dy > 0.0 ? 1 : 0];
    if (settled != Answer::Cross) return settled;
    const double cross = end.cosine * dy - end.sine * dx;
    if (cross * cross <= Margin * Margin * (dx * dx + dy * dy)) return Answer::Unsure;
    return (cross > 0.0) == atLeast ? Answer::Yes : Answer::No;
}

bool LightAngleRange::takes(std::int32_t lx, std::int32_t ly, std::int32_t x, std::int32_t y) const {
    if (kind_ != Kind::Some) return kind_ == Kind::Every;
    const auto dx = static_cast<double>(std::int64_t{x} - lx);
    const auto dy = static_cast<double>(std::int64_t{y} - ly);
    const Answer fromStart = compare(startEnd_, dx, dy, true);
    const Answer toEnd = compare(endEnd_, dx, dy, false);
    if (fromStart == Answer::Unsure || toEnd == Answer::Unsure) return angleRangeTakes(start_, end_, lx, ly, x, y);
    if (start_ <= end_) return fromStart == Answer::Yes && toEnd == Answer::Yes;
    return fromStart == Answer::Yes || toEnd == Answer::Yes;
}

}  // namespace yeb
