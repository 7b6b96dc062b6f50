// The strongest shot a player can make: the striker's speed at full power. The aim arrow
// turns the power control's 0..1 into a force of up to this speed; shot files and tools
// refuse anything faster.
// Dependencies: none. Threads: any.
#pragma once

namespace physics {

/// Striker speed at full power, board units per step.
inline constexpr float kFullPowerSpeed = 6.0f;

}  // namespace physics
