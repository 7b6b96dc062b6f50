// The simulation step of CollisionScript and the rules it applies: the collision
// response, the walls and the pockets. Everything here is Fixed arithmetic in a fixed
// order; the order of the operations is part of the result and is the same on every
// device. Runs under the world's body lock (worker or main thread).
#include <vector>

#include "physics/collision_script.h"
#include "physics/fix_vector2.h"

namespace physics {

namespace {

// Tuning constants, written as float literals and converted, so each raw value is that
// of the float (0.1f is raw 429496736, not 429496730).
const Fixed kMoveScale(0.1f);          // position change per step, per unit of velocity
const Fixed kRestSpeedSquared(0.05f);  // a declining body below this squared speed stops
const Fixed kSnapFactor(0.06f);        // first-contact snap distance per squared speed
const Fixed kContactSlack(1.02f);      // discs this close (in sum of radii) are in contact
const Fixed kContactDamping(0.95f);    // speed kept by both bodies after a contact
const Fixed kHalf(0.5f);
const Fixed kWallStepBack(0.15f);  // a body leaving through a wall steps back this much
const Fixed kWallPushIn(0.4f);     // a body already coming back is pushed in this much
const Fixed kWallDamping(0.975f);  // speed kept after a wall bounce

// The unit vector of `v`, or `fallback` when its length is below Fixed's resolution.
// Dividing by that zero length would fail; a fixed fallback keeps the result the same on
// every device.
FixVector3 NormalizedOr(const FixVector3& v, const FixVector3& fallback) {
  const Fixed length = v.magnitude();
  if (length == Fixed::Zero) return fallback;
  return v / length;
}

}  // namespace

void CollisionScript::MoveBody(Body& d) {
  if (d.IsJammer) return;
  d.position = d.position + (d.velocity * kMoveScale) * arcadeSpeedFactor;
}

void CollisionScript::SimulationStep() {
  const std::vector<Body*>& discs = Discs;
  const std::size_t count = discs.size();
  for (std::size_t ii = 0; ii < count; ++ii) {
    Body& a = *discs[ii];
    if (a.isPotted || !a.isEnabled) continue;

    // 1. Rest check. A velocity too small for its square to show in Fixed is stopped as
    // well: its speed reads zero, so friction never touches it and it is never
    // "declining", and rounding toward negative infinity would otherwise let it creep by
    // one raw unit per step for ever, so the shot would never end.
    const Fixed speedSquared = a.SpeedSquared();
    const bool belowResolution = speedSquared == Fixed::Zero && a.velocity != FixVector3();
    if ((a.isVelocityDeclining && speedSquared < kRestSpeedSquared) || belowResolution) {
      a.StoreVelocity(FixVector3());
      continue;
    }

    // 2.1 Move.
    MoveBody(a);
    // 2.2 First-contact snap: the striker lands exactly on the contact point that the aim
    // preview predicted, so the shot starts the same on every device.
    if (bFirstHit && a.Type == DiscType::Striker &&
        FixVector3::IsDistanceBelow(a.position, collisionPoint, speedSquared * kSnapFactor)) {
      a.position = collisionPoint;
      bFirstHit = false;
    }
    // 2.3 Friction.
    if (speedSquared > Fixed::Zero) a.StoreVelocity(a.velocity * frictionValue);

    // 2.4 Contacts, against bodies that may already have moved in this step.
    for (std::size_t jj = 0; jj < count; ++jj) {
      if (jj == ii) continue;
      Body& b = *discs[jj];
      if (b.isPotted || !b.isEnabled) continue;
      if (a.SpeedSquared() == Fixed::Zero && b.SpeedSquared() == Fixed::Zero) continue;
      const FixVector3& pa = a.position;
      const FixVector3& pb = b.position;
      const Fixed ra = a.radius;
      const Fixed rb = b.radius;
      // The cheap box test before the square root.
      if (!(pa.x + ra >= pb.x - rb && pa.x - ra <= pb.x + rb && pa.z + ra >= pb.z - rb &&
            pa.z - ra <= pb.z + rb)) {
        continue;
      }
      if (!(FixVector3::Distance(pa, pb) <= (ra + rb) * kContactSlack)) continue;

      FixVector3 va = a.velocity;
      FixVector3 vb = b.velocity;
      Resolve(a, b, va, vb, true);
      a.StoreVelocity(va);
      b.StoreVelocity(vb);
      if (a.Type == DiscType::Striker || b.Type == DiscType::Striker) bFirstHit = false;
      MoveBody(a);
      MoveBody(b);
      a.StoreVelocity(a.velocity * kContactDamping);
      b.StoreVelocity(b.velocity * kContactDamping);
      PostContactSound(a, b);
    }

    // 2.5 Walls, 2.6 pockets.
    BoundaryRule(a);
    if (!a.IsJammer) PocketRule(a);
  }
}

void CollisionScript::ResolveCollision(Body& disc1, Body& disc2, FixVector3& disc1Velocity,
                                       FixVector3& disc2Velocity, bool bForceApplied) {
  auto lock = LockBodies();
  Resolve(disc1, disc2, disc1Velocity, disc2Velocity, bForceApplied);
}

void CollisionScript::Resolve(Body& disc1, Body& disc2, FixVector3& out1, FixVector3& out2,
                              bool bForceApplied) {
  const FixVector3 v1 = disc1.velocity;
  const FixVector3 v2 = disc2.velocity;
  const Fixed m1 = disc1.Mass;
  const Fixed m2 = disc2.Mass;
  const Fixed r1 = disc1.radius;
  const Fixed r2 = disc2.radius;

  // 1. Separation: the faster body is put back exactly touching the slower one, on the
  // line of centres. Coincident centres have no line; they are parted along +x, the
  // same way on every device.
  const Fixed s1 = v1.magnitude();
  const Fixed s2 = v2.magnitude();
  if (s1 > Fixed::Zero || s2 > Fixed::Zero) {
    Body& faster = s1 > s2 ? disc1 : disc2;
    Body& slower = s1 > s2 ? disc2 : disc1;
    const FixVector3 n = NormalizedOr(slower.position - faster.position,
                                      FixVector3(Fixed::One, Fixed::Zero, Fixed::Zero));
    faster.position = slower.position - n * (faster.radius + slower.radius);
    faster.position.y = slower.originalPosition.y;
  }

  // 2.-4. Angles, and the speeds split into normal and tangential parts.
  const FixVector3& p1 = disc1.position;
  const FixVector3& p2 = disc2.position;
  const Fixed phi = Fixed::Atan2(p2.z - p1.z, p2.x - p1.x);
  const Fixed theta1 = Fixed::Atan2(v1.z, v1.x);
  const Fixed theta2 = Fixed::Atan2(v2.z, v2.x);
  const Fixed n1 = s1 * Fixed::Cos(theta1 - phi);
  const Fixed t1 = s1 * Fixed::Sin(theta1 - phi);
  const Fixed n2 = s2 * Fixed::Cos(theta2 - phi);
  const Fixed t2 = s2 * Fixed::Sin(theta2 - phi);

  // 5. One-dimensional elastic exchange along the normal.
  const Fixed massSum = m1 + m2;
  const Fixed u1 = ((m1 - m2) * n1 + (m2 + m2) * n2) / massSum;
  const Fixed u2 = ((m1 + m1) * n1 + (m2 - m1) * n2) / massSum;

  // 6. Back to the board frame.
  const Fixed c = Fixed::Cos(phi);
  const Fixed s = Fixed::Sin(phi);
  out1.x = c * u1 - s * t1;
  out1.z = s * u1 + c * t1;
  out2.x = c * u2 - s * t2;
  out2.z = s * u2 + c * t2;

  // 7. Overlap correction, shared by inverse mass.
  if (!bForceApplied) return;
  FixVector2 q1(disc1.position.x, disc1.position.z);
  FixVector2 q2(disc2.position.x, disc2.position.z);
  FixVector2 d = q1 - q2;
  const Fixed e = d.magnitude();
  const Fixed reach = r1 + r2;
  // Only reachable when both bodies were at rest (no separation above) on one spot.
  d = e == Fixed::Zero ? FixVector2(reach, Fixed::Zero) : d * ((reach - e) / e);
  const Fixed w1 = Fixed::One / m1;
  const Fixed w2 = Fixed::One / m2;
  q1 = q1 + d * (w1 / (w1 + w2));
  q2 = q2 - d * (w2 / (w1 + w2));
  disc1.position = FixVector3(q1.x, disc1.position.y, q1.y);
  disc2.position = FixVector3(q2.x, disc2.position.y, q2.y);
}

void CollisionScript::CollisionWithBoundary(Body& disc) {
  auto lock = LockBodies();
  BoundaryRule(disc);
}

void CollisionScript::BoundaryRule(Body& d) {
  if (d.isPotted || d.SpeedSquared() == Fixed::Zero) return;
  WallRule(d, &FixVector3::x, wallLeft, wallRight);
  // The z walls see the values the x walls left.
  WallRule(d, &FixVector3::z, wallBottom, wallTop);
}

void CollisionScript::WallRule(Body& d, Fixed FixVector3::*axis, Fixed low, Fixed high) {
  // A body touches a wall once its centre is within half its radius of it.
  const Fixed halfRadius = kHalf * d.radius;
  if (!(d.position.*axis + halfRadius > high || d.position.*axis - halfRadius < low)) return;
  const FixVector3 zero;
  const bool outward = NormalizedOr(d.position - boardPostionFixVector, zero).*axis *
                           NormalizedOr(d.velocity, zero).*axis >
                       Fixed::Zero;
  if (outward) {
    // Step back out of the wall, then bounce: this axis reverses, the other is kept.
    d.position = d.position - (d.velocity * kWallStepBack) * arcadeSpeedFactor;
    FixVector3 bounced(d.velocity.x, Fixed::Zero, d.velocity.z);
    bounced.*axis = -(bounced.*axis);
    d.StoreVelocity(bounced);
    d.StoreVelocity(d.velocity * kWallDamping);
  } else {
    // Already coming back: helped further in, no bounce.
    d.position = d.position + (d.velocity * kWallPushIn) * arcadeSpeedFactor;
  }
  if (d.Type == DiscType::Striker) bFirstHit = false;
  PostWallSound(d);
}

void CollisionScript::CollisionWithPocket(Body& disc) {
  auto lock = LockBodies();
  PocketRule(disc);
}

void CollisionScript::PocketRule(Body& d) {
  for (Body* pocket : Pockets) {
    if (FixVector3::IsDistanceBelow(d.position, pocket->position,
                                    (d.radius + pocket->radius) * kHalf)) {
      if (!d.isPotted) {
        PostPotting(d, *pocket);
        pottedDiscs.push_back(&d);
        pottedPockets.push_back(pocket);
      }
      d.isPotted = true;
    }
  }
}

}  // namespace physics
