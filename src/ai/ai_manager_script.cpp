#include "ai/ai_manager_script.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ai/ai_geometry.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "physics/collision_script.h"
#include "shot/arrow_script.h"
#include "shot/striker_script.h"

namespace ai {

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
  return striker != nullptr && SpotOverlapsDisc(*setup_.world, *striker, strikerPosition);
}

engine::Vec3 AIManagerScript::ChooseStrikerPosition() {
  if (setup_.striker == nullptr) return engine::Vec3(0.0f);
  const int seat = TurnAngle();
  const shot::StrikerAnchors& a = setup_.anchors;
  const bool alongZ = seat == 0 || seat == 180;
  engine::Vec3 spot(0.0f, setup_.striker->transform().position().y, 0.0f);
  const BaselineSpan line = SeatBaseline(*setup_.striker, seat);
  const float high = line.high;
  const float length = line.length;
  if (alongZ) {
    spot.x = seat == 0 ? a.StrikerDefaultPosition0.x : a.StrikerDefaultPosition180.x;
  } else {
    // Seat 270 plays at the anchor named 90 and seat 90 at the one named 270.
    spot.z = seat == 270 ? a.StrikerDefaultPosition90.z : a.StrikerDefaultPosition270.z;
  }
  // The free coordinate: a point between 15 % and 85 % of the way along the baseline.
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
