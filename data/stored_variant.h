#pragma once
// Dynamic values as files store them: one tag byte, then
//   0  a string;
//   1  16 bytes: int16 type code, 6 reserved bytes, 8 value bytes (any scalar that is not a string);
//   8  an array of strings: upper bound, then the strings without tags;
//   3  an array of 32-bit integers: upper bound, then the int32 values without tags;
//  12  an array of dynamic values: upper bound, then each element as a tagged value of any of these forms.
// Arrays read back as arrays of dynamic values, nested at most MaxArrayDepth deep.
#include "base/variant.h"
#include "data/byte_buffer.h"

namespace yeb {

// Appends value. An array goes out by its element type: strings as tag 8, 32-bit integers as tag 3; an array
// of dynamic values goes out as tag 8 when every element is a string, else as tag 3 when every element is a
// 32-bit integer, else as tag 12, so that every element reads back with its type and value. An array of
// another element type, or nested deeper than MaxArrayDepth, raises -1 "Unsupported variant to write." and
// appends nothing.
void writeVariant(ByteBuffer& buffer, const Variant& value);

// Reads one stored value. A tag-1 value with a type code that is no stored scalar, an array tag other than 8,
// 3 and 12 (unless the array is empty), and arrays nested deeper than MaxArrayDepth, raise -1 "Unsupported
// variant to read.".
Variant readVariant(ByteBuffer& buffer);
// The same into value; a string read over a string reuses its storage.
void readVariant(ByteBuffer& buffer, Variant& value);
// For readers that walk the unread bytes themselves (ByteBuffer::unread): a string or scalar value at `at`, of
// bytes that end at end, into value as readVariant reads it; returns the byte after it. Returns nullptr for
// an array and for a value cut short or refused: the reader then reads it again through readVariant.
const std::uint8_t* readVariantAt(const std::uint8_t* at, const std::uint8_t* end, Variant& value);

}  // namespace yeb
