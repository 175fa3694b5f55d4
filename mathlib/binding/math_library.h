#pragma once
// The runtime's binding of libMathYeb.so: the library is opened on the first call of any of its functions and
// each function is looked up by name on its own first call, its address kept for the calls that follow. A
// missing library or function raises error 453 (err::MissingExport) from that call, so a game runs until it
// first needs what is missing.
#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "mathlib/math_yeb.h"

namespace yeb {

class MathLibrary {
  public:
    // The library file the program ships with: libMathYeb.so in the program folder.
    static std::filesystem::path besideProgram();

    explicit MathLibrary(std::filesystem::path libraryFile);
    ~MathLibrary();
    MathLibrary(const MathLibrary&) = delete;
    MathLibrary& operator=(const MathLibrary&) = delete;

    // The PathDirection of the first move, 8 (MATHYEB_NO_MOVE) when there is none.
    uint8_t aiFindNext(const MathYebTileGrid& grid, int32_t startCol, int32_t startRow, int32_t goalCol,
                       int32_t goalRow);
    // One PathDirection per move, first move first; empty when there is no path.
    std::vector<uint8_t> aiFindPath(const MathYebTileGrid& grid, int32_t startCol, int32_t startRow, int32_t goalCol,
                                    int32_t goalRow);

    int32_t colorAverage(int32_t a, int32_t b);
    int32_t colorLerp(int32_t a, int32_t b, float t);
    // ColorLerp's own address, bound now if not yet, for a caller that calls it often and directly. A missing
    // export raises 453 as colorLerp would.
    using ColorLerpFunction = decltype(&::ColorLerp);
    ColorLerpFunction colorLerpFunction();
    int32_t colorModulate(int32_t a, int32_t b);

    bool intersectArrayLine(const MathYebTileGrid& grid, const MathYebLineSegment& segment, int32_t level);
    bool intersectArrayPoly(const MathYebTileGrid& grid, const MathYebPolygon& polygon, float angle, int32_t level,
                            float left, float top, float width, float height);
    bool intersectArrayRect(const MathYebTileGrid& grid, const MathYebRect& rect, float angle, int32_t level);
    bool intersectPolyLine(const MathYebPolygon& polygon, float angle, float left, float top, float width, float height,
                           const MathYebLineSegment& segment);
    bool intersectPolyPoly(const MathYebPolygon& polygonA, float angleA, float leftA, float topA, float widthA,
                           float heightA, const MathYebPolygon& polygonB, float angleB, float leftB, float topB,
                           float widthB, float heightB);
    bool intersectPolyRect(const MathYebPolygon& polygon, float angle, float left, float top, float width, float height,
                           const MathYebRect& rect, float rectAngle);
    bool intersectRectLine(const MathYebRect& rect, float angle, const MathYebLineSegment& segment);
    bool intersectRectRect(const MathYebRect& a, float angleA, const MathYebRect& b, float angleB);

    void paintArrayPoly(const MathYebTileGrid& grid, const MathYebPolygon& polygon, float angle, float left, float top,
                        float width, float height, int32_t value);
    void paintArrayRect(const MathYebTileGrid& grid, const MathYebRect& rect, float angle, int32_t value);

  private:
    // The exports, in the order of their names in the binding.
    enum class Export {
        AIFindNext,
        AIFindPath,
        ColorAverage,
        ColorLerp,
        ColorModulate,
        IntersectArrayLine,
        IntersectArrayPoly,
        IntersectArrayRect,
        IntersectPolyLine,
        IntersectPolyPoly,
        IntersectPolyRect,
        IntersectRectLine,
        IntersectRectRect,
        PaintArrayPoly,
        PaintArrayRect,
    };
    static constexpr size_t ExportCount = 15;
    // The bound address of an export, bound now if this is its first call.
    void* address(Export which);
    template <typename Function>
    Function bound(Export which) {
        return reinterpret_cast<Function>(address(which));
    }

    std::filesystem::path libraryFile_;
    void* handle_ = nullptr;
    std::array<void*, ExportCount> addresses_{};
};

}  // namespace yeb
