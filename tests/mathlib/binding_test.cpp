/*
 * Checks that the math functions reached through a library object give the same answers as the
 * directly called exports, and that a failed lookup surfaces as an error. The first test sends
 * equal arguments down both routes and compares the results or the painted grids. The other two
 * name a library without one export and a path with no library, and expect the error at the call
 * rather than at construction.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/error.h"
#include "base/paths.h"
#include "mathlib/binding/math_library.h"
#include "mathlib/math_yeb.h"
#include "test_grid.h"

namespace {

using yeb::MathLibrary;
using yeb::test::TestGrid;
using yeb::test::TestPolygon;

// Passes only if the call throws yeb::Error with this number and this exact text. An exception of
// another type is not caught here, so it escapes and fails the calling test.
void expectMissingExport(const std::function<void()>& call) {
    try {
        call();
        ADD_FAILURE() << "no error raised";
    } catch (const yeb::Error& e) {
        EXPECT_EQ(e.number(), yeb::err::MissingExport);
        EXPECT_EQ(e.description(), u"Specified DLL function not found");
    }
}

// Every method reaches the export of its own name: each answer is compared with the direct call.
TEST(MathLibrary, BindsEveryExportByItsName) {
    MathLibrary library(MathLibrary::besideProgram());
    TestGrid grid(8, 8);
    grid.at(3, 0) = 1;
    const MathYebTileGrid view = grid.view();
    const TestPolygon outline({{0, 0}, {40, 0}, {40, 40}});
    const MathYebPolygon polygon = outline.view();
    const MathYebRect rect{20, 20, 60, 50};
    const MathYebRect other{50, 10, 90, 30};
    const MathYebLineSegment segment{0, 30, 100, 40};

    EXPECT_EQ(library.aiFindNext(view, 0, 0, 5, 0), AIFindNext(&view, 0, 0, 5, 0));
    std::vector<uint8_t> direct(64);
    // The export returns the number of moves, so the 64-byte buffer is cut to that length before
    // it is compared with the vector from the library.
    direct.resize(static_cast<size_t>(AIFindPath(&view, 0, 0, 5, 0, direct.data(), 64)));
    EXPECT_EQ(library.aiFindPath(view, 0, 0, 5, 0), direct);
    EXPECT_TRUE(library.aiFindPath(view, 0, 0, 3, 0).empty());

    EXPECT_EQ(library.colorAverage(0x10203040, 0x30405060), ColorAverage(0x10203040, 0x30405060));
    EXPECT_EQ(library.colorLerp(0x10203040, 0x30405060, 0.3f), ColorLerp(0x10203040, 0x30405060, 0.3f));
    EXPECT_EQ(library.colorModulate(0x10203040, 0x30405060), ColorModulate(0x10203040, 0x30405060));

    // The exports say yes with 1 or -1, so != 0 reduces both to true before the comparison.
    EXPECT_EQ(library.intersectArrayLine(view, segment, 0), IntersectArrayLine(&view, &segment, 0) != 0);
    EXPECT_EQ(library.intersectArrayPoly(view, polygon, 0.2f, 0, 10, 10, 40, 40),
              IntersectArrayPoly(&view, &polygon, 0.2f, 0, 10, 10, 40, 40) != 0);
    EXPECT_EQ(library.intersectArrayRect(view, rect, 0.1f, 0), IntersectArrayRect(&view, &rect, 0.1f, 0) != 0);
    EXPECT_EQ(library.intersectPolyLine(polygon, 0.2f, 10, 10, 40, 40, segment),
              IntersectPolyLine(&polygon, 0.2f, 10, 10, 40, 40, &segment) != 0);
    EXPECT_EQ(library.intersectPolyPoly(polygon, 0.2f, 10, 10, 40, 40, polygon, 1.0f, 30, 20, 40, 40),
              IntersectPolyPoly(&polygon, 0.2f, 10, 10, 40, 40, &polygon, 1.0f, 30, 20, 40, 40) != 0);
    EXPECT_EQ(library.intersectPolyRect(polygon, 0.2f, 10, 10, 40, 40, rect, 0.5f),
              IntersectPolyRect(&polygon, 0.2f, 10, 10, 40, 40, &rect, 0.5f) != 0);
    EXPECT_EQ(library.intersectRectLine(rect, 0.5f, segment), IntersectRectLine(&rect, 0.5f, &segment) != 0);
    EXPECT_EQ(library.intersectRectRect(rect, 0.0f, other, 0.0f), IntersectRectRect(&rect, 0.0f, &other, 0.0f) != 0);
    EXPECT_EQ(library.intersectRectRect(rect, 0.3f, other, 0.6f), IntersectRectRect(&rect, 0.3f, &other, 0.6f) != 0);

    // Each paint gets its own blank grid, so cells written by the direct call cannot hide a
    // library call that wrote nothing.
    TestGrid direct1(8, 8), bound1(8, 8), direct2(8, 8), bound2(8, 8);
    const MathYebTileGrid d1 = direct1.view(), b1 = bound1.view(), d2 = direct2.view(), b2 = bound2.view();
    PaintArrayPoly(&d1, &polygon, 0.2f, 10, 10, 40, 40, 3);
    library.paintArrayPoly(b1, polygon, 0.2f, 10, 10, 40, 40, 3);
    EXPECT_EQ(bound1.cells, direct1.cells);
    // Two untouched grids would be equal too, so the painted one must also hold a nonzero cell.
    EXPECT_FALSE(bound1.cellsNot(0).empty());
    PaintArrayRect(&d2, &rect, 0.4f, 4);
    library.paintArrayRect(b2, rect, 0.4f, 4);
    EXPECT_EQ(bound2.cells, direct2.cells);
    EXPECT_FALSE(bound2.cellsNot(0).empty());
}

TEST(MathLibrary, AMissingExportRaises453FromEachOfItsCalls) {
    MathLibrary library(yeb::programFolder() / "libMathYebWithoutColorLerp.so");
    EXPECT_EQ(library.colorAverage(0x02020202, 0x04040404), 0x03030303);
    expectMissingExport([&] { library.colorLerp(0, 0, 0.5f); });
    // The second call must fail like the first: a failed lookup may not be remembered as a
    // resolved one.
    expectMissingExport([&] { library.colorLerp(0, 0, 0.5f); });
    // Other exports still work after the failures. With -1 all channels are 255, and 255 * x / 255
    // gives x back.
    EXPECT_EQ(library.colorModulate(-1, 0x10203040), 0x10203040);
}

TEST(MathLibrary, AMissingLibraryRaises453OnlyWhenAFunctionIsFirstCalled) {
    // Construction stands outside expectMissingExport, so an error raised here would fail the
    // test.
    MathLibrary library(yeb::programFolder() / "no-such-library.so");
    expectMissingExport([&] { library.colorAverage(0, 0); });
    const MathYebRect rect{0, 0, 10, 10};
    expectMissingExport([&] { library.intersectRectRect(rect, 0.0f, rect, 0.0f); });
}

}  // namespace
