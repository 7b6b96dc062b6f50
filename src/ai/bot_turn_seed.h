// BotTurnSeed: the seed of one bot turn, derived from what every device of a room holds
// identically when the turn starts: the room's id, the count of turns played, the turn
// index and the raw positions of the board's discs (the striker left out, since each
// device parks it on its own player's seat). Same room state, same seed, same choices.
// Dependencies: physics (world). Threads: any; reads body state without locking, so call
// it on the main thread between shots.
#pragma once

#include <cstdint>
#include <string_view>

namespace physics {
class CollisionScript;
}

namespace ai {

/// FNV-1a over the room's id, `turnCount`, `turnIndex` and every non-striker body's raw
/// position and potted flag, in the board's order.
std::uint64_t BotTurnSeed(std::string_view roomId, int turnCount, int turnIndex,
                          const physics::CollisionScript& world);

}  // namespace ai
