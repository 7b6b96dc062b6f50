// BotSetup: what the bot player of online matches and its striker animation need of the
// match around them, handed over at creation: the main board, its striker and arrow, the
// seat anchors, the rule format, the turn seat, where aim updates and the strike go, the
// gate that says the bot may still play this turn, and the seed of each turn. Every device
// of a room derives the same seed for the same turn (turnSeed), so every device makes the
// same choices and shows the same animation.
// Dependencies: shot (anchors, StrikeSender). Threads: main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/math.h"
#include "shot/shot_context.h"

namespace physics {
class CollisionScript;
}
namespace shot {
class ArrowScript;
class StrikerScript;
class StrikeSender;
}  // namespace shot
namespace match {
class CarromFormat;
}

namespace ai {

struct BotSetup {
  physics::CollisionScript* world = nullptr;    ///< the main board: its bodies and pockets
  shot::StrikerScript* striker = nullptr;       ///< the main striker; the strike goes through it
  shot::ArrowScript* arrow = nullptr;           ///< the aim arrow: its line-of-sight test
  shot::StrikerAnchors anchors;                 ///< the four seat spots, scene coordinates
  const match::CarromFormat* format = nullptr;  ///< asked for AIRule() at every decision
  /// Seat angle (0, 90, 180 or 270) of the player whose turn it is.
  std::function<int()> turnAngle;
  /// Where the bot's aim updates go (the game-server client, which throttles them).
  shot::StrikeSender* sender = nullptr;
  /// The bot's aim shown on this device too (the striker and arrow of the turn player);
  /// raw transport vectors, as the server relays them to the other devices.
  std::function<void(engine::Vec3 position, engine::Vec3 direction)> showAim;
  /// True while the turn player is a bot whose turn timer has not run out; every step of
  /// the animation and the strike wait for it. Empty: always true.
  std::function<bool()> botMayPlay;
  /// The seed of the turn about to be played, the same on every device of the room.
  /// Empty: the generator runs on from its last state.
  std::function<std::uint64_t()> turnSeed;
};

}  // namespace ai
