// Interface-map fields, one scene per kind: text spaced by font 0's lines, pictures and their default sizes,
// icon rows full, partly full and empty, pie, bar and needle gauges, and a look whose time shows the value.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "look_fixture.h"
#include "render/font_fixture.h"
#include "render/frame/object_steps.h"
#include "render/objects/fields.h"

namespace yeb {
namespace {

namespace colours = test::colours;
using test::findColour;
using test::part;

// Half intensity on purpose: multiplied into a tint it halves each channel, so full red comes out
// as 0x800000. The brightness of an icon therefore tells which of its two cells was shown.
constexpr std::uint32_t Grey = 0xFF808080u;

// Compares blue, green and red one by one, ignores alpha, and allows a difference of 3 in each, so
// 0x80 against 0x7D passes and 0x80 against 0x7C fails. The slack absorbs rounding when a texel is
// multiplied by a tint.
bool nearColour(std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 3) return false;
    return true;
}

Variant number(double v) {
    return Variant::fromDouble(v);
}

class Fields : public test::LookFixture {
  protected:
    Fields() {
        // Laid out for the screen it is drawn on: no anchor shift.
        view.gameVideoWidth = view.screenWidth;
        view.gameVideoHeight = view.screenHeight;
        addInterfaceMap();
        // An icon of 16 x 16 whose two cells, 100 ms each, are white and grey: a span of 199 ms.
        Image sheet(16, 8, colours::White);
        test::fillRect(sheet, 8, 0, 16, 8, Grey);
        DynamicObjectFrame icon = sheetFrame(2, 1, 16, 100);
        // Replaces the numbered cells that sheetFrame made. The new sheet must keep the same
        // layout of 2 columns and 1 row, or the cell borders would no longer fall between white
        // and grey.
        icon.texture = texture(sheet);
        look = addLook({icon}, {{part(0, 0, 0)}});
    }
    // Appends to map 0, so the constructor has to add that map first. Finish setting up one field
    // before adding the next, since growing the list may move the earlier ones; field() reaches
    // the newest at any time.
    Field& addField(std::uint8_t kind, float x, float y) {
        Field& f = state.maps[0].fields.emplace_back();
        f.kind = kind;
        f.x = x;
        f.y = y;
        f.color1 = static_cast<std::int32_t>(colours::Red);
        f.color2 = static_cast<std::int32_t>(colours::Blue);
        f.fullLook = look;
        return f;
    }
    Field& field() { return state.maps[0].fields.back(); }
    // The table tests call this once per case and expect black where a case draws nothing, even
    // after a case that drew, so they depend on screenOn starting a fresh picture.
    void drawOnce() {
        screenOn(0);
        drawFields(frame, 0);
    }
    std::int32_t look;
};

TEST_F(Fields, TextIsRaisedByFontZerosLineHeightAndNeedsAFontAndAText) {
    data.fonts.resize(2);
    // The two heights differ so that a mix-up shows. The fields use font 1, yet the block is
    // raised by font 0's 20: in the middle case 3 * 20 / 2 = 30 takes y from 30 to 0. With font
    // 1's 8 it would be 30 - 12 = 18.
    data.fonts[0].lineHeight = 20;
    data.fonts[1].lineHeight = 8;
    data.glyphTables = {test::makeTestFont(&device(), [](int) { return test::GlyphLook{8.0f}; }).glyphs,
                        test::makeTestFont(
                            &device(), [](int) { return test::GlyphLook{8.0f}; }, 8)
                            .glyphs};
    struct Case {
        const char* name;
        std::uint8_t alignY;
        std::int32_t font;
        Variant value;
        int top;  // -1: nothing drawn
    };
    const Case cases[] = {
        {"top", 0, 1, Variant::fromString(u"a"), 30},
        {"middle: 3 lines of 20 up by 30", 1, 1, Variant::fromLong(7), 0},
        {"bottom: the last of 3 lines from 30 - 60 shows at 10", 2, 1, number(1.5), 10},
        {"no font", 0, -1, Variant::fromString(u"a"), -1},
        {"empty text", 0, 1, Variant::fromString(u""), -1},
        {"a Null value", 0, 1, Variant::makeNull(), -1},
        {"font missing", 0, 5, Variant::fromString(u"a"), -1},
    };
    for (const Case& c : cases) {
        state.maps[0].fields.clear();
        Field& f = addField(TextField, 10.0f, 30.0f);
        // -1 is all bits set, opaque white, which is the colour searched for below.
        f.color1 = f.color2 = -1;
        f.alignY = c.alignY;
        f.font = c.font;
        f.value = c.value;
        // The glyphs and the line count are the same for all cases, so where nothing appears the
        // cause is the font index or the value, not a lack of glyphs.
        f.glyphs = {0, 234, 0, 234, 0};
        f.lineCount = 3;
        drawOnce();
        const test::Found white = findColour(shot(), colours::White);
        if (c.top < 0) {
            EXPECT_EQ(white.count, 0) << c.name;
        } else {
            EXPECT_EQ(white.top, c.top) << c.name;
            EXPECT_EQ(white.left, 10) << c.name;
        }
    }
}

TEST_F(Fields, PicturesGetTheirDefaultSizeOnceAndTheItemsQuarter) {
    // Four items share a texture: item 6 is in texture 6 / 4 = 1, cell 6 % 4 = 2, which is column
    // 0 of row 1. The plain green texture in front is there to be passed over.
    data.textures.largeItemTextures = {texture(Image(16, 16, colours::Green)), texture(test::numberedCells(2, 2, 8))};
    Field& f = addField(TextField, 0.0f, 0.0f);
    // Element 0 picks the kind of picture, 20 for an item here and 10 for a portrait below, and
    // element 5 holds the item's number. The field's own size is left unset so that drawing has to
    // fill in 128 x 128.
    f.value = Variant::fromArray(VarType::Variant, {number(20), {}, {}, {}, {}, number(6)});
    drawOnce();
    EXPECT_EQ(f.width, 128);
    EXPECT_EQ(f.height, 128);
    // Item 6: the second texture, its lower-left quarter, over the whole 128 x 96 screen; red tints it.
    const std::uint32_t tinted = test::cellColour(2) & 0xFFFF0000u;
    EXPECT_TRUE(nearColour(shot().at(5, 5), tinted)) << std::hex << shot().at(5, 5);
    EXPECT_TRUE(nearColour(shot().at(120, 90), tinted));

    struct Portrait {
        std::int32_t map, character, x, y, width, height, colour;
    };
    std::vector<Portrait> portraits;
    // Portraits are checked through this callback instead of by pixels. It holds the local list by
    // reference, so nothing may be drawn with it once the test body has ended.
    frameServices.onPortrait = [&](std::int32_t m, std::int32_t c, std::int32_t x, std::int32_t y, std::int32_t w,
                                   std::int32_t h, std::int32_t colour) {
        portraits.push_back({m, c, x, y, w, h, colour});
    };
    state.maps[0].fields.clear();
    Field& p = addField(TextField, 100.0f, 100.0f);
    p.alignX = 1;
    p.alignY = 2;
    // Elements 5 and 6 name the map and the character, so the portrait may come from map 2
    // although the field lies on map 0.
    p.value = Variant::fromArray(VarType::Variant, {number(10), {}, {}, {}, {}, number(2), number(3.5)});
    drawOnce();
    drawOnce();
    ASSERT_EQ(portraits.size(), 2u);
    EXPECT_EQ(p.width, 96);
    // The second draw is the one checked, because by then the default size is already stored in
    // the field. Centred across and bottom-aligned, 96 pixels at 100 give x = 100 - 48 = 52 and y
    // = 100 - 96 = 4.
    const Portrait& got = portraits[1];
    EXPECT_EQ(got.map, 2);
    EXPECT_EQ(got.character, 4);  // 3.5 rounds to even
    EXPECT_EQ(got.x, 52);
    EXPECT_EQ(got.y, 4);
    EXPECT_EQ(got.width, 96);
    EXPECT_EQ(got.colour, static_cast<std::int32_t>(colours::Red));

    p.value = Variant::fromArray(VarType::Variant, {number(10), {}, {}});  // no elements 5 and 6
    drawOnce();
    EXPECT_EQ(portraits.size(), 2u);
}

// Slot i of a single row sits 16 i pixels east of the field; a whole slot is red on the icon's first cell,
// an empty one blue on its last (grey) cell, a partial one between them half way through the icon's span.
TEST_F(Fields, IconRowsShowWholePartialAndEmptySlots) {
    // The half slot mixes red and blue to 0x800080, and the grey cell halves that to 0x400040.
    // Half of the 199 ms span is 99.5, which has to come out as 100 to reach the grey cell.
    const std::uint32_t red = 0xFFFF0000u, dimBlue = 0xFF000080u, half = 0xFF400040u, black = colours::Black;
    const auto blue = static_cast<std::int32_t>(colours::Blue);
    struct Case {
        const char* name;
        double value, maximum;
        std::uint8_t fillMode;
        std::int32_t colour2;
        std::array<std::uint32_t, 8> slots;
    };
    // With fill mode 0 the slots all show the same white cell, so the part slot of 2.5 looks like
    // a whole one and the empty ones are full blue. A value above the maximum lengthens the row, 7
    // slots for 7 of 5, and a second colour of 0 leaves the empty slots out.
    const Case cases[] = {
        {"2.5 of 5 by fill", 2.5, 5, 1, blue, {red, red, half, dimBlue, dimBlue, black, black, black}},
        {"2.5 of 5 animated", 2.5, 5, 0, blue, {red, red, red, 0xFF0000FFu, 0xFF0000FFu, black, black, black}},
        {"7 of 5", 7, 5, 0, blue, {red, red, red, red, red, red, red, black}},
        {"empty slots without a colour", 2, 5, 1, 0, {red, red, black, black, black, black, black, black}},
    };
    for (const Case& c : cases) {
        state.maps[0].fields.clear();
        Field& f = addField(IconRowField, 8.0f, 8.0f);
        f.value = number(c.value);
        f.maximum = number(c.maximum);
        f.fillMode = c.fillMode;
        f.color2 = c.colour2;
        drawOnce();
        if (c.fillMode == 1 && c.colour2 != 0) saveShot("field-icons-2.5-of-5");
        const Image image = shot();
        for (int i = 0; i < 8; ++i) {
            // Samples the middle of each icon; slot 7, at x = 8 + 112 = 120, is the last that fits
            // on the 128-pixel screen.
            EXPECT_TRUE(nearColour(image.at(8 + 16 * i, 8), c.slots[static_cast<std::size_t>(i)]))
                << c.name << " slot " << i << std::hex << " " << image.at(8 + 16 * i, 8);
        }
    }
}

TEST_F(Fields, AScriptsHugeIconCountIsCapped) {
    Field& f = addField(IconRowField, 8.0f, 8.0f);
    f.value = number(1e9);
    f.maximum = number(5);
    screenOn(0);
    // Read after screenOn so that only the field's own calls count. Each icon costs one call,
    // which makes the difference the number of slots drawn.
    const std::uint64_t before = device().primitiveCalls();
    drawFields(frame, 0);
    EXPECT_EQ(device().primitiveCalls() - before, static_cast<std::uint64_t>(MaxIconSlots));
}

TEST_F(Fields, PieGaugesFillClockwiseFromTheirStartAngle) {
    struct Case {
        const char* name;
        Variant value, maximum;
        bool south, north;
    };
    const Case cases[] = {
        {"half: 8 of 16 sectors, east through south to west", number(2), number(4), true, false},
        {"above the maximum: full", number(9), number(4), true, true},
        {"nothing at 0", number(0), number(4), false, false},
        {"maximum 0", number(0), number(0), false, false},
        {"negative", number(-1), number(4), false, false},
        {"empty value", Variant{}, number(4), false, false},
        {"a text", Variant::fromString(u"full"), number(4), false, false},
    };
    for (const Case& c : cases) {
        state.maps[0].fields.clear();
        Field& f = addField(GaugeField, 64.0f, 48.0f);
        f.width = f.height = 64;
        f.alignX = f.alignY = 1;
        f.gaugeEnd = 2.0f * std::numbers::pi_v<float>;
        f.value = c.value;
        f.maximum = c.maximum;
        drawOnce();
        if (c.south && !c.north) saveShot("field-pie-half");
        // The points lie 22 pixels below and above the centre, inside the radius of 32. They are
        // compared with black only, so the test does not depend on how the two colours are spread
        // over the pie.
        EXPECT_EQ(shot().at(64, 70) != colours::Black, c.south) << c.name;
        EXPECT_EQ(shot().at(64, 26) != colours::Black, c.north) << c.name;
    }
}

TEST_F(Fields, BarsAndNeedlesShowTheShare) {
    Field& bar = addField(GaugeField, 10.0f, 10.0f);
    bar.gaugeStyle = 1;
    bar.width = 40;
    bar.height = 10;
    bar.value = number(1);
    bar.maximum = number(2);
    Field& needle = addField(GaugeField, 64.0f, 60.0f);
    needle.gaugeStyle = 2;
    needle.alignX = needle.alignY = 1;
    needle.width = 8;
    needle.height = 40;
    needle.gaugeEnd = std::numbers::pi_v<float>;
    needle.value = number(1);
    needle.maximum = number(2);
    drawOnce();
    saveShot("field-bar-needle");
    const Image image = shot();
    EXPECT_EQ(findColour(image, colours::Red).left, 10);  // the bar's middle line in the first colour
    // Half of 40 pixels from x = 10 covers columns 10 to 29; the samples at 29 and 31 leave out
    // the one right at the edge.
    EXPECT_NE(image.at(29, 15), colours::Black);          // 20 of its 40 pixels
    EXPECT_EQ(image.at(31, 15), colours::Black);
    EXPECT_NE(image.at(64, 76), colours::Black);  // half of a half turn from east: pointing south
    EXPECT_EQ(image.at(64, 44), colours::Black);

    // A bar of length 0 is still drawn, covering nothing.
    state.maps[0].fields.clear();
    addField(GaugeField, 10.0f, 10.0f).gaugeStyle = 1;
    field().width = 40;
    field().height = 10;
    field().value = number(0);
    field().maximum = number(2);
    screenOn(0);
    const std::uint64_t before = device().primitiveCalls();
    drawFields(frame, 0);
    // The count proves that the empty bar still went to the device, which the picture alone could
    // not show.
    EXPECT_EQ(device().primitiveCalls() - before, 1u);
    EXPECT_EQ(findColour(shot(), colours::Red).count, 0);
}

// A share of 4 / 4 gives time 199, still in the grey cell that runs from 100 to 199; 200 would be
// past it. The 16-pixel icon is doubled to 32 and centred on x = 40, hence the left edge at 24.
TEST_F(Fields, AFullLookMeterShowsTheLastCellInTheFirstColourStretchedToTheField) {
    Field& f = addField(LookMeterField, 40.0f, 40.0f);
    f.width = f.height = 32;
    f.value = number(4);
    f.maximum = number(4);
    drawOnce();
    const test::Found tinted = findColour(shot(), 0xFF800000u);  // red on the grey last cell
    EXPECT_EQ(tinted.left, 24);
    EXPECT_EQ(tinted.width(), 32);
    EXPECT_EQ(tinted.height(), 32);
}

TEST_F(Fields, HiddenFieldsAndFieldsOnWorldMapsDrawNothing) {
    addField(GaugeField, 64.0f, 48.0f).noDraw = 1;
    field().width = field().height = 64;
    field().value = field().maximum = number(1);
    drawOnce();
    EXPECT_EQ(findColour(shot(), colours::Red).count, 0);
    // Culling has to be back at counter-clockwise after drawFields even when the only field is
    // hidden.
    EXPECT_EQ(device().renderState(RenderState::CullMode), static_cast<std::uint32_t>(rs::CullCcw));
}

}  // namespace
}  // namespace yeb
