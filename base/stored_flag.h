#pragma once
// Records keep a yes/no field as a 16-bit whole number: -1 for yes, 0 for no. Saved games, data files and scripts
// see exactly these values, and a script may store any other number, which reads as yes when it is not 0. Code
// that sets such a field from a condition goes through storedFlag, so the -1 is written in one place.
#include <cstdint>

namespace yeb {

inline constexpr std::int16_t StoredTrue = -1;
inline constexpr std::int16_t StoredFalse = 0;

constexpr std::int16_t storedFlag(bool value) {
    return value ? StoredTrue : StoredFalse;
}

}  // namespace yeb
