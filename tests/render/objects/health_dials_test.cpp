// Health dials: the share of hit points left as filled wedges, ending at 12 o'clock; the empty wedges run
// clockwise from 12 o'clock.
#include <gtest/gtest.h>

#include <cmath>

#include "look_fixture.h"
#include "render/objects/health_dials.h"

namespace yeb {
namespace {

namespace colours = test::colours;

TEST(FilledWedges, RoundHalvesToEvenAndStayWithinTheDial) {
    struct Case {
        std::int32_t current, maximum, wedges;
    };
    // 1 of 8 is 2.5 wedges and goes down to 2, while 3 of 8 is 7.5 and goes up to 8. 12 of 8 would
    // be 30 and is held at 20, a negative count is held at 0, and a maximum of 0 gives -1, which
    // is distinct from an empty dial.
    const Case cases[] = {{1, 8, 2},   {3, 8, 8},  {7, 8, 18}, {8, 8, 20},
                          {12, 8, 20}, {-3, 8, 0}, {5, 0, -1}, {0, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(filledWedges(c.current, c.maximum, 20), c.wedges) << c.current << "/" << c.maximum;
}

class Dials : public test::LookFixture {
  protected:
    Dials() {
        addInterfaceMap();
        screenOn(0);
    }
    // The colour half way out toward each quarter's middle: north-east, south-east, south-west, north-west.
    std::array<std::uint32_t, 4> quarters() {
        const Image image = shot();
        // A point 10 across and 10 down is about 14 from the centre, well within the radius of 30.
        // It lies at 45 degrees, in the middle of the third of the five 18-degree wedges of its
        // quarter.
        const int d = 10;
        return {image.at(64 + d, 48 - d), image.at(64 + d, 48 + d), image.at(64 - d, 48 + d), image.at(64 - d, 48 - d)};
    }
    // The first pair colours the empty wedges and the second the filled ones. Both colours of a
    // pair are equal, so each part is flat and can be compared exactly.
    const DialColours twoColours{colours::Blue, colours::Blue, colours::Red, colours::Red};
};

TEST_F(Dials, EmptyWedgesRunClockwiseFromTwelveAndFilledOnesEndThere) {
    using colours::Blue;
    using colours::Red;
    struct Case {
        std::int32_t filled;
        std::array<std::uint32_t, 4> quarters;
    };
    const Case cases[] = {{0, {Blue, Blue, Blue, Blue}}, {5, {Blue, Blue, Blue, Red}}, {10, {Blue, Blue, Red, Red}},
                          {15, {Blue, Red, Red, Red}},   {20, {Red, Red, Red, Red}},   {25, {Red, Red, Red, Red}}};
    for (const Case& c : cases) {
        device().clear(ClearTarget, colours::Black, 1.0f, 0);
        const std::uint64_t before = device().primitiveCalls();
        drawDial(graphics, c.filled, 64, 48, 30, 20, twoColours);
        if (c.filled == 5) saveShot("dial-5-of-20");
        EXPECT_EQ(quarters(), c.quarters) << c.filled;
        // One fan for each part the dial has.
        EXPECT_EQ(device().primitiveCalls() - before, (c.filled == 0 || c.filled >= 20) ? 1u : 2u) << c.filled;
        // The dial must not leave a texture bound for whatever is drawn next.
        EXPECT_FALSE(device().texture()) << c.filled;
    }
}

TEST_F(Dials, WrappersReadHitPointsAndSkipObjectsWithoutAMaximum) {
    Map& map = state.maps[0];
    Character& c = map.characters.emplace_back();
    // The maximum comes first, then the current value: 3 of 8.
    c.stats = {{8, 3}};
    map.characters.emplace_back().stats = {{0, 5}};
    map.characters.emplace_back();  // no statistics at all
    Vehicle& v = map.vehicles.emplace_back();
    v.maxHp = 8;
    v.hp = 7;
    struct Case {
        const char* name;
        bool vehicle;
        std::int32_t index;
        std::array<std::uint32_t, 4> quarters;
    };
    using colours::Black;
    using colours::Blue;
    using colours::Red;
    // 3 of 8: 7.5 wedges round to 8, the filled arc from 7 o'clock and a bit round to 12; 7 of 8: 18 wedges.
    const Case cases[] = {{"character", false, 0, {Blue, Blue, Red, Red}},
                          {"character without a maximum", false, 1, {Black, Black, Black, Black}},
                          {"character without statistics", false, 2, {Black, Black, Black, Black}},
                          {"character missing", false, 7, {Black, Black, Black, Black}},
                          {"vehicle", true, 0, {Red, Red, Red, Red}},
                          {"vehicle missing", true, -1, {Black, Black, Black, Black}}};
    for (const Case& k : cases) {
        // The screen is begun only once, in the constructor. Without this clear, the cases that
        // must draw nothing would still show the dial before them.
        device().clear(ClearTarget, colours::Black, 1.0f, 0);
        if (k.vehicle) {
            drawVehicleDial(frame, 0, k.index, 64, 48, 30, 20, twoColours);
        } else {
            drawCharacterDial(frame, 0, k.index, 64, 48, 30, 20, twoColours);
        }
        EXPECT_EQ(quarters(), k.quarters) << k.name;
    }
}

}  // namespace
}  // namespace yeb
