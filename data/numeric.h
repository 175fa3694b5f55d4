#pragma once
// Small numeric helpers whose exact constants the world, the renderer, the interface and the scripts share.
#include <cstdint>
#include <string>

namespace yeb {

// The smallest whole number not below x (error 6 when it does not fit 32 bits or x is not a number).
std::int32_t ceilingInt(double x);

// a - floor(a / c) * c in single precision, c = 6.283185f: the result lies in [0, c) for finite a.
float wrapAngle2Pi(float a);

// The angle from point 1 to point 2 in radians; y grows downward, so pi/2 points south.
float angleBetween(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// The facing (PathDirection 0 west, 2 north, 4 east, 6 south) whose quarter holds angle a, tested west,
// north, east, south in that order so the shared boundaries go to the first; beyond +-5pi/4 or NaN: west.
std::int32_t angleToFacing(float a);

// The angle PathDirection d faces: d * pi/4 - pi, so 0 west and 6 south.
float directionAngle(std::int32_t d);

// Whether angle a lies within tolerance of PathDirection d (angle d * pi/4 - pi), also when given on the
// other side of +-pi; bounds inclusive. False for d outside 0 .. 7.
bool angleWithinDirection(float a, std::int32_t d, float tolerance);

// a brought into [-3.1415927, 3.1415927] by whole turns of 6.2831855; error 5 for an infinity or NaN.
float normaliseAngle(float a);

// A heading that turns without limits, kept within [0, 6.2831855) by whole turns of that constant. The turns
// are taken off exactly in double so a heading that has gone round for hours keeps the precision of one turn.
float reduceHeading(double a);

// A heading as the world keeps it: as it is within the angle's range, else its remainder of a turn, as a load
// takes a stored one wound past that range. Within it, a heading keeps the turns a script gave it.
float keptHeading(double a);

// An amount of currency (1/10000 units) as "$" + whole + "." + two digits; cents are rounded half to even and
// a negative amount reads "$-1.25".
std::u16string formatMoney(std::int64_t amount);

// The runtime never runs inside a development environment: callers always install their failure handling.
constexpr std::int16_t isInIDE() {
    return 0;
}

}  // namespace yeb
