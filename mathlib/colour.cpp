// Colour arithmetic on 32-bit ARGB values, byte channel by byte channel, in float.
#include <cstdint>

#include "mathlib/math_yeb.h"

namespace {

float channel(int32_t colour, int k) { return static_cast<float>((static_cast<uint32_t>(colour) >> (8 * k)) & 255u); }

// Truncation toward zero; a value outside the int32 range (or NaN) gives the processor's "integer indefinite"
// 0x80000000, as a hardware truncation would.
int32_t truncate(float value) {
    if (value > -2147483904.0f && value < 2147483648.0f) return static_cast<int32_t>(value);
    return INT32_MIN;
}

// Puts each channel's low 8 bits in its own byte.
template <typename PerChannel>
int32_t combine(PerChannel perChannel) {
    uint32_t result = 0;
    for (int k = 0; k < 4; ++k) result |= (static_cast<uint32_t>(perChannel(k)) & 255u) << (8 * k);
    return static_cast<int32_t>(result);
}

}  // namespace

extern "C" {

int32_t ColorModulate(int32_t a, int32_t b) {
    return combine([&](int k) { return truncate(channel(a, k) / 255.0f * (channel(b, k) / 255.0f) * 255.0f); });
}

int32_t ColorAverage(int32_t a, int32_t b) {
    return combine([&](int k) { return truncate(channel(a, k) * 0.5f + channel(b, k) * 0.5f); });
}

int32_t ColorLerp(int32_t a, int32_t b, float t) {
    return combine([&](int k) { return truncate(t * channel(b, k) + (1.0f - t) * channel(a, k)); });
}

}  // extern "C"
