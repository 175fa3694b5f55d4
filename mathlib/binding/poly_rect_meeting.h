#pragma once
// Whether a placed polygon and an upright rectangle meet as areas. The library answers crossing edges only,
// so a shape lying wholly inside the other is found here; the polygon is taken as closed, its last vertex
// joined back to its first.
#include "mathlib/binding/math_library.h"

namespace yeb {

// The polygon is placed in the box (left, top, width, height) and turned by angle about the box centre, as
// intersectPolyRect places it. False for a polygon with no edge and for a rectangle the library calls
// degenerate (one pixel wide or high, or less).
bool polyMeetsRect(MathLibrary& math, const MathYebPolygon& polygon, float angle, float left, float top, float width,
                   float height, const MathYebRect& rect);

}  // namespace yeb
