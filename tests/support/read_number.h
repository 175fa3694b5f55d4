#pragma once
// The next number of a buffer, whatever its value: what a test reads to see the number a writer stored, or a
// buffer's read of a number at work. The game's readers say what each number is (data/byte_buffer_sync.h).
#include "data/byte_buffer.h"
#include "data/byte_buffer_sync.h"

namespace yeb::test {

template <class T>
T readNumber(ByteBuffer& buffer) {
    return FieldReader(buffer, {}).number<T>("number", AnyValue);
}

}  // namespace yeb::test
