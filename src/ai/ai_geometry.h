// The geometry both computer opponents share: unit vectors, how straight a cut is, the
// ghost-ball point, the striker-spot overlap test and the discs the rule format lets them
// aim at. Single-precision floats on the bodies' fixed-point positions; main thread only.
// Dependencies: engine/math.h, physics (bodies, world), match (CarromFormat, IAIRule).
#pragma once

#include <vector>

#include "engine/math.h"
#include "physics/disc_physics_object_script.h"

namespace physics {
class CollisionScript;
}
namespace match {
class CarromFormat;
}
namespace shot {
class StrikerScript;
}

namespace ai {

using AIBody = physics::DiscPhysicsObjectScript;

/// `v` scaled to length 1, or zero for a zero vector (coincident points aim nowhere rather
/// than everywhere).
engine::Vec3 Unit(engine::Vec3 v);
/// How straight a cut is: the cosine between the striker's path from `from` to `target`
/// and the disc's path from there to `pocket`.
float Straightness(engine::Vec3 from, engine::Vec3 target, engine::Vec3 pocket);
/// The board-plane distance between two points (heights ignored).
float PlanarDistance(engine::Vec3 a, engine::Vec3 b);
/// The striker centre that sends `disc` straight at `pocket`: touching, the two centres
/// are the sum of the radii (added as Fixed) apart, on the line from the pocket.
engine::Vec3 GhostBallPoint(const AIBody& disc, const AIBody& pocket, const AIBody* striker);
/// True when an unpotted body of `world` other than `striker` lies, in the board plane,
/// within its starting radius plus the striker's of `spot`.
bool SpotOverlapsDisc(const physics::CollisionScript& world, const AIBody& striker,
                      engine::Vec3 spot);
/// The unpotted bodies of `world` whose kind the format's rule allows, in the board's
/// order; with `visibleOnly` hidden ones are left out too. Empty without a rule.
std::vector<AIBody*> EligibleDiscs(const match::CarromFormat* format,
                                   const physics::CollisionScript* world, bool visibleOnly);

/// The pocket of `world` most in line with a shot from `from` through `disc`: the largest
/// unit(disc - from) . unit(pocket - disc); the first on ties; null without pockets.
AIBody* PocketMostInLine(const physics::CollisionScript& world, engine::Vec3 from,
                         const AIBody& disc);
/// A seat's baseline as the striker's range points stand now: its upper end along the free
/// coordinate (z for seats 0 and 180, x for 90 and 270) and its length.
struct BaselineSpan {
  float high = 0.0f;
  float length = 0.0f;
};
BaselineSpan SeatBaseline(const shot::StrikerScript& striker, int seatAngle);

}  // namespace ai
