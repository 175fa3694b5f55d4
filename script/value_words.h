#pragma once
// The words scripts give for facings, angles, door open styles, screen fades, character texture piece types
// and Booleans, and the times they give, turned into the numbers the game stores. Words are matched after trimming
// blanks and without regard to case; numbers written as plain decimal integers match their table's numbers.
//
// With raiseOnError set, a text that is none of these raises error -1 naming the text as given; without it
// the parser's default (0) comes back. Every caller in the game raises.
#include <cstdint>
#include <string_view>

namespace yeb {

class Variant;

// A facing: 0 west, 2 north, 4 east, 6 south; a number is an angle in radians, turned to the nearest facing.
std::int32_t parseDirection(std::u16string_view text, bool raiseOnError);
// An angle in radians (0 east, pi/2 south); a number is taken as it is.
float parseRotation(std::u16string_view text, bool raiseOnError);
// A door open style 0 to 20.
std::int32_t parseDoorOpenStyle(std::u16string_view text, bool raiseOnError);
// A screen fade: -3 instant, -4 normal.
std::int32_t parseScreenTransition(std::u16string_view text, bool raiseOnError);
// A character texture piece type 0 (body) to 11 (accessory).
std::int32_t parseTexturePieceType(std::u16string_view text, bool raiseOnError);
// 1 true, 0 false. Any number other than 0 is true; an empty text is false.
std::uint8_t parseBoolean(std::u16string_view text, bool raiseOnError);

// A time in milliseconds that a script gives (a wait's, an interpolation's, a fade's or a pan's length, a
// spawn's clocks): the nearest whole number, halves to even, held within the 32-bit range, so that a time
// too long to wait out is the longest there is and one far below 0 the lowest, alike at both ends. What
// each kind makes of a time below 0 is its own rule. A value that is no number raises as its conversion to
// a number does; NaN, which has no nearer end, is the overflow fault.
std::int32_t heldMilliseconds(const Variant& value);

}  // namespace yeb
