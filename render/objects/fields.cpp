/*
 * Draws the fields of a map on the screen: texts, pictures, icon rows, gauges and animated meters.
 * drawFields turns culling off and builds a FieldDrawing for each field not marked as hidden; its
 * draw method chooses the form from the field's kind, and for text fields also from whether the
 * value is an array. The numeric forms read value and maximum through numberOf and draw nothing
 * when either is no number. Icons and meters become screen poses for drawDynamicObject, while
 * gauges build their own untextured triangles. Positions have the field's anchor shift taken off,
 * and a picture may write a default size back into its field.
 */
#include "render/objects/fields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "base/geometry.h"
#include "render/frame/object_steps.h"
#include "render/objects/dynamic_objects.h"
#include "render/objects/nearest.h"
#include "render/primitives/quads.h"
#include "render/text/text_drawing.h"

namespace yeb {

namespace {

// The width and height an item picture gets when its field gives neither.
constexpr std::int32_t ItemPictureSize = 128;

// A script value as a number: numbers, numeric texts and empty (0); arrays and other texts are none.
std::optional<double> numberOf(const Variant& v) {
    if (v.isArray() || !v.isNumeric()) return std::nullopt;
    return v.isEmpty() ? 0.0 : v.toDouble();
}

// The value must already be known to be an array, and only the upper bound is tested, so index
// must not be negative. Callers pass the constants 0, 5 and 6.
std::optional<double> elementNumber(const Variant& array, std::int32_t index) {
    if (index > array.upperBound()) return std::nullopt;
    return numberOf(array.element(index));
}

// The result points into the frame's type table and is not owned by the caller; null means the
// index names no look.
const DynamicObjectType* lookOf(const FrameContext& frame, std::int32_t look) {
    const auto& types = frame.data.dynamicObjectTypes;
    return look >= 0 && static_cast<std::size_t>(look) < types.size() ? &types[static_cast<std::size_t>(look)]
                                                                      : nullptr;
}

// Where a box of the field's size starts from the field's position, by its alignment.
std::int32_t boxOffset(std::uint8_t align, std::int32_t size) {
    // A size of 128 gives -64 when centred and -128 when aligned to its end. Any other alignment
    // starts the box at the position itself.
    if (align == 1) return nearestInt(-static_cast<double>(size) / 2.0);
    return align == 2 ? -size : 0;
}

// Centre, start or end of an extent by an alignment: 0 the position is its start, 1 its centre, 2 its end.
float aligned(std::uint8_t align, float position, float extent, float shift) {
    // The result is the centre of a shape and extent is half its size. For position 100, extent 20
    // and no shift, alignments 0, 1 and 2 give centres 120, 100 and 80.
    if (align == 1) return static_cast<float>(nearestInt(position - shift));
    if (align == 2) return static_cast<float>(nearestInt(position - extent - shift));
    return static_cast<float>(nearestInt(position + extent - shift));
}

ScreenVertex point(float x, float y, std::int32_t colour) {
    return {x, y, 0.0f, 1.0f, static_cast<std::uint32_t>(colour), 0, 0.0f, 0.0f};
}

// Lives for the drawing of one field: it keeps references to the frame and the field, so it must
// not outlast either. The field is held as changeable because picture() may fill in its size.
class FieldDrawing {
  public:
    FieldDrawing(FrameContext& frame, Field& field)
        : frame_(frame), f_(field), shift_(anchorShift(frame.view, field.anchor)) {}

    void draw() {
        switch (f_.kind) {
            case TextField:
                f_.value.isArray() ? picture() : text();
                break;
            case IconRowField:
                iconRow();
                break;
            case GaugeField:
                gauge();
                break;
            case LookMeterField:
                lookMeter();
                break;
            default:
                break;
        }
    }

  private:
    // left and top take the anchor shift off without rounding. The gauge shapes use f_.x, f_.y and
    // shift_ separately instead, because they align first and round the sum once.
    float left(float offset = 0.0f) const { return f_.x + offset - static_cast<float>(shift_.x); }
    float top(float offset = 0.0f) const { return f_.y + offset - static_cast<float>(shift_.y); }

    void text() {
        const auto& fonts = frame_.data.glyphTables;
        // The list of fonts must not be empty even when the glyph table exists, since the line
        // height below is read from its first entry.
        if (f_.font < 0 || static_cast<std::size_t>(f_.font) >= fonts.size() || frame_.data.fonts.empty()) return;
        // Empty, Null and the empty text show nothing; every other value has a text.
        const bool noText =
            f_.value.isEmpty() || f_.value.isNull() || (f_.value.isString() && f_.value.stringValue().empty());
        // What is drawn comes from the prepared glyphs, not from the value, which here only
        // decides whether anything shows. The glyph range below also needs at least one glyph.
        if (f_.glyphs.empty() || noText) return;
        // Lines are spaced by font 0 whatever font the field uses.
        const std::int32_t h = frame_.data.fonts[0].lineHeight;
        const double block = static_cast<double>(h) * f_.lineCount;
        // Three lines of height 16 make a block of 48, which moves up by 24 when centred and by 48
        // when aligned to its bottom.
        const double offset = f_.alignY == 1 ? std::nearbyint(-block / 2.0) : (f_.alignY == 2 ? -block : 0.0);
        // Only the vertical alignment is worked in here; the horizontal one is left to the glyph
        // routine chosen below, which gets the bare x.
        const std::int32_t tx = nearestInt(left()), ty = nearestInt(f_.y + offset - shift_.y);
        const TextColours colours{static_cast<std::uint32_t>(f_.color1), static_cast<std::uint32_t>(f_.color2),
                                  f_.shadow != 0 ? static_cast<std::uint32_t>(f_.shadowColor) : 0u};
        const GlyphTable& font = fonts[static_cast<std::size_t>(f_.font)];
        switch (f_.alignX) {
            case 0: {
                // The range ends at the last glyph's index, not one past it.
                TextBlockRange range{0, static_cast<std::int32_t>(f_.glyphs.size()) - 1};
                drawTextBlock(frame_.graphics, font, f_.glyphs, range, tx, ty, colours, TextBlockLines{h, 0, 0});
                break;
            }
            case 1:
                drawGlyphsCentred(frame_.graphics, font, f_.glyphs, tx, ty, colours, h);
                break;
            case 2:
                drawGlyphsRight(frame_.graphics, font, f_.glyphs, tx, ty, colours, h);
                break;
            default:
                break;
        }
    }

    // The array's element 0 tells the kind of picture. A portrait reads a map from element 5 and a
    // character from element 6; an item picture reads its picture number from element 5.
    void picture() {
        const std::optional<double> kind = elementNumber(f_.value, 0);
        if (!kind || (*kind != PortraitPicture && *kind != ItemPicture)) return;
        // The default size is stored in the field itself, so later draws find it there and keep it
        // even if the kind of picture changes. It must come before the offsets, which depend on
        // it. A field with just one zero side is left as it is.
        if (f_.width == 0 && f_.height == 0)
            f_.width = f_.height = *kind == PortraitPicture ? PortraitSize : ItemPictureSize;
        const auto offX = static_cast<float>(boxOffset(f_.alignX, f_.width));
        const auto offY = static_cast<float>(boxOffset(f_.alignY, f_.height));
        if (*kind == PortraitPicture) {
            const std::optional<double> map = elementNumber(f_.value, 5), character = elementNumber(f_.value, 6);
            if (!map || !character) return;
            frame_.services.drawCharacterPortrait(nearestInt(*map), nearestInt(*character), nearestInt(left(offX)),
                                                  nearestInt(top(offY)), f_.width, f_.height, f_.color1);
            return;
        }
        const std::optional<double> item = elementNumber(f_.value, 5);
        const auto& textures = frame_.data.textures.largeItemTextures;
        if (!item) return;
        const std::int32_t p = nearestInt(*item);
        // Negative numbers have to be refused before the division: -1 / 4 is 0 and would pass the
        // table test.
        if (p < 0 || static_cast<std::size_t>(p / 4) >= textures.size()) return;
        const std::int32_t q = p % 4;
        // A texture holds four pictures, two by two. Number 7 lies in texture 1 as quarter 3, so
        // u1 and v1 are both 0.5, the bottom-right quarter.
        const float u1 = static_cast<float>(q % 2) * 0.5f, v1 = static_cast<float>(q / 2) * 0.5f;
        drawSprite(frame_.graphics, textures[static_cast<std::size_t>(p / 4)], left(offX), top(offY),
                   static_cast<float>(f_.width), static_cast<float>(f_.height), u1, v1, u1 + 0.5f, v1 + 0.5f,
                   static_cast<std::uint32_t>(f_.color1), 0);
    }

    // Where slot i of count sits from the field's position, by direction and alignment.
    struct Offset {
        float x, y;
    };
    Offset slotOffset(std::int32_t i, std::int32_t count, float iconW, float iconH) const {
        // Lines of `across` icons along the direction; the other axis steps from line to line.
        const bool vertical = f_.direction == 1;
        // For icon rows the field's width or height counts icons per line, not pixels. Zero or
        // less means one line without a limit.
        const std::int32_t across = vertical ? f_.height : f_.width;
        const float along = vertical ? iconH : iconW, step = vertical ? iconW : iconH;
        const std::uint8_t alongAlign = vertical ? f_.alignY : f_.alignX;
        const std::uint8_t stepAlign = vertical ? f_.alignX : f_.alignY;
        float a = 0.0f, s = 0.0f;
        if (across > 0) {
            // With 4 icons per line, slot 5 is the second icon of the second line: one icon along
            // and one step across.
            a = static_cast<float>(i % across) * along;
            s = static_cast<float>(i / across) * step;
        } else {
            a = static_cast<float>(i) * along;
        }
        if (alongAlign == 1) {
            std::int32_t before = across - 1;  // icons before the last of a full line
            // Each line is centred by its own number of icons, so a shorter last line needs its
            // own count.
            if (across <= 0) {
                before = count - 1;
            } else if (i / across == (count - 1) / across) {
                before = (count - 1) % across;
            }
            // With 4 per line, 6 slots and icons 10 wide, the full line sits at -15, -5, 5 and 15
            // and the last line at -5 and 5. These are the looks' origins, not their left edges.
            a = std::nearbyint(a - static_cast<float>(before) * along / 2.0f);
        } else if (alongAlign == 2) {
            // End alignment runs backwards from the position: slot 0 stays on it and slot 2 of
            // 10-wide icons lies at -20.
            a = -a;
        }
        if (stepAlign == 1) {
            const std::int32_t lines = across > 0 ? (count - 1) / across : 0;
            // The block of lines is centred on the position: two lines with a step of 20 end up at
            // -10 and 10.
            s = across > 0 ? std::nearbyint(s - static_cast<float>(lines) * step / 2.0f)
                           : std::nearbyint(s - step / 2.0f);
        } else if (stepAlign == 2) {
            s -= step;
        }
        return vertical ? Offset{s, a} : Offset{a, s};
    }

    void iconRow() {
        const DynamicObjectType* type = lookOf(frame_, f_.fullLook);
        const std::optional<double> value = numberOf(f_.value), maximum = numberOf(f_.maximum);
        if (type == nullptr || !value || !maximum) return;
        // A value above the maximum adds slots rather than being cut. Value 2.5 of 5 gives 5
        // slots, of which two are whole and the third is partly filled.
        const double slots = std::floor(*value <= *maximum ? *maximum : *value);
        // Written as a negated comparison so that a NaN also ends here.
        if (!(slots >= 1.0)) return;
        // The limit is applied while the number is still a double, because converting one too
        // large for 32 bits is undefined.
        const std::int32_t count = slots > MaxIconSlots ? MaxIconSlots : static_cast<std::int32_t>(slots);
        const auto iconW = static_cast<float>(nearestInt(type->boundsRight - type->boundsLeft));
        const auto iconH = static_cast<float>(nearestInt(type->boundsBottom - type->boundsTop));
        const std::int32_t span = lookSpan(*type);
        const double whole = std::floor(*value), part = *value - whole;
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t colour = f_.color2, time = f_.animationTime;
            if (i < whole) {
                colour = f_.color1;
                time = f_.fillMode == 1 ? 0 : f_.animationTime;
            } else if (f_.fillMode != 1) {
                // Outside fill mode 1 a slot has one colour or the other without a blend: at value
                // 2.5, slot 2 already takes color1.
                if (i < *value) colour = f_.color1;
            } else if (i == whole) {
                // The partly filled slot takes a colour between the two by the value's fraction,
                // so 2.5 puts slot 2 halfway.
                colour = frame_.math.colorLerp(f_.color2, f_.color1, static_cast<float>(part));
                time = nearestInt(span * part);
            } else {
                time = span;
            }
            // A colour of 0 leaves the slot out, so a zero color2 hides the empty slots.
            if (colour == 0) continue;
            const Offset o = slotOffset(i, count, iconW, iconH);
            LookPose pose;
            pose.timeMs = time;
            pose.x = left(o.x);
            pose.y = top(o.y);
            pose.colour = colour;
            pose.mode = LookMode::Screen;
            drawDynamicObject(frame_, f_.fullLook, pose);
        }
    }

    void gauge() {
        const std::optional<double> value = numberOf(f_.value), maximum = numberOf(f_.maximum);
        // numberOf reads an empty value as 0, so emptiness is tested apart: an unset gauge shows
        // nothing, while a real 0 goes on. The negated test on the maximum stops zero, negative
        // and NaN before the division.
        if (!value || !maximum || f_.value.isEmpty() || f_.maximum.isEmpty() || *value < 0.0 || !(*maximum > 0.0)) {
            return;
        }
        // Dividing by the larger of the two keeps the fraction between 0 and 1: 30 of 120 gives
        // 0.25, and 120 of 100 gives 1.
        const auto m = static_cast<float>(*value <= *maximum ? *maximum : *value);
        const float fraction = static_cast<float>(*value) / m;
        GraphicsDevice& device = frame_.device();
        switch (f_.gaugeStyle) {
            case 0:
                // The shapes carry only vertex colours, so a texture left over from an earlier
                // draw must be unset.
                device.setTexture(0, TextureRef{});
                pie(device, fraction);
                break;
            case 1:
                device.setTexture(0, TextureRef{});
                bar(device, fraction);
                break;
            case 2:
                device.setTexture(0, TextureRef{});
                needle(device, fraction);
                break;
            default:
                break;
        }
    }

    void pie(GraphicsDevice& device, float fraction) {
        const auto w = static_cast<float>(f_.width), h = static_cast<float>(f_.height);
        const float cx = aligned(f_.alignX, f_.x, w / 2.0f, static_cast<float>(shift_.x));
        const float cy = aligned(f_.alignY, f_.y, h / 2.0f, static_cast<float>(shift_.y));
        // Width and height of opposite sign would give a negative area, which has no real square
        // root.
        const double area = std::max(0.0, static_cast<double>(f_.width) * static_cast<double>(f_.height));
        // Larger pies get more rim points, in a multiple of four plus one. At 100 x 100 this is 23
        // / 4 rounded up to 6, so 25 points and 24 segments; an area of 0 still gives 5 points.
        const double points = std::ceil((std::sqrt(area) / 5.0 + 3.0) / 4.0) * 4.0 + 1.0;
        const std::int32_t n = points > MaxPieRimPoints ? MaxPieRimPoints : static_cast<std::int32_t>(points);
        // A value of 0 stops here.
        if (std::ceil(static_cast<float>(n - 2) * fraction) < 1.0f) return;
        std::vector<ScreenVertex> fan;
        fan.reserve(static_cast<std::size_t>(n) + 1);
        // The fan starts with the centre, followed by n rim points: n + 1 vertices for n - 1
        // triangles. color1 in the centre runs out to color2 at the rim.
        fan.push_back(point(cx, cy, f_.color1));
        for (std::int32_t i = 1; i <= n; ++i) {
            const float a =
                static_cast<float>(i - 1) / static_cast<float>(n - 1) * (f_.gaugeEnd - f_.gaugeStart) + f_.gaugeStart;
            fan.push_back(point(cx + (w / 2.0f) * std::cos(a), cy + (h / 2.0f) * std::sin(a), f_.color2));
        }
        // The rim covers the full sweep whatever the value; the fraction only sets how many
        // triangles are drawn. With 24 segments, 0.3 gives 7.2, rounded up to 8, so the edge moves
        // in whole segments. The minimum keeps the count within the vertices built.
        const auto triangles = static_cast<std::int32_t>(std::ceil(static_cast<float>(n - 1) * fraction));
        device.drawPrimitiveUP(PrimitiveType::TriangleFan, std::min(triangles, n - 1), fan.data());
    }

    void bar(GraphicsDevice& device, float fraction) {
        const bool vertical = f_.direction == 1;
        const auto w = static_cast<float>(f_.width), h = static_cast<float>(f_.height);
        const auto length = static_cast<float>(nearestInt(fraction * (vertical ? h : w)));
        const auto ax = static_cast<float>(shift_.x), ay = static_cast<float>(shift_.y);
        // The bar's top-left corner: the position is its start, its centre or its end on each axis.
        const auto startOf = [](std::uint8_t align, float position, float extent, float shift) {
            if (align == 1) return static_cast<float>(nearestInt(position - extent / 2.0f - shift));
            if (align == 2) return static_cast<float>(nearestInt(position - extent - shift));
            return static_cast<float>(nearestInt(position - shift));
        };
        // The filled length is aligned, not the full track. With position 100 and length 50 the
        // bar starts at 100, 75 or 50, so a centred bar shrinks toward its middle and an
        // end-aligned one keeps its end.
        const float left0 = startOf(f_.alignX, f_.x, vertical ? w : length, ax);
        const float top0 = startOf(f_.alignY, f_.y, vertical ? length : h, ay);
        std::array<ScreenVertex, 12> v{};
        for (std::int32_t i = 0; i < 12; ++i) {
            // k is the line across the bar, 0 and 2 its edges and 1 its middle; s is the start or
            // end of its length. The twelve steps give k as 0 0 1, 0 1 1, 1 1 2, 1 2 2: two
            // triangles for each half. The middle takes color1 and fades to color2 at both edges.
            const std::int32_t k = (i + 2 * (i % 3)) / 6, s = i % 2;
            const std::int32_t colour = k % 2 == 1 ? f_.color1 : f_.color2;
            v[static_cast<std::size_t>(i)] =
                vertical
                    ? point(left0 + static_cast<float>(k) * w / 2.0f, top0 + static_cast<float>(s) * length, colour)
                    : point(left0 + static_cast<float>(s) * length, top0 + static_cast<float>(k) * h / 2.0f, colour);
        }
        device.drawPrimitiveUP(PrimitiveType::TriangleList, 4, v.data());
    }

    void needle(GraphicsDevice& device, float fraction) {
        const auto h = static_cast<float>(f_.height);
        // Both axes use half the height, because the needle's length sets the circle it sweeps.
        const float cx = aligned(f_.alignX, f_.x, h / 2.0f, static_cast<float>(shift_.x));
        const float cy = aligned(f_.alignY, f_.y, h / 2.0f, static_cast<float>(shift_.y));
        const float a = fraction * (f_.gaugeEnd - f_.gaugeStart) + f_.gaugeStart;
        const float w = static_cast<float>(f_.width) / 2.0f, r = h / 2.0f;
        // The base corners lie w behind the centre and w to either side; the tip lies r ahead. For
        // angle 0, w 5 and r 50 they are (-5, -5), (50, 0) and (-5, 5) from the centre.
        const std::array<ScreenVertex, 3> v{point(cx + w * (std::cos(a - QuarterTurn) - std::cos(a)),
                                                  cy + w * (std::sin(a - QuarterTurn) - std::sin(a)), f_.color1),
                                            point(cx + r * std::cos(a), cy + r * std::sin(a), f_.color2),
                                            point(cx + w * (std::cos(a + QuarterTurn) - std::cos(a)),
                                                  cy + w * (std::sin(a + QuarterTurn) - std::sin(a)), f_.color1)};
        device.drawPrimitiveUP(PrimitiveType::TriangleList, 1, v.data());
    }

    void lookMeter() {
        const DynamicObjectType* type = lookOf(frame_, f_.fullLook);
        const std::optional<double> value = numberOf(f_.value), maximum = numberOf(f_.maximum);
        if (type == nullptr || !value || !maximum) return;
        const auto m = static_cast<float>(std::floor(*value <= *maximum ? *maximum : *value));
        const std::int32_t lookW = nearestInt(type->boundsRight - type->boundsLeft);
        const std::int32_t lookH = nearestInt(type->boundsBottom - type->boundsTop);
        // These three are divisors further down. The maximum is floored, so value 0.2 of 0.5 also
        // draws nothing.
        if (!(m > 0.0f) || lookW < 1 || lookH < 1) return;
        const float fraction = static_cast<float>(*value) / m;
        LookPose pose;
        // The value chooses a moment of the look's animation: 30 of 120 shows it a quarter of the
        // way through its span.
        pose.timeMs = nearestInt(fraction * static_cast<float>(lookSpan(*type)));
        pose.x = left(static_cast<float>(boxOffset(f_.alignX, f_.width)));
        pose.y = top(static_cast<float>(boxOffset(f_.alignY, f_.height)));
        // The look is stretched to the field's size, so a field 64 wide doubles a look 32 wide.
        pose.scaleX = static_cast<float>(f_.width) / static_cast<float>(lookW);
        pose.scaleY = static_cast<float>(f_.height) / static_cast<float>(lookH);
        pose.colour = frame_.math.colorLerp(f_.color2, f_.color1, 1.0f - (fraction - std::floor(fraction)));
        pose.mode = LookMode::Screen;
        drawDynamicObject(frame_, f_.fullLook, pose);
    }

    FrameContext& frame_;
    Field& f_;
    AnchorShift shift_;
};

}  // namespace

void drawFields(FrameContext& frame, std::int32_t mapIndex) {
    GraphicsDevice& device = frame.device();
    // The triangles of a bar alternate in winding, and a pie's winding follows the sign of its
    // sweep, so with culling on parts of them would vanish.
    device.setRenderState(RenderState::CullMode, rs::CullNone);
    for (Field& field : frame.state.maps[mapIndex].fields) {
        if (field.noDraw == 0) FieldDrawing(frame, field).draw();
    }
    device.setRenderState(RenderState::CullMode, rs::CullCcw);
}

}  // namespace yeb
