// Colours as scripts hold them: 32-bit ARGB in a signed whole number (blue in the low byte), so every colour
// with an alpha of 128 or more is negative.
#include <algorithm>
#include <cstdint>

#include "members/namespaces/namespaces.h"

namespace yeb {
namespace {

// A component as a 16-bit whole number, held to 0..255 so it cannot spill into its neighbour.
std::uint32_t component(GivenValue value) {
    // The clamp comes after the conversion to a whole number: 300 gives 255 and -5 gives 0.
    return static_cast<std::uint32_t>(std::clamp<std::int32_t>(value.number(Quantity::Amount).toInteger(), 0, 255));
}

Variant colour(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    // Nothing is masked here, so each part must already lie in 0..255, as component ensures. The
    // shifts are done unsigned and only the finished pattern becomes signed: 255, 255, 0, 0 gives
    // 0xFFFF0000, which is -65536.
    return Variant::fromLong(static_cast<std::int32_t>(alpha << 24 | red << 16 | green << 8 | blue));
}

Variant channel(GivenValue value, int shift) {
    // Unsigned, so the shift brings in zeros rather than copies of the sign bit. For -65536 and a
    // shift of 16 this leaves 0xFFFF, and the mask then keeps 255.
    const std::uint32_t bits = static_cast<std::uint32_t>(value.bits());
    return Variant::fromLong(static_cast<std::int32_t>(bits >> shift & 0xFFu));
}

// Positions count from 0 and must match the arguments the handler reads as amounts. Packed colours
// are taken with bits() and are not declared, so Lerp lists only its third argument.
constexpr NumericInput ColorInputs[] = {
    {u"RGB", 0, Quantity::Amount},  {u"RGB", 1, Quantity::Amount},  {u"RGB", 2, Quantity::Amount},
    {u"ARGB", 0, Quantity::Amount}, {u"ARGB", 1, Quantity::Amount}, {u"ARGB", 2, Quantity::Amount},
    {u"ARGB", 3, Quantity::Amount}, {u"Lerp", 2, Quantity::Amount},
};

}  // namespace

void registerColorNamespace(ScriptEngine& engine) {
    MathLibrary& math = engine.context().world.math;
    engine.members().declareInputs(u"Color", ColorInputs);
    engine.members().addNamespace(u"Color", [&math](MemberCall& call) {
        // An assignment leaves before any argument is read, with the pending value untouched.
        if (call.assign) return;
        const std::u16string_view word = call.part(1);
        if (word == u"RGB") {
            call.pending =
                colour(255, component(call.argument(0)), component(call.argument(1)), component(call.argument(2)));
        } else if (word == u"ARGB") {
            call.pending = colour(component(call.argument(0)), component(call.argument(1)), component(call.argument(2)),
                                  component(call.argument(3)));
        } else if (word == u"Red") {
            call.pending = channel(call.argument(0), 16);
        } else if (word == u"Green") {
            call.pending = channel(call.argument(0), 8);
        } else if (word == u"Blue") {
            call.pending = channel(call.argument(0), 0);
        } else if (word == u"Alpha") {
            call.pending = channel(call.argument(0), 24);
        } else if (word == u"Modulate") {
            call.pending = Variant::fromLong(math.colorModulate(call.argument(0).bits(), call.argument(1).bits()));
        } else if (word == u"Average") {
            call.pending = Variant::fromLong(math.colorAverage(call.argument(0).bits(), call.argument(1).bits()));
        } else if (word == u"Lerp") {
            // Separate statements fix the order: both colours are read before the amount is
            // converted. The amount is passed on without a clamp here.
            const std::int32_t a = call.argument(0).bits();
            const std::int32_t b = call.argument(1).bits();
            call.pending =
                Variant::fromLong(math.colorLerp(a, b, call.argument(2).number(Quantity::Amount).toSingle()));
        }
    });
}

}  // namespace yeb
