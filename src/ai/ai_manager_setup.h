// AIManagerSetup: what the computer opponent needs of the match around it, handed over at
// creation, so the match controller or a test can supply it without the opponent knowing
// either: the main board, its striker and aim arrow, the seat anchors, the rule format
// that says which disc kinds may be aimed at, the turn player's seat, and the seeded
// generator its random draws come from.
// Dependencies: engine (Random), physics, shot, match (forward declarations and the
// anchors only). Threads: main thread only.
#pragma once

#include <functional>

#include "shot/shot_context.h"

namespace engine {
class Random;
}
namespace physics {
class CollisionScript;
}
namespace shot {
class ArrowScript;
class StrikerScript;
}  // namespace shot
namespace match {
class CarromFormat;
}

namespace ai {

struct AIManagerSetup {
  physics::CollisionScript* world = nullptr;  ///< the main board: its bodies and pockets
  shot::StrikerScript* striker = nullptr;     ///< the main striker; the shot goes through it
  shot::ArrowScript* arrow = nullptr;         ///< the aim arrow behind it
  shot::StrikerAnchors anchors;               ///< the four seat spots, scene coordinates
  /// Asked for AIRule() at every decision, so a format replaced mid-match is followed.
  const match::CarromFormat* format = nullptr;
  /// Seat angle (0, 90, 180 or 270) of the player whose turn it is.
  std::function<int()> turnAngle;
  /// Where every random draw comes from; null takes the engine's seeded generator, so
  /// one seed repeats a whole match.
  engine::Random* random = nullptr;
};

}  // namespace ai
