// Hostile stored values: any bytes read as a sequence of stored variants must end in a clean error, and every
// value read must write back and read again to the same type.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/error.h"
#include "data/stored_variant.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    yeb::ByteBuffer in(std::vector<std::uint8_t>(data, data + size), u"fuzz");
    try {
        while (in.remaining() > 0) {
            const yeb::Variant value = yeb::readVariant(in);
            yeb::ByteBuffer out;
            try {
                yeb::writeVariant(out, value);
            } catch (const yeb::Error&) {
                continue;  // arrays of other element types are refused on writing, never half written
            }
            yeb::ByteBuffer again(out.takeBytes());
            if (yeb::readVariant(again).type() != value.type()) std::abort();
        }
    } catch (const yeb::Error&) {
    }
    return 0;
}
