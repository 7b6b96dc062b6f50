// The computer opponent's shot choice: which discs it may aim at, the disc-pocket pairs
// nearest first, the ghost-ball aim, the pocket choice and the force. Single-precision
// floats on the bodies' positions, main thread only (see ai_manager_script.h).
#include <algorithm>
#include <cmath>

#include "ai/ai_geometry.h"
#include "ai/ai_manager_script.h"
#include "match/carrom_format.h"
#include "physics/collision_script.h"
#include "physics/fixed.h"
#include "shot/arrow_script.h"
#include "shot/striker_script.h"

namespace ai {

// The bounds are strict: exactly 0.2, exactly 0.85 and anything at or below 0 get the middle
// factor. So 0.1 gives 2.5, 0.5 gives 1.25, 0.9 gives 0.9375 and -0.3 gives 1.25.
float CutForceFactor(float c) {
  if (c > 0.0f && c < 0.2f) return 2.5f;
  if (c > 0.85f) return 0.9375f;
  return 1.25f;
}

AIManagerScript::DiscPocketDistanceData::DiscPocketDistanceData(Body& disc, Body& pocket)
    : Distance(glm::length(disc.Position().ToVector3() - pocket.Position().ToVector3())),
      Disc(&disc),
      Pocket(&pocket) {}

std::vector<AIManagerScript::Body*> AIManagerScript::GetAvailableDiscs() const {
  return EligibleDiscs(setup_.format, setup_.world, false);
}

std::vector<AIManagerScript::DiscPocketDistanceData> AIManagerScript::GetClosestDiscs() const {
  std::vector<DiscPocketDistanceData> pairs;
  if (setup_.world == nullptr) return pairs;
  const std::vector<Body*> discs = GetAvailableDiscs();
  pairs.reserve(discs.size() * setup_.world->Pockets.size());
  for (Body* disc : discs) {
    for (Body* pocket : setup_.world->Pockets) pairs.emplace_back(*disc, *pocket);
  }
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const DiscPocketDistanceData& a, const DiscPocketDistanceData& b) {
                     return a.Distance < b.Distance;
                   });
  return pairs;
}

engine::Vec3 AIManagerScript::GetAngleAndPositionValues(const DiscPocketDistanceData& pair,
                                                        engine::Vec3& target) const {
  return GetAngleAndPositionValues(*pair.Disc, *pair.Pocket, target);
}

engine::Vec3 AIManagerScript::GetAngleAndPositionValues(const Body& disc, const Body& pocket,
                                                        engine::Vec3& target) const {
  target = GhostBallPoint(disc, pocket,
                          setup_.striker != nullptr ? setup_.striker->PhysicsObject() : nullptr);
  // Uses the striker's position at the time of the call, so the glide must have ended before the
  // aim is computed; Aim is started only after arrival.
  return Unit(target - StrikerPosition());
}

bool AIManagerScript::CheckTheDiscAgainstAllThePockets(const Body& disc, engine::Vec3& angle,
                                                       engine::Vec3& strikerPosition) const {
  if (setup_.world == nullptr || setup_.arrow == nullptr) return false;
  const engine::Vec3 striker = StrikerPosition();
  bool kept = false;
  // Starting at 0 means a square or backwards cut never sets found. Visible cuts of -0.3, 0.4 and
  // 0.7 end with the third and true; -0.3 alone fills the outputs but returns false.
  float best = 0.0f;
  bool found = false;
  for (const Body* pocket : setup_.world->Pockets) {
    engine::Vec3 target(0.0f);
    const engine::Vec3 direction = GetAngleAndPositionValues(disc, *pocket, target);
    if (!setup_.arrow->IsDiscInSight(disc, direction, target)) continue;
    const float c = Straightness(striker, target, pocket->Position().ToVector3());
    // The first visible candidate stands in when no cut is better than square.
    if (!kept) {
      kept = true;
      angle = direction;
      strikerPosition = target;
    }
    if (c > best) {
      best = c;
      found = true;
      angle = direction;
      strikerPosition = target;
    }
  }
  return found;
}

// Takes the nearest pair that passes both screens, then lets the pocket check refine the aim, and
// derives the speed from the path lengths and the cut.
engine::Vec3 AIManagerScript::GetAngleAndForce(engine::Vec3& target) {
  const std::vector<DiscPocketDistanceData> pairs = GetClosestDiscs();
  // This force has no part in the board plane, and target stays as the caller set it.
  if (pairs.empty()) return engine::Vec3(0.0f, 1.0f, 0.0f);

  const engine::Vec3 striker = StrikerPosition();
  Body* disc = pairs.front().Disc;
  Body* pocket = pairs.front().Pocket;
  // Every pair is screened against the nearest pair's pocket.
  const engine::Vec3 firstPocket = pocket->Position().ToVector3();
  engine::Vec3 direction(0.0f, 1.0f, 0.0f);
  for (const DiscPocketDistanceData& pair : pairs) {
    direction = GetAngleAndPositionValues(pair, target);
    if (Straightness(striker, target, firstPocket) < 0.0f) continue;
    // The contact goes into the scratch field so that target keeps the ghost-ball point, which is
    // still needed when the pocket check below returns false. Without an arrow no pair passes.
    if (setup_.arrow == nullptr ||
        !setup_.arrow->IsDiscInSight(*pair.Disc, direction, StrikerTargetPosition)) {
      continue;
    }
    disc = pair.Disc;
    pocket = pair.Pocket;
    engine::Vec3 bestAngle(0.0f);
    engine::Vec3 bestTarget(0.0f);
    if (CheckTheDiscAgainstAllThePockets(*disc, bestAngle, bestTarget)) {
      target = bestTarget;
      direction = bestAngle;
    }
    break;
  }

  const engine::Vec3 p = pocket->Position().ToVector3();
  const float a = glm::length(target - striker);
  const float b = glm::length(disc->Position().ToVector3() - p);
  const float k = CutForceFactor(Straightness(striker, target, p));
  // The world needs no null check here: without one GetClosestDiscs returns no pairs and the
  // method has already left.
  const float halfDepth = setup_.world->boardExtents.z;
  const float scale = 0.5f * halfDepth;
  // Written as a negation so that a NaN is caught along with zero and negative sizes, before the
  // division.
  if (!(scale > 0.0f)) return engine::Vec3(0.0f, 1.0f, 0.0f);
  // The direction has unit length, so the rest is the speed. With a = 1, b = 0.5, k = 1.25 and a
  // half-depth of 2, scale is 1 and the speed is 1.875.
  const engine::Vec3 force = direction * (a + b) * k / scale;
  // No harder than a person can shoot: the power control's full speed.
  const float fullPower = setup_.arrow != nullptr ? setup_.arrow->maxSpeed : 0.0f;
  const float speed = glm::length(force);
  // Scaling the whole vector lowers the speed and keeps the aim: a speed of 16 against a limit of
  // 10 is multiplied by 0.625. Without an arrow, or with a limit of 0, the force is not capped.
  if (fullPower > 0.0f && speed > fullPower) return force * (fullPower / speed);
  return force;
}

}  // namespace ai
