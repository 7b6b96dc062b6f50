// WorldServices: what a physics world needs from the match that owns it. The match
// controller injects these at creation, so the physics depends on nothing above it;
// every member may be left empty (tests, carrom-shot), and the world then does without.
// Dependencies: engine/math.h. Threads: every callback runs on the main thread.
#pragma once

#include <functional>

#include "engine/math.h"

namespace physics {

class CollisionScript;
class DiscPhysicsObjectScript;

/// The sounds a world asks for; the owner maps them to its clips.
enum class WorldSound {
  Pot,      ///< a body fell into a pocket (the controller's PotAudio)
  Striker,  ///< a contact that involves the striker (StrikerAudio)
  Disc,     ///< any other contact or wall bounce (DiscAudio)
};

struct WorldServices {
  /// The rules hear of a potted body (the rule format's OnPotted, with the controller's
  /// own turn flag). Runs after the body has been placed on its pocket.
  std::function<void(DiscPhysicsObjectScript& disc, CollisionScript& world)> OnPotted;
  /// Counts one more potted body for the match controller (its PottedDiscsCount).
  std::function<void()> IncrementPottedDiscsCount;
  /// Plays a clip once at `volume` (0..1).
  std::function<void(WorldSound sound, float volume)> PlayAudio;
  /// The point about which the board is turned for drawing, in the board frame. Empty:
  /// the starting position of the world's queen.
  std::function<engine::Vec3()> BoardCentre;
};

}  // namespace physics
