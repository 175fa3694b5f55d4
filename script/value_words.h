#pragma once
// The words scripts give for facings, angles, door open styles, screen fades, character texture piece types
// and Booleans, turned into the numbers the game stores. Words are matched after trimming blanks and without
// regard to case; numbers written as plain decimal integers match their table's numbers.
//
// With raiseOnError set, a text that is none of these raises error -1 naming the text as given; without it
// the parser's default (0) comes back. Every caller in the game raises.
#include <cstdint>
#include <string_view>

namespace yeb {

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

}  // namespace yeb
