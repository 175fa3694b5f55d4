#pragma once
// The keyboard's key codes (the scan codes of the classic PC keyboard) that the action map and the key states
// use, from SDL's scancodes.
#include <cstdint>

namespace yeb {

inline constexpr std::uint8_t KeyLeftAlt = 0x38;
inline constexpr std::uint8_t KeyReturn = 0x1C;

// 0 for a scancode without a key code.
std::uint8_t keyCodeOfScancode(int sdlScancode);

}  // namespace yeb
