#include "world/light_angles.h"

#include <cmath>

#include "base/geometry.h"
#include "data/numeric.h"

namespace yeb {

namespace {

constexpr double Pi = 3.14159265358979323846;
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
        startEnd_ = endAt(start);
        endEnd_ = endAt(end);
    }
}

LightAngleRange::End LightAngleRange::endAt(float angle) {
    const double a = angle;
    if (!std::isfinite(a)) return End{a, 0.0, 0.0};
    return End{a, std::cos(a), std::sin(a)};
}

LightAngleRange::Side LightAngleRange::side(const End& end, double dx, double dy) {
    // On the east-west line the angle is 0 or exactly a half turn: left to the computed angle, as the point
    // at the light is.
    if (dy == 0.0) return Side::Unsure;
    // The point's angle lies strictly inside the half turn below (dy > 0) or above the east-west line.
    const double low = dy > 0.0 ? 0.0 : Pi;
    const double high = low + Pi;
    const double t = end.angle;
    if (t < low - Margin) return Side::Above;
    if (t > high + Margin) return Side::Below;
    if (!(t > low + Margin && t < high - Margin)) return Side::Unsure;  // near a half-turn line, or not a number
    // Both angles within one half turn: the cross product, |offset| sin(angle - t), has the sign of the
    // difference, and a size that bounds it from below.
    const double cross = end.cosine * dy - end.sine * dx;
    if (cross * cross <= Margin * Margin * (dx * dx + dy * dy)) return Side::Unsure;
    return cross > 0.0 ? Side::Above : Side::Below;
}

bool LightAngleRange::takes(std::int32_t lx, std::int32_t ly, std::int32_t x, std::int32_t y) const {
    if (kind_ != Kind::Some) return kind_ == Kind::Every;
    const auto dx = static_cast<double>(std::int64_t{x} - lx);
    const auto dy = static_cast<double>(std::int64_t{y} - ly);
    const Side fromStart = side(startEnd_, dx, dy);
    const Side toEnd = side(endEnd_, dx, dy);
    if (fromStart == Side::Unsure || toEnd == Side::Unsure) return angleRangeTakes(start_, end_, lx, ly, x, y);
    if (start_ <= end_) return fromStart == Side::Above && toEnd == Side::Below;
    return fromStart == Side::Above || toEnd == Side::Below;
}

}  // namespace yeb
