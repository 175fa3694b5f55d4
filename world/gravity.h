#pragma once
// The world's one gravity, in pixels per ms squared. Characters fall in double precision; shots and the
// floating damage figure in single precision, by the same constant rounded once.

namespace yeb {

inline constexpr double Gravity = 0.0003136;
inline constexpr float SingleGravity = static_cast<float>(Gravity);

}  // namespace yeb
