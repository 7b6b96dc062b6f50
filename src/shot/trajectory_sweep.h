// The aim preview's sweep tests: where a striker moving along a direction first touches a
// disc, or reaches a wall's inner face. Single-precision floats on the drawn board: this
// is a prediction for drawing and aiming, not the simulation. Only the contact point it
// finds enters the fixed-point shot (as the first-contact snap).
// Dependencies: engine/math.h, physics (body type only). Threads: any (pure functions).
#pragma once

#include "engine/math.h"

namespace physics {
class DiscPhysicsObjectScript;
}

namespace shot {

/// One preview hit. A miss carries a negative distance: -1 for discs, -10000 for walls.
struct DiscCollisionTrajectoryData {
  float x = 0.0f;         ///< contact's striker centre, x
  float y = 0.0f;         ///< contact's striker centre, z (the board's second axis)
  float distance = 0.0f;  ///< from the start: plain for discs, squared for walls
  physics::DiscPhysicsObjectScript* disc = nullptr;  ///< the body hit; null for a wall
  bool isBoundary = false;
};

inline constexpr float kDiscMissDistance = -1.0f;
inline constexpr float kWallMissDistance = -10000.0f;

/// A striker of radius `strikerRadius` leaving `from` along (direction.x, direction.y)
/// against a disc of radius `discRadius` centred at `discCentre` (x, z used): the striker's
/// centre when they first touch, with its distance from `from`. Only discs ahead count.
DiscCollisionTrajectoryData SweepDisc(engine::Vec3 from, engine::Vec2 direction,
                                      float strikerRadius, engine::Vec3 discCentre,
                                      float discRadius,
                                      physics::DiscPhysicsObjectScript* disc = nullptr);

/// A wall as the preview sees it: its scene centre, half its length (along its own z),
/// half its thickness (along its own x) and its yaw in degrees.
struct WallFace {
  float cx = 0.0f, cz = 0.0f;
  float halfLength = 0.0f;
  float halfThickness = 0.0f;
  float yawDegrees = 0.0f;
};

/// A striker of radius `strikerRadius` leaving the scene point `from` along `direction`
/// (x, z) against the inner face of `wall`: the striker's centre where its rim reaches
/// the face's line, with the squared distance from `from`. Walls behind the striker and
/// faces parallel to the path miss.
DiscCollisionTrajectoryData SweepWall(engine::Vec3 from, engine::Vec2 direction,
                                      float strikerRadius, const WallFace& wall);

}  // namespace shot
