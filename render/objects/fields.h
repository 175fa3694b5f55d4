#pragma once
// The fields of an interface map: screen elements whose look follows a script value, shown as text, a
// portrait or an item picture, a row of icons, a pie, bar or needle gauge, or a look whose animation time
// stands for the value. Each keeps its distance to the screen edges its anchor names.
#include <cstdint>

#include "render/frame/frame_context.h"

namespace yeb {

// No icon row draws more slots than this, whatever value a script sets.
inline constexpr std::int32_t MaxIconSlots = 10000;
// Pies keep at most this many rim points however large they are drawn.
inline constexpr std::int32_t MaxPieRimPoints = 4097;

}  // namespace yeb
