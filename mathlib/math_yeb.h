#ifndef MATHYEB_MATH_YEB_H
#define MATHYEB_MATH_YEB_H
/*
 * MathYeb: the geometry, tile-grid, path-finding and colour library of the runtime.
 *
 * Fifteen plain C exports. The library never keeps a pointer it was given; between calls it keeps only the path
 * search's work memory, one block per thread, so that a search costs what it visits. No answer depends on it.
 *
 * Arithmetic is single precision, every intermediate rounded to float; conversions from float to integer
 * truncate toward zero.
 *
 * Views, as they cross the boundary:
 *   - MathYebRect: left, top, right, bottom in pixels; right and bottom are one past the last pixel.
 *   - MathYebLineSegment: x1, y1, x2, y2 in pixels.
 *   - MathYebTileGrid: int16 cells, column varying fastest (cell (c, r) is cells[c + r * columns]);
 *     one cell covers 32 x 32 pixels. Precondition of every grid export: cells points to columns * rows
 *     cells (columns or rows of 0 or less is an empty grid, off which everything lies).
 *   - MathYebPolygon: count vertices, each relative to the top-left corner of the box it is placed in;
 *     edges join consecutive vertices only (the last is not joined back to the first). A null polygon
 *     pointer or a null points pointer is an unallocated polygon; fewer than two vertices have no edge.
 *     Precondition of IntersectArrayPoly and PaintArrayPoly: the polygon is allocated (an unallocated one
 *     is answered as having no edge).
 *   - Booleans are int16: -1 true, 0 false, except IntersectRectRect with both angles 0, which answers 1
 *     for true. Treat any non-zero value as true.
 *   - Colours are int32 ARGB: blue in bits 0-7, green 8-15, red 16-23, alpha 24-31.
 *
 * Paths: AIFindPath writes into a buffer the caller owns (no allocation crosses the boundary). It returns
 * the number of moves of the whole path and writes the first min(count, capacity) of them; a path never has
 * more than columns * rows - 1 moves, so a buffer of columns * rows bytes always holds it. A null buffer or
 * a capacity of 0 asks for the count only. When the search cannot get its work memory it answers "no path".
 */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(MATHYEB_BUILDING)
#define MATHYEB_API __attribute__((visibility("default")))
#else
#define MATHYEB_API
#endif

typedef struct MathYebRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} MathYebRect;

typedef struct MathYebLineSegment {
    int32_t x1;
    int32_t y1;
    int32_t x2;
    int32_t y2;
} MathYebLineSegment;

typedef struct MathYebPolyPoint {
    int32_t x;
    int32_t y;
} MathYebPolyPoint;

typedef struct MathYebTileGrid {
    int16_t* cells;
    int32_t columns;
    int32_t rows;
} MathYebTileGrid;

typedef struct MathYebPolygon {
    const MathYebPolyPoint* points;
    int32_t count;
} MathYebPolygon;

/* PathDirection codes: 0 W, 1 NW, 2 N, 3 NE, 4 E, 5 SE, 6 S, 7 SW (rows grow southward); 8 = no move. */
#define MATHYEB_NO_MOVE 8

/* Path finder: A* over the 8-connected grid; cells above 0 are blocked, diagonal moves never cut a corner.
 * Refused (no path) when start equals goal, either cell is off the grid, or the goal cell is above 0. */
MATHYEB_API uint8_t AIFindNext(const MathYebTileGrid* grid, int32_t startCol, int32_t startRow, int32_t goalCol,
                               int32_t goalRow);
MATHYEB_API int32_t AIFindPath(const MathYebTileGrid* grid, int32_t startCol, int32_t startRow, int32_t goalCol,
                               int32_t goalRow, uint8_t* moves, int32_t capacity);

/* Colour arithmetic, byte channel by byte channel. */
MATHYEB_API int32_t ColorAverage(int32_t a, int32_t b);
MATHYEB_API int32_t ColorLerp(int32_t a, int32_t b, float t);
MATHYEB_API int32_t ColorModulate(int32_t a, int32_t b);

/* Grid tests: true when an outline edge reaches a cell of value v with v * 16 > level, has zero length, or
 * has an end off the grid. Only the outline is traced, never the inside. */
MATHYEB_API int16_t IntersectArrayLine(const MathYebTileGrid* grid, const MathYebLineSegment* segment, int32_t level);
MATHYEB_API int16_t IntersectArrayPoly(const MathYebTileGrid* grid, const MathYebPolygon* polygon, float angle,
                                       int32_t level, float left, float top, float width, float height);
MATHYEB_API int16_t IntersectArrayRect(const MathYebTileGrid* grid, const MathYebRect* rect, float angle,
                                       int32_t level);

/* Shape crossings: true only when an outline edge of one shape crosses an edge (or the segment) of the
 * other; a shape wholly inside another does not cross it. Rectangles turn about their centre, polygons
 * about the centre of their box. A rectangle one pixel wide or high (or less) crosses nothing. */
MATHYEB_API int16_t IntersectPolyLine(const MathYebPolygon* polygon, float angle, float left, float top, float width,
                                      float height, const MathYebLineSegment* segment);
MATHYEB_API int16_t IntersectPolyPoly(const MathYebPolygon* polygonA, float angleA, float leftA, float topA,
                                      float widthA, float heightA, const MathYebPolygon* polygonB, float angleB,
                                      float leftB, float topB, float widthB, float heightB);
MATHYEB_API int16_t IntersectPolyRect(const MathYebPolygon* polygon, float angle, float left, float top, float width,
                                      float height, const MathYebRect* rect, float rectAngle);
MATHYEB_API int16_t IntersectRectLine(const MathYebRect* rect, float angle, const MathYebLineSegment* segment);
MATHYEB_API int16_t IntersectRectRect(const MathYebRect* a, float angleA, const MathYebRect* b, float angleB);

/* Grid painting: every on-grid cell under an outline edge gets value AND 255; edges of zero length are
 * skipped. */
MATHYEB_API void PaintArrayPoly(const MathYebTileGrid* grid, const MathYebPolygon* polygon, float angle, float left,
                                float top, float width, float height, int32_t value);
MATHYEB_API void PaintArrayRect(const MathYebTileGrid* grid, const MathYebRect* rect, float angle, int32_t value);

#ifdef __cplusplus
}
#endif

#endif /* MATHYEB_MATH_YEB_H */
