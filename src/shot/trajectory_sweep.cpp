/*
 * Predicts where the striker's centre stops against a disc or a wall, working in the x, z plane
 * with z held in Vec2's y. SweepDisc solves a circle contact, while SweepWall intersects the path
 * with the line that InnerFace builds for a wall. Both return a negative distance for a miss, so
 * test the sign before comparing hits.
 */
#include "shot/trajectory_sweep.h"

#include <cmath>

namespace shot {

namespace {

float Dot(engine::Vec2 a, engine::Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

}  // namespace

DiscCollisionTrajectoryData SweepDisc(engine::Vec3 from, engine::Vec2 direction,
                                      float strikerRadius, engine::Vec3 discCentre,
                                      float discRadius, physics::DiscPhysicsObjectScript* disc) {
  const engine::Vec2 p(from.x, from.z);
  const engine::Vec2 d(discCentre.x, discCentre.z);
  const engine::Vec2 v = direction;
  const float vv = Dot(v, v);
  // Q: the foot of the disc centre on the path's line.
  const engine::Vec2 q = vv > 0.0f ? p + v * (Dot(d - p, v) / vv) : d;
  const engine::Vec2 off = d - q;
  const float e = Dot(off, off);
  const float reach = strikerRadius + discRadius;
  const float reach2 = reach * reach;
  // A zero direction leaves here because its dot product is 0, before the division by sqrt(vv)
  // below. A path that just grazes the disc (e equal to reach2) is still a hit.
  if (e > reach2 || Dot(v, d - p) <= 0.0f) return {0.0f, 0.0f, kDiscMissDistance, nullptr, false};
  // Back along the path from Q until the centres are exactly `reach` apart.
  const engine::Vec2 c = q - v * (std::sqrt(reach2 - e) / std::sqrt(vv));
  // Example: from (0, 0) along (1, 0), a disc at (5, 3) and radii adding up to 5 give q = (5, 0),
  // e = 9, a step back of 4, and so c = (1, 0) at distance 1.
  const engine::Vec2 travelled = c - p;
  return {c.x, c.y, std::sqrt(Dot(travelled, travelled)), disc, false};
}

WallFace InnerFace(engine::Vec3 centre, float halfLength, float halfThickness, float yawDegrees,
                   engine::Vec3 boardCentre) {
  const float theta = yawDegrees * engine::math::kDeg2Rad;
  const float s = std::sin(theta);
  const float c = std::cos(theta);
  // The wall's own x axis in the scene is (cos, -sin); its length runs along (sin, cos).
  const engine::Vec2 across(c, -s);
  const engine::Vec2 along(s, c);
  const engine::Vec2 mid(centre.x, centre.z);
  const engine::Vec2 inward(boardCentre.x - centre.x, boardCentre.z - centre.z);
  // With yaw 0, a wall at x = 5 and the board centre at 0, the dot product is negative, so a half
  // thickness of 0.5 puts the face at x = 4.5.
  const float side = Dot(across, inward) > 0.0f ? 1.0f : -1.0f;
  const engine::Vec2 faceMid = mid + across * (side * halfThickness);
  return {faceMid - along * halfLength, faceMid + along * halfLength};
}

DiscCollisionTrajectoryData SweepWall(engine::Vec3 from, engine::Vec2 direction,
                                      float strikerRadius, const WallFace& face) {
  const DiscCollisionTrajectoryData miss{0.0f, 0.0f, kWallMissDistance, nullptr, true};
  const float length = std::sqrt(Dot(direction, direction));
  if (length == 0.0f) return miss;
  // Two-line intersection: the path (S, S + 50 v) against the face's line (a, b).
  const engine::Vec2 s(from.x, from.z);
  const engine::Vec2 ray = direction * 50.0f;
  const engine::Vec2 e = s + ray;
  const engine::Vec2 a = face.a;
  const engine::Vec2 b = face.b;
  // Zero when the path and the face are parallel. The face's ends only define a line, so a meeting
  // point beyond them also counts.
  const float den = (s.x - e.x) * (a.y - b.y) - (s.y - e.y) * (a.x - b.x);
  if (den == 0.0f) return miss;
  const float pathCross = s.x * e.y - s.y * e.x;
  const float faceCross = a.x * b.y - a.y * b.x;
  const engine::Vec2 i((pathCross * (a.x - b.x) - (s.x - e.x) * faceCross) / den,
                       (pathCross * (a.y - b.y) - (s.y - e.y) * faceCross) / den);
  const engine::Vec2 toI = i - s;
  const float toILength = std::sqrt(Dot(toI, toI));
  if (!std::isfinite(toILength) || toILength == 0.0f) return miss;
  // The meeting point lies on the path's line, so this product is plus or minus 50 times the
  // direction's length: negative behind the striker, and above 0.9 only for lengths over 0.018.
  if (Dot(toI / toILength, ray) <= 0.9f) return miss;
  const engine::Vec2 c = i - direction * (strikerRadius / length);
  const engine::Vec2 travelled = s - c;
  // Squared, unlike SweepDisc's distance: 4 units of travel give 16, so take the root before
  // comparing the two.
  return {c.x, c.y, Dot(travelled, travelled), nullptr, true};
}

}  // namespace shot
