#pragma once
// Whole numbers from the world's float positions: pixels, cells and grid levels. A position that has no
// 32-bit whole value (NaN included) is an overflow, error 6, never undefined behaviour.
#include <cstdint>
#include <vector>

#include "base/error.h"
#include "data/quantities.h"
#include "mathlib/math_yeb.h"

namespace yeb {

std::int32_t floorPixel(float v);
std::int32_t roundPixel(float v);   // nearest, halves to even
std::int32_t roundWhole(double v);  // nearest, halves to even

// value + by held within the 32-bit range: a clock that keeps running stops at the end instead of wrapping, and
// a box edge a size takes past the 32-bit plane lies on it (nothing the world keeps lies beyond).
std::int32_t addHeld(std::int32_t value, std::int32_t by);
// v rounded to the nearest whole number (halves to even) and held within the 32-bit range: a wait longer than
// 32 bits hold lasts as long as they can hold, and a distance or a point past them is as far as they reach.
std::int32_t roundHeld(double v);

// The position itself when it lies within FarthestPosition (data/quantities.h), else error 6.
float checkedPosition(float v);
std::int32_t checkedPosition(std::int32_t v);
// A point the world's motion may take a thing to: every axis within FarthestPosition (NaN is not). What its
// motion would take beyond is stopped there (a walker, a vehicle) or dropped (a shot, an effect).
bool withinWorld(double x, double y, double z);

// The segment from (x, y) by (dx, dy), its end rounded to the nearest pixel (halves to even). Every box the world
// keeps has 32-bit edges, so nothing lies past the 32-bit plane: a reach that would end beyond it (a range or
// a radius at the bound, from a position at the bound) is cut where it leaves the plane, along the same line,
// instead of overflowing. An offset that is not a finite number reaches nowhere: the segment ends where it starts.
MathYebLineSegment segmentFrom(std::int32_t x, std::int32_t y, double dx, double dy);

// The cell of a position along one axis: round(v) div 32 (the quotient truncated toward zero).
std::int32_t cellOf(float v);
// The centre of the cell of v: cellOf(v) * 32 + 16.
float cellCentreOf(float v);

// Levels of a grid test: z floored or rounded (halves to even). Beyond 32 bits the level is held at the
// nearer end; the answer is the same since no cell holds more than 16 x 32767.
std::int32_t floorLevel(float z);
std::int32_t roundLevel(float z);

// Element i of a list whose index a caller trusts; error 9 when it is not there.
template <class T>
T& element(std::vector<T>& list, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) raise(err::Subscript);
    return list[static_cast<std::size_t>(i)];
}
template <class T>
const T& element(const std::vector<T>& list, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) raise(err::Subscript);
    return list[static_cast<std::size_t>(i)];
}

// Element i, or nullptr when i lies outside the list (a type or piece index that names nothing).
template <class T>
const T* entryOrNull(const std::vector<T>& list, std::int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return nullptr;
    return &list[static_cast<std::size_t>(i)];
}

}  // namespace yeb
