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

/// The inner face of a wall, as the line between its two ends (x, z).
struct WallFace {
  engine::Vec2 a{0};
  engine::Vec2 b{0};
};

/// The face of a wall (scene centre, half its length along its own z, half its
/// thickness along its own x, yaw in degrees) that looks towards `boardCentre`. A wall
/// whose local -x points inwards gets the face at centre - thickness along its x axis;
/// one authored the other way round gets the opposite face, so the preview never
/// stops at the outside of the frame.
WallFace InnerFace(engine::Vec3 centre, float halfLength, float halfThickness, float yawDegrees,
                   engine::Vec3 boardCentre);

/// A striker of radius `strikerRadius` leaving the scene point `from` along `direction`
/// (x, z) against the line of `face`: the striker's centre where it meets the line, one
/// radius short of it along the path, with the squared distance from `from`. Faces
/// behind the striker and faces parallel to the path miss.
DiscCollisionTrajectoryData SweepWall(engine::Vec3 from, engine::Vec2 direction,
                                      float strikerRadius, const WallFace& face);

}  // namespace shot
