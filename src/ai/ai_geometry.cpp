/*
 * Answers the geometric questions behind a computer player's shot: which discs it may aim at,
 * which pocket suits a disc, where the striker must touch it and where the striker can stand. The
 * functions keep no state and change no body, so they can be called in any order. Body positions
 * and radii are converted from fixed point to float before the vector work.
 */
#include "ai/ai_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "match/carrom_format.h"
#include "physics/collision_script.h"
#include "physics/fixed.h"
#include "shot/striker_script.h"

namespace ai {

// The length test avoids a division by zero, whose NaN would spread into the dot products built on
// this.
engine::Vec3 Unit(engine::Vec3 v) {
  const float length = glm::length(v);
  return length > 0.0f ? v / length : engine::Vec3(0.0f);
}

// 1 is a dead straight shot, 0 a right-angle cut and below 0 a pocket behind the disc; coincident
// points also give 0.
float Straightness(engine::Vec3 from, engine::Vec3 target, engine::Vec3 pocket) {
  return glm::dot(Unit(target - from), Unit(pocket - target));
}

float PlanarDistance(engine::Vec3 a, engine::Vec3 b) {
  return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

// With the disc at x = 0, the pocket at x = 10 and radii 0.5 and 0.6, the point is x = -1.1, on
// the far side from the pocket.
engine::Vec3 GhostBallPoint(const AIBody& disc, const AIBody& pocket, const AIBody* striker) {
  const engine::Vec3 d = disc.Position().ToVector3();
  const engine::Vec3 towardsPocket = Unit(pocket.Position().ToVector3() - d);
  // Without a striker its radius counts as zero, which puts the point on the disc's own rim.
  const physics::Fixed strikerRadius = striker != nullptr ? striker->Radius() : physics::Fixed();
  return d - towardsPocket * (disc.Radius() + strikerRadius).ToFloat();
}

bool SpotOverlapsDisc(const physics::CollisionScript& world, const AIBody& striker,
                      engine::Vec3 spot) {
  const float strikerRadius = striker.OriginalRadius().ToFloat();
  for (const AIBody* body : world.Discs) {
    if (body == &striker || body->IsPotted()) continue;
    const float reach = body->OriginalRadius().ToFloat() + strikerRadius;
    // Exact contact counts as overlap.
    if (PlanarDistance(body->Position().ToVector3(), spot) <= reach) return true;
  }
  return false;
}

std::vector<AIBody*> EligibleDiscs(const match::CarromFormat* format,
                                   const physics::CollisionScript* world, bool visibleOnly) {
  std::vector<AIBody*> available;
  const match::IAIRule* rule = format != nullptr ? format->AIRule() : nullptr;
  if (rule == nullptr || world == nullptr) return available;
  const std::vector<physics::DiscType> kinds = rule->GetEligibleDiscsType();
  for (AIBody* body : world->Discs) {
    if (body->IsPotted() || (visibleOnly && !body->Visible())) continue;
    if (std::find(kinds.begin(), kinds.end(), body->Type) != kinds.end()) available.push_back(body);
  }
  return available;
}

AIBody* PocketMostInLine(const physics::CollisionScript& world, engine::Vec3 from,
                         const AIBody& disc) {
  AIBody* best = nullptr;
  float bestDot = -1.0f;
  const engine::Vec3 d = disc.Position().ToVector3();
  for (AIBody* pocket : world.Pockets) {
    const float dot = glm::dot(Unit(d - from), Unit(pocket->Position().ToVector3() - d));
    // The null test takes the first pocket even at a dot of exactly -1, so a board with pockets
    // never yields null; the strict comparison keeps the earlier pocket on ties.
    if (best == nullptr || dot > bestDot) {
      best = pocket;
      bestDot = dot;
    }
  }
  return best;
}

namespace {

engine::Vec3 PointOr(const engine::GameObject* point, engine::Vec3 fallback) {
  return point != nullptr ? point->transform().position() : fallback;
}

}  // namespace

// The two range points may come in either order: z values of -2 and 3 give high 3 and length 5, so
// the baseline runs from high down to high - length.
BaselineSpan SeatBaseline(const shot::StrikerScript& s, int seatAngle) {
  // Measured from the baseline's own upper end rather than from another seat's anchor,
  // which on a board with seat 0 on the -x side lies beyond the baseline's end.
  if (seatAngle == 0 || seatAngle == 180) {
    const float z1 = PointOr(s.StrikerRangePoint1, s.StrikerRange1Vector3()).z;
    const float z2 = PointOr(s.StrikerRangePoint2, s.StrikerRange2Vector3()).z;
    return {std::max(z1, z2), std::fabs(z2 - z1)};
  }
  const float x1 = PointOr(s.StrikerVerticalRangePoint1, s.StrikerVerticalRange1Vector3()).x;
  const float x2 = PointOr(s.StrikerVerticalRangePoint2, s.StrikerVerticalRange2Vector3()).x;
  return {std::max(x1, x2), std::fabs(x2 - x1)};
}

}  // namespace ai
