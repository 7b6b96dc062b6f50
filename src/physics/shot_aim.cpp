/*
 * Builds a shot from the current world and predicts in float arithmetic where the striker first
 * touches something. AimShot copies the bodies, replaces the striker's position, derives the force
 * from angle and power, and asks PredictFirstContact for the contact point. StrikerOnBaseline
 * turns millimetres along the baseline into the scene position that AimShot takes, so it runs
 * first and its error must be checked.
 */
#include "physics/shot_aim.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"

namespace physics {

engine::Vec3 PredictFirstContact(const CollisionScript& world,
                                 const DiscPhysicsObjectScript& striker, engine::Vec3 from,
                                 engine::Vec3 direction) {
  const float rs = striker.Radius().ToFloat();
  float best = std::numeric_limits<float>::infinity();
  for (const DiscPhysicsObjectScript* d : world.Discs) {
    if (d == &striker || d->IsPotted() || !d->IsEnabled()) continue;
    const engine::Vec3 c = d->Position().ToVector3() - from;
    const float reach = rs + d->Radius().ToFloat();
    const float along = c.x * direction.x + c.z * direction.z;
    // Squared distance of the body's centre from the line of travel, by Pythagoras; this holds
    // only for a unit `direction`.
    const float across2 = c.x * c.x + c.z * c.z - along * along;
    if (along <= 0.0f || across2 > reach * reach) continue;
    // The centres are `reach` apart at first touch, so the striker stops short of the nearest
    // point. With reach 2, along 5 and across2 1, the distance is 5 - sqrt(3), about 3.27.
    best = std::min(best, along - std::sqrt(reach * reach - across2));
  }
  if (!std::isfinite(best)) {
    // No body in the way: the first wall, touched with the striker's rim.
    const engine::Vec3 lo = world.boardPosition - world.boardExtents + engine::Vec3(rs);
    const engine::Vec3 hi = world.boardPosition + world.boardExtents - engine::Vec3(rs);
    // A zero component never meets its pair of walls and would divide by zero, so it is skipped.
    // The nearer wall of the two axes wins.
    for (int axis : {0, 2}) {
      if (direction[axis] > 0.0f) best = std::min(best, (hi[axis] - from[axis]) / direction[axis]);
      if (direction[axis] < 0.0f) best = std::min(best, (lo[axis] - from[axis]) / direction[axis]);
    }
    // With no horizontal direction at all, the striker stays at `from`.
    if (!std::isfinite(best)) best = 0.0f;
  }
  return {from.x + direction.x * best, from.y, from.z + direction.z * best};
}

ShotDescription AimShot(const CollisionScript& world, engine::Vec3 strikerPosition,
                        float angleDegrees, float power) {
  ShotDescription shot;
  const DiscPhysicsObjectScript* striker = nullptr;
  for (const DiscPhysicsObjectScript* d : world.Discs) {
    // Jammers are left out of the shot, so its body list can be shorter than Discs.
    if (d->Type == DiscType::Jammer) continue;
    ShotBodyState s;
    s.name = d->gameObject().name();
    s.position = FixVector3::TransportRoundTrip(d->Position());
    s.potted = d->IsPotted();
    if (d->Type == DiscType::Striker) {
      striker = d;
      s.position = FixVector3::TransportRoundTrip(FixVector3(strikerPosition));
    }
    shot.bodies.push_back(s);
  }
  // The direction comes from the fixed-point sine table rather than the C library, so
  // the same angle gives the same shot on every machine.
  const Fixed a = Fixed(angleDegrees) * Fixed::Pi / Fixed(180);
  const Fixed speed(kFullPowerSpeed * power);
  shot.force = FixVector3::TransportRoundTrip(
      FixVector3(Fixed::Cos(a) * speed, Fixed::Zero, Fixed::Sin(a) * speed));
  const engine::Vec3 direction(Fixed::Cos(a).ToFloat(), 0.0f, Fixed::Sin(a).ToFloat());
  if (striker != nullptr) {
    shot.collisionPoint = FixVector3::TransportRoundTrip(
        FixVector3(PredictFirstContact(world, *striker, strikerPosition, direction)));
  }
  shot.friction = world.FrictionValue();
  return shot;
}

std::string StrikerOnBaseline(const BoardDefinition& board, float at, engine::Vec3& spot) {
  const float unitsPerMillimetre = 0.001f * board.unitsPerMetre;
  spot = board.seats[0];
  const float lo = std::min(board.strikerRangePoint1.z, board.strikerRangePoint2.z);
  const float hi = std::max(board.strikerRangePoint1.z, board.strikerRangePoint2.z);
  // With 10 units per metre, a range end 2 units from the middle lies at 200 mm.
  const float loMm = (lo - spot.z) / unitsPerMillimetre;
  const float hiMm = (hi - spot.z) / unitsPerMillimetre;
  // A hundredth of a millimetre of room for the rounding of the conversions.
  if (!(at >= loMm - 0.01f && at <= hiMm + 0.01f)) {
    // The test above is negated so that a NaN is refused as well. `spot` then still holds the
    // middle of the baseline.
    return fmt::format("the striker would be off its baseline, which runs from {:.1f} to {:.1f} mm",
                       loMm, hiMm);
  }
  spot.z += at * 0.001f * board.unitsPerMetre;  // in this order: made shots depend on it
  return {};
}

}  // namespace physics
