#include "ai/ai_manager_script.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "physics/collision_script.h"
#include "shot/arrow_script.h"
#include "shot/striker_script.h"

namespace ai {

namespace {

// The board-plane distance between two points (heights ignored).
float PlanarDistance(engine::Vec3 a, engine::Vec3 b) {
  return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

engine::Vec3 PointOr(const engine::GameObject* point, engine::Vec3 fallback) {
  return point != nullptr ? point->transform().position() : fallback;
}

}  // namespace

AIManagerScript::AIManagerScript(AIManagerSetup setup) : setup_(std::move(setup)) {}

engine::Random& AIManagerScript::Rng() const {
  return setup_.random != nullptr ? *setup_.random : engine::Engine::Instance().random();
}

int AIManagerScript::TurnAngle() const {
  return setup_.turnAngle ? setup_.turnAngle() : 0;
}

engine::Vec3 AIManagerScript::StrikerPosition() const {
  const Body* body = setup_.striker != nullptr ? setup_.striker->PhysicsObject() : nullptr;
  return body != nullptr ? body->Position().ToVector3() : engine::Vec3(0.0f);
}

engine::Vec3 AIManagerScript::RangePoint(int which) const {
  const shot::StrikerScript& s = *setup_.striker;
  switch (which) {
    case 1:
      return PointOr(s.StrikerRangePoint1, s.StrikerRange1Vector3());
    case 2:
      return PointOr(s.StrikerRangePoint2, s.StrikerRange2Vector3());
    case 3:
      return PointOr(s.StrikerVerticalRangePoint1, s.StrikerVerticalRange1Vector3());
    default:
      return PointOr(s.StrikerVerticalRangePoint2, s.StrikerVerticalRange2Vector3());
  }
}

void AIManagerScript::TakeTurn(int prevTurnIndex, int currentTurnIndex) {
  (void)prevTurnIndex;
  (void)currentTurnIndex;
  // A turn handed over while another is still running replaces it: one turn, one shot.
  StopAllTimers();
  bStrikerPlacement = false;
  bStrikerRotation = false;
  StartTimer(kStageWait, [this] { PlaceStriker(); });
}

void AIManagerScript::Stop() {
  StopAllTimers();
  bStrikerPlacement = false;
  bStrikerRotation = false;
}

bool AIManagerScript::StrikerHitTest(engine::Vec3 strikerPosition) const {
  if (setup_.world == nullptr || setup_.striker == nullptr) return false;
  const Body* striker = setup_.striker->PhysicsObject();
  if (striker == nullptr) return false;
  const float strikerRadius = striker->OriginalRadius().ToFloat();
  for (const Body* body : setup_.world->Discs) {
    if (body == striker || body->IsPotted()) continue;
    const float reach = body->OriginalRadius().ToFloat() + strikerRadius;
    if (PlanarDistance(body->Position().ToVector3(), strikerPosition) <= reach) return true;
  }
  return false;
}

engine::Vec3 AIManagerScript::ChooseStrikerPosition() {
  if (setup_.striker == nullptr) return engine::Vec3(0.0f);
  const int seat = TurnAngle();
  const shot::StrikerAnchors& a = setup_.anchors;
  const bool alongZ = seat == 0 || seat == 180;
  engine::Vec3 spot(0.0f, setup_.striker->transform().position().y, 0.0f);
  float high = 0.0f;
  float length = 0.0f;
  if (alongZ) {
    spot.x = seat == 0 ? a.StrikerDefaultPosition0.x : a.StrikerDefaultPosition180.x;
    const float z1 = RangePoint(1).z, z2 = RangePoint(2).z;
    high = std::max(z1, z2);
    length = std::fabs(z2 - z1);
  } else {
    // Seat 270 plays at the anchor named 90 and seat 90 at the one named 270.
    spot.z = seat == 270 ? a.StrikerDefaultPosition90.z : a.StrikerDefaultPosition270.z;
    const float x1 = RangePoint(3).x, x2 = RangePoint(4).x;
    high = std::max(x1, x2);
    length = std::fabs(x2 - x1);
  }
  // The free coordinate: a point between 15 % and 85 % of the way along the baseline,
  // measured from its own upper end (not from another seat's anchor, which on a board
  // with seat 0 on the -x side lies beyond the baseline's end and would put the striker
  // off the board).
  auto draw = [&] {
    const float free = high - length * Rng().Range(kSpotFractionMin, kSpotFractionMax);
    (alongZ ? spot.z : spot.x) = free;
  };
  draw();
  for (int redraw = 0; redraw < kMaxSpotRedraws && StrikerHitTest(spot); ++redraw) draw();
  if (setup_.arrow != nullptr) setup_.arrow->SetRotation(setup_.arrow->FacingAcross(spot, seat));
  return spot;
}

void AIManagerScript::PlaceStriker() {
  if (setup_.striker == nullptr || setup_.striker->PhysicsObject() == nullptr) return;
  strikerFinalPosition = ChooseStrikerPosition();
  // The arrow is shown for the computer's turn too, so the player watches it aim; the
  // power control stays off, so no touch can take over the aim.
  if (setup_.arrow != nullptr) setup_.arrow->SetEnabled(true);
  bStrikerPlacement = true;
}

void AIManagerScript::FixedUpdate() {
  const float dt = engine::Time::deltaTime();
  if (bStrikerPlacement) GlideStriker(dt);
  if (bStrikerRotation) SweepArrow(dt);
}

void AIManagerScript::GlideStriker(float dt) {
  Body* body = setup_.striker->PhysicsObject();
  if (body == nullptr) {
    bStrikerPlacement = false;
    return;
  }
  engine::Vec3 next =
      engine::math::Lerp(body->Position().ToVector3(), strikerFinalPosition, kGlideRate * dt);
  const bool arrived = glm::length(next - strikerFinalPosition) < kArrivalDistance;
  if (arrived) next = strikerFinalPosition;
  // The body's position event redraws the preview from the new spot.
  body->SetPosition(physics::FixVector3(next));
  // The arrow keeps its aim and stays behind the moving striker.
  if (setup_.arrow != nullptr) setup_.arrow->SetRotation(setup_.arrow->Rotation());
  if (arrived) {
    bStrikerPlacement = false;
    StartTimer(kStageWait, [this] { Aim(); });
  }
}

void AIManagerScript::Aim() {
  collisionPoint = engine::Vec3(0.0f);
  finalForce = physics::FixVector3(GetAngleAndForce(collisionPoint));
  finalRotation =
      std::atan2(finalForce.z.ToFloat(), finalForce.x.ToFloat()) * engine::math::kRad2Deg;
  // The sweep starts 30 to 69 degrees off the aim, twice as often on the lower side.
  const int offset = Rng().Range(kArrowOffsetMin, kArrowOffsetMax);
  const bool added = Rng().Range(0, 3) == 1;
  sweepRotation_ = finalRotation + static_cast<float>(added ? offset : -offset);
  if (setup_.arrow != nullptr) setup_.arrow->SetRotation(sweepRotation_);
  bStrikerRotation = true;
}

void AIManagerScript::SweepArrow(float dt) {
  // The sweep keeps its own angle, so it ends on time even while the arrow refuses
  // rotations (line drawing off).
  sweepRotation_ = engine::math::Lerp(sweepRotation_, finalRotation, kGlideRate * dt);
  const bool done = std::fabs(finalRotation - sweepRotation_) < kAimTolerance;
  if (done) sweepRotation_ = finalRotation;
  if (setup_.arrow != nullptr) setup_.arrow->SetRotation(sweepRotation_);
  if (done) {
    bStrikerRotation = false;
    StartTimer(kStageWait, [this] { Shoot(); });
  }
}

void AIManagerScript::Shoot() {
  if (setup_.striker == nullptr) return;
  if (shotDelivery) {
    shotDelivery(finalForce, physics::FixVector3(collisionPoint));
    return;
  }
  setup_.striker->AddForce(finalForce, physics::FixVector3(collisionPoint), false);
}

}  // namespace ai
