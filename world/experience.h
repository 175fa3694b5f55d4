#pragma once
// Party members' experience and levels: every level step sets the statistics from the member's table, runs
// the level event and adds its lines to the stat-change message.
#include <cstdint>

#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t StatChangeScreen = 7;

// The experience that must be exceeded to leave level upward: the member's base and a step for each level,
// held within the amounts' bound.
std::int32_t experienceThreshold(const PartyMember& m, std::int32_t level);

// Adds amount (negative takes away) to the member's experience and steps its level up or down while the
// experience lies beyond the level's threshold or below 0, within its level range and the rows of its table. The
// stat-change window's text is laid out once, when the last step is written.
void addExperience(const WorldContext& world, std::int32_t player, std::int32_t member, std::int32_t amount);

// Shows the stat-change message statChangeText holds as screen 7, by the rule of every screen
// (game/screen_opening.h); shown already, the message shows grown. While another screen is open the message waits
// in its text, and the screen dispatch shows it once no screen is.
void showStatChange(const WorldContext& world);

}  // namespace yeb
