#pragma once
// Hit points changed by the world: weapon hits, hard landings, ramming, a driver trapped in a wreck and the
// script library. The operation alerts the hostile characters around the victim, takes the amount, raises
// the hurt events, revives or kills, and shows the floating damage figure.
#include <cstdint>

#include "game/map_objects.h"
#include "world/world_context.h"

namespace yeb {

inline constexpr std::int32_t HurtTimeMs = 2500;
inline constexpr float HurtAlertRadius = 96.0f;
inline constexpr std::int32_t DamageFigureMs = 1500;
inline constexpr float DamageFigureSpeed = 0.28f;
inline constexpr std::int32_t DamageFigureLimit = 999999999;

// Takes amount hit points from the character (a negative amount heals, Unlimited kills whatever it has).
// The attacker goes unchanged to every script raised here and in the death that may follow, and the hit points
// the hurt scripts leave are settled (settleHitPoints). A character without hit points (hasHitPoints: outside
// every party with a maximum below 1) only dies of Unlimited.
void damageCharacter(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t amount,
                     const Attacker& by);

// The driven vehicle ran into the character: |speed| x 20 hit points, credited to the vehicle and its driver.
void vehicleHitsCharacter(const WorldContext& world, std::int32_t map, std::int32_t character, std::int32_t vehicle);

}  // namespace yeb
