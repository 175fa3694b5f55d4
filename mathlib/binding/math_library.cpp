/*
 * Forwards typed C++ calls to the C functions of a shared library that is loaded at run time. Each
 * wrapper asks bound for its export, which goes through address: that opens the library if needed,
 * looks the name up once and keeps the pointer in addresses_. The wrappers then pass structures by
 * address and turn integer answers into bool.
 */
#include "mathlib/binding/math_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <iterator>
#include <memory>

#include "base/error.h"
#include "base/paths.h"

namespace yeb {

namespace {

// Export names, in the order of MathLibrary::Export.
constexpr const char* ExportNames[] = {
    "AIFindNext",         "AIFindPath",         "ColorAverage",       "ColorLerp",         "ColorModulate",
    "IntersectArrayLine", "IntersectArrayPoly", "IntersectArrayRect", "IntersectPolyLine", "IntersectPolyPoly",
    "IntersectPolyRect",  "IntersectRectLine",  "IntersectRectRect",  "PaintArrayPoly",    "PaintArrayRect",
};

}  // namespace

std::filesystem::path MathLibrary::besideProgram() {
    return programFolder() / "libMathYeb.so";
}

// Only the path is stored, so a missing file does not show until the first call of a wrapper.
MathLibrary::MathLibrary(std::filesystem::path libraryFile) : libraryFile_(std::move(libraryFile)) {}

// The handle is null when no call ever opened the library. Closing it ends the use of every
// address taken from it, including one handed out by colorLerpFunction.
MathLibrary::~MathLibrary() {
    if (handle_ != nullptr) ::dlclose(handle_);
}

// Returns the cached pointer or fills it in. A failed open or lookup leaves its null behind, so
// the next call tries again and raises again. Raise has to leave the function, as the code after
// it relies on a handle and an address that are not null.
void* MathLibrary::address(Export which) {
    // This catches a name added or dropped without changing ExportCount, but not two names in
    // swapped order: the enum value is the index into both arrays, so the order has to be kept by
    // hand.
    static_assert(std::size(ExportNames) == ExportCount);
    void*& slot = addresses_[static_cast<size_t>(which)];
    if (slot != nullptr) return slot;
    if (handle_ == nullptr) {
        // RTLD_NOW resolves the library's own function references while opening, so an unresolved
        // one fails here and not in the middle of a later call. RTLD_LOCAL keeps its symbols from
        // serving libraries loaded afterwards.
        handle_ = ::dlopen(libraryFile_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) raise(err::MissingExport);
    }
    slot = ::dlsym(handle_, ExportNames[static_cast<size_t>(which)]);
    if (slot == nullptr) raise(err::MissingExport);
    return slot;
}

uint8_t MathLibrary::aiFindNext(const MathYebTileGrid& grid, int32_t startCol, int32_t startRow, int32_t goalCol,
                                int32_t goalRow) {
    // The decltype only borrows the signature declared in the header; the function called is the
    // one looked up by name, so the declaration has to match the library's export.
    return bound<decltype(&::AIFindNext)>(Export::AIFindNext)(&grid, startCol, startRow, goalCol, goalRow);
}

std::vector<uint8_t> MathLibrary::aiFindPath(const MathYebTileGrid& grid, int32_t startCol, int32_t startRow,
                                             int32_t goalCol, int32_t goalRow) {
    // Bound before the buffer is allocated, so a missing export raises without that work.
    const auto find = bound<decltype(&::AIFindPath)>(Export::AIFindPath);
    // No path is longer than the grid has cells, so one search always fills the buffer. The buffer is left
    // uncleared: only the moves the search writes are kept, and clearing a buffer of the grid's size would cost
    // a good share of a short search.
    const int64_t cells = grid.columns > 0 && grid.rows > 0 ? int64_t{grid.columns} * grid.rows : 0;
    // The product is taken in 64 bits and then capped: 100000 by 100000 cells would overflow 32
    // bits and gives INT32_MAX. A grid with no columns or rows gives size 0.
    const auto size = static_cast<int32_t>(std::min<int64_t>(cells, INT32_MAX));
    const std::unique_ptr<uint8_t[]> buffer(new uint8_t[static_cast<size_t>(size)]);
    // The count is capped at size so that the copy below cannot run past the buffer's end; a 6 by
    // 4 grid yields at most 24 moves.
    const int32_t count = std::min(find(&grid, startCol, startRow, goalCol, goalRow, buffer.get(), size), size);
    return std::vector<uint8_t>(buffer.get(), buffer.get() + count);
}

int32_t MathLibrary::colorAverage(int32_t a, int32_t b) {
    return bound<decltype(&::ColorAverage)>(Export::ColorAverage)(a, b);
}

int32_t MathLibrary::colorLerp(int32_t a, int32_t b, float t) {
    return bound<decltype(&::ColorLerp)>(Export::ColorLerp)(a, b, t);
}

// Spares the caller the cache check that colorLerp makes each time. The pointer must not be used
// after this object is destroyed.
MathLibrary::ColorLerpFunction MathLibrary::colorLerpFunction() {
    return bound<ColorLerpFunction>(Export::ColorLerp);
}

int32_t MathLibrary::colorModulate(int32_t a, int32_t b) {
    return bound<decltype(&::ColorModulate)>(Export::ColorModulate)(a, b);
}

// As in the other intersect wrappers, any nonzero answer counts as a hit, not just 1.
bool MathLibrary::intersectArrayLine(const MathYebTileGrid& grid, const MathYebLineSegment& segment, int32_t level) {
    return bound<decltype(&::IntersectArrayLine)>(Export::IntersectArrayLine)(&grid, &segment, level) != 0;
}

// The level stands between the angle and the four box values here, and the floats and integers
// would convert silently if swapped.
bool MathLibrary::intersectArrayPoly(const MathYebTileGrid& grid, const MathYebPolygon& polygon, float angle,
                                     int32_t level, float left, float top, float width, float height) {
    return bound<decltype(&::IntersectArrayPoly)>(Export::IntersectArrayPoly)(&grid, &polygon, angle, level, left, top,
                                                                              width, height) != 0;
}

bool MathLibrary::intersectArrayRect(const MathYebTileGrid& grid, const MathYebRect& rect, float angle, int32_t level) {
    return bound<decltype(&::IntersectArrayRect)>(Export::IntersectArrayRect)(&grid, &rect, angle, level) != 0;
}

bool MathLibrary::intersectPolyLine(const MathYebPolygon& polygon, float angle, float left, float top, float width,
                                    float height, const MathYebLineSegment& segment) {
    return bound<decltype(&::IntersectPolyLine)>(Export::IntersectPolyLine)(&polygon, angle, left, top, width, height,
                                                                            &segment) != 0;
}

bool MathLibrary::intersectPolyPoly(const MathYebPolygon& polygonA, float angleA, float leftA, float topA, float widthA,
                                    float heightA, const MathYebPolygon& polygonB, float angleB, float leftB,
                                    float topB, float widthB, float heightB) {
    // All six arguments of the first polygon go before the six of the second, each polygon with
    // its own angle and box.
    return bound<decltype(&::IntersectPolyPoly)>(Export::IntersectPolyPoly)(
               &polygonA, angleA, leftA, topA, widthA, heightA, &polygonB, angleB, leftB, topB, widthB, heightB) != 0;
}

bool MathLibrary::intersectPolyRect(const MathYebPolygon& polygon, float angle, float left, float top, float width,
                                    float height, const MathYebRect& rect, float rectAngle) {
    return bound<decltype(&::IntersectPolyRect)>(Export::IntersectPolyRect)(&polygon, angle, left, top, width, height,
                                                                            &rect, rectAngle) != 0;
}

bool MathLibrary::intersectRectLine(const MathYebRect& rect, float angle, const MathYebLineSegment& segment) {
    return bound<decltype(&::IntersectRectLine)>(Export::IntersectRectLine)(&rect, angle, &segment) != 0;
}

bool MathLibrary::intersectRectRect(const MathYebRect& a, float angleA, const MathYebRect& b, float angleB) {
    return bound<decltype(&::IntersectRectRect)>(Export::IntersectRectRect)(&a, angleA, &b, angleB) != 0;
}

// Nothing comes back from the paint calls, so the only failure reported from here is a missing
// library or export.
void MathLibrary::paintArrayPoly(const MathYebTileGrid& grid, const MathYebPolygon& polygon, float angle, float left,
                                 float top, float width, float height, int32_t value) {
    bound<decltype(&::PaintArrayPoly)>(Export::PaintArrayPoly)(&grid, &polygon, angle, left, top, width, height, value);
}

void MathLibrary::paintArrayRect(const MathYebTileGrid& grid, const MathYebRect& rect, float angle, int32_t value) {
    bound<decltype(&::PaintArrayRect)>(Export::PaintArrayRect)(&grid, &rect, angle, value);
}

}  // namespace yeb
