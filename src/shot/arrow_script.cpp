#include "shot/arrow_script.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/transform.h"
#include "physics/boundary_script.h"
#include "physics/fixed.h"
#include "shot/striker_script.h"

namespace shot {

namespace {

using physics::CollisionScript;
using physics::FixVector3;

// How far the arrow steps towards a dragged point per drag event, as a fraction.
constexpr float kDragFollow = 1.0f / 500.0f;
// The arrow's resting place beside the striker after a reset, scene units.
constexpr float kBesideStriker = 0.4f;
// Lengths of the after-contact direction lines and their lift above the board.
constexpr float kDiscLineLength = 0.75f;
constexpr float kStrikerLineLength = 0.5f;
constexpr float kLineLift = 0.1f;
// The preview's spare striker is given this many times the aim direction as its speed:
// only the directions of the response are drawn, so the scale only has to be well
// inside Fixed's range.
constexpr float kPreviewSpeed = 10.0f;

// The x-z part of `v` as a unit vector, or zero.
engine::Vec3 FlatUnit(engine::Vec3 v) {
  v.y = 0.0f;
  const float length = glm::length(v);
  return length > 0.0f ? v / length : engine::Vec3(0.0f);
}

// How far a body of `radius` can go from `from` along the unit `d` before its rim meets a
// wall's inner face (the walls lie `half` either side of `centre`); never negative.
float ReachBeforeWalls(engine::Vec3 from, engine::Vec3 d, engine::Vec3 centre, engine::Vec3 half, float radius) {
  float reach = std::numeric_limits<float>::max();
  // Each axis turns its free gap into travel along d by dividing by that axis's share of d. With
  // centre 0, half 10, radius 1, p 3 and way 0.5 the reach is (0 + 10 - 1 - 3) / 0.5 = 12. An axis
  // with way 0 sets no limit, so a zero d leaves the largest float and callers must cap the
  // result.
  const auto along = [&reach, radius](float p, float way, float c, float h) {
    if (way > 0.0f) reach = std::min(reach, (c + h - radius - p) / way);
    if (way < 0.0f) reach = std::min(reach, (c - h + radius - p) / way);
  };
  along(from.x, d.x, centre.x, half.x);
  along(from.z, d.z, centre.z, half.z);
  return std::max(reach, 0.0f);
}

bool ShowsLinesOn(const std::string& screen) {
  return screen == kGameScreen || screen == kTutorialScreen;
}

// The few hits of a preview, sorted by distance keeping list order among equals (a
// stable insertion sort: no allocation, and the list is never longer than the rack).
void SortByDistance(std::vector<DiscCollisionTrajectoryData>& hits) {
  for (std::size_t i = 1; i < hits.size(); ++i) {
    const DiscCollisionTrajectoryData h = hits[i];
    std::size_t j = i;
    for (; j > 0 && hits[j - 1].distance > h.distance; --j) hits[j] = hits[j - 1];
    hits[j] = h;
  }
}

}  // namespace

ArrowScript::ArrowScript(ShotContext& context) : context_(context) {
  // Room for 32 hits up front; clearing the vector keeps its capacity, so later previews up to
  // that size do not allocate.
  hits_.reserve(32);
}

ArrowScript::~ArrowScript() = default;

void ArrowScript::Start() {
  if (engine::Event<>* e = context_.OnGameScreenAnimationCompleteEvent()) {
    subscriptions_ += e->Subscribe([this] { LineDrawing(false); });
  }
  if (striker != nullptr) {
    subscriptions_ += striker->OnStrikerResetEvent.Subscribe([this] { LineDrawing(false); });
    subscriptions_ += striker->OnLineDrawingEnableChangedEvent.Subscribe(
        [this](bool value) { SetShowLinRenderers(value); });
    if (striker->HitRegion != nullptr) {
      subscriptions_ += striker->HitRegion->OnDragEvent.Subscribe(
          [this](engine::Vec3 p) { OnStrikerDragEvent(p); });
      subscriptions_ +=
          striker->HitRegion->OnDragOverEvent.Subscribe([this] { isStrikerDragged = false; });
    }
  }
  // The height must be read before the reset below, which writes it into the arrow's position.
  defaultYPosition = transform().position().y;
  SphereProjectionRenderer.shown = false;
  ResetToDefaultPosition(true);
}

void ArrowScript::Update() {
  const std::string screen = context_.CurrentScreen();
  // The wait screen is exempt from hiding here, yet ShowsLinesOn does not list it: lines already
  // up may stay, but SetShowLinRenderers shows none there.
  if (screen != kGameScreen && screen != kWaitScreen && screen != kTutorialScreen) {
    lineRenderer.shown = StrikerLineRenderer.shown = SphereProjectionRenderer.shown = false;
    HideResultantLines();
  }
  // Releasing the pointer anywhere ends the drag, even without a drag-over event; otherwise
  // RotationIncrement would go on ignoring swipes.
  if (gameObject().engine().input().pointerUp()) isStrikerDragged = false;
}

engine::Vec3 ArrowScript::BoardCentre() const {
  const CollisionScript* world = MainWorld();
  if (world == nullptr) return engine::Vec3(0.0f);
  return world->getTransformPosition(world->BoardCentre());
}

float ArrowScript::FacingAcross(engine::Vec3 spot, int seatAngle) const {
  // Seat angle 0 gives r = 180, an aim of (-1, 0, 0). From a spot at x = 5 with the board centre
  // at 0, inward is (-5, 0, 0) and the dot product is 5, so 180 stays. From x = -5 it is -5 and
  // the result is 0. A product of exactly zero keeps r.
  const float r = static_cast<float>(seatAngle) + 180.0f;
  const engine::Vec3 aim(std::cos(r * engine::math::kDeg2Rad), 0.0f,
                         std::sin(r * engine::math::kDeg2Rad));
  const engine::Vec3 inward = BoardCentre() - spot;
  return aim.x * inward.x + aim.z * inward.z < 0.0f ? r - 180.0f : r;
}

void ArrowScript::SetRotation(float value) {
  if (striker != nullptr && striker->IsLineDrawingEnabled()) ApplyRotation(value);
}

void ArrowScript::ApplyRotation(float value) {
  // Unlike SetRotation, this works while line drawing is disabled. The direction must be set
  // before the arrow is placed, since placement uses it: a value of 90 gives dir (0, 0, 1), a yaw
  // of 90 and an arrow 0.75 units towards negative z from the striker.
  rotation = value;
  transform().SetEulerAngles(engine::Vec3(0.0f, 180.0f - value, 0.0f));
  dir = engine::Vec3(std::cos(value * engine::math::kDeg2Rad), 0.0f,
                     std::sin(value * engine::math::kDeg2Rad));
  PlaceBehindStriker();
  LineDrawing(false);
}

void ArrowScript::PlaceBehindStriker() {
  if (striker == nullptr) return;
  const engine::Vec3 s = striker->TransformPosition();
  // The distance is exact only because dir has unit length. While dir is still zero the arrow
  // would land on the striker, and LineDrawing would find no direction.
  const engine::Vec3 arrow = s - dir * kArrowDistance;
  transform().SetPosition(arrow);
  UpdateLineVisibility();
  lineRenderer.SetPoints(arrow, engine::Vec3(s.x, arrow.y, s.z));
}

void ArrowScript::UpdateLineVisibility() {
  SetShowLinRenderers(striker != nullptr && striker->IsLineDrawingEnabled());
}

void ArrowScript::RotationIncrement(float value, float dragSpeed) {
  if (!enabled || isStrikerDragged) return;
  // The preview is redrawn for the current aim just to learn whether a disc is ahead. With value
  // 0.1 and dragSpeed 1 the step is 0.75 degrees if one is, and 2 degrees if not.
  const bool discAhead = LineDrawing(false) != nullptr;
  const float k = discAhead ? kFineTurn : kCoarseTurn;
  SetRotation(rotation + k * value * dragSpeed * 10.0f);
}

void ArrowScript::OnStrikerDragEvent(engine::Vec3 position) {
  (void)position;  // the striker has placed itself; the arrow only follows it
  if (!context_.SliderEnabled()) return;
  // With recalculateDir false the position passed is not read; the arrow is only put back behind
  // the moved striker along the old direction.
  OnDragFunc(transform().position(), false);
  isStrikerDragged = true;
}

void ArrowScript::OnDragFunc(engine::Vec3 position, bool recalculateDir) {
  if (enabled && context_.SliderEnabled()) ApplyDrag(position, recalculateDir);
}

void ArrowScript::ApplyDrag(engine::Vec3 position, bool recalculateDir) {
  if (striker == nullptr) return;
  const engine::Vec3 s = striker->TransformPosition();
  if (recalculateDir) {
    engine::Vec3 arrow = transform().position();
    const engine::Vec3 toStriker = FlatUnit(s - arrow);
    // With the arrow straight above or on the striker there is no flat direction, so the previous
    // one is kept.
    if (toStriker != engine::Vec3(0.0f)) dir = toStriker;
    const engine::Vec3 target(position.x, defaultYPosition, position.z);
    arrow += (target - arrow) * kDragFollow;
    transform().SetPosition(arrow);
    // The angle is that of the arrow as seen from the striker, measured from the z axis. An arrow
    // at negative x gives a = -90, so rotation is 0 (a shot along positive x) and the yaw is -180,
    // the same turn as the 180 that ApplyRotation(0) sets.
    const float a = std::atan2(arrow.x - s.x, arrow.z - s.z) * engine::math::kRad2Deg;
    transform().SetEulerAngles(engine::Vec3(0.0f, a - 90.0f, 0.0f));
    rotation = a + 90.0f;
  }
  PlaceBehindStriker();
  LineDrawing(false);
}

void ArrowScript::ResetToDefaultPosition(bool drawLines) {
  if (striker == nullptr) return;
  engine::Vec3 p = striker->transform().position() + striker->transform().right() * kBesideStriker;
  p.y = defaultYPosition;
  transform().SetPosition(p);
  transform().SetRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  origPosition = p;
  UpdateLineVisibility();
  // The aim is taken from the resting place: with the striker at the origin and its right along x,
  // the arrow starts at x = 0.4, dir becomes (-1, 0, 0) and the arrow then moves out to 0.75. If
  // the arrow or the slider is disabled, OnDragFunc does nothing and the old direction stays.
  if (drawLines) OnDragFunc(p, true);
}

bool ArrowScript::ScreenShowsLines() const {
  return ShowsLinesOn(context_.CurrentScreen());
}

void ArrowScript::SetShowLinRenderers(bool value) {
  const bool show = value && ScreenShowsLines() && !context_.StrikerPositionError();
  lineRenderer.shown = show;
  StrikerLineRenderer.shown = show;
  SphereProjectionRenderer.shown = show;
  // The after-contact lines also need a disc in the path, so this relies on the count from the
  // latest LineDrawing.
  showResultantAnglesLineRenderers = show && collidedDiscsCount > 0;
  StrikerAngleLineRenderer.shown = showResultantAnglesLineRenderers;
  DiscAngleLineRenderer.shown = showResultantAnglesLineRenderers;
}

void ArrowScript::SetEnabled(bool value) {
  enabled = value;
  gameObject().SetActive(value);
}

void ArrowScript::HideResultantLines() {
  showResultantAnglesLineRenderers = false;
  StrikerAngleLineRenderer.shown = false;
  DiscAngleLineRenderer.shown = false;
}

ArrowScript::Body* ArrowScript::LineDrawing(bool fromServer) {
  (void)fromServer;
  collidedDiscsCount = 0;
  collisionPoint = FixVector3();
  HideResultantLines();
  CollisionScript* world = MainWorld();
  Body* strikerBody = striker != nullptr ? striker->PhysicsObject() : nullptr;
  if (world == nullptr || strikerBody == nullptr) return nullptr;

  const engine::Vec3 s = striker->TransformPosition();
  const engine::Vec3 arrow = transform().position();
  const engine::Vec3 d = FlatUnit(s - arrow);
  const engine::Vec2 along(d.x, d.z);
  const FixVector3 strikerPosition = strikerBody->Position();
  const engine::Vec3 from = strikerPosition.ToVector3();
  const float rs = strikerBody->Radius().ToFloat();

  hits_.clear();
  for (Body* body : world->Discs) {
    if (body == strikerBody || !body->IsEnabled() || body->IsPotted()) continue;
    const DiscCollisionTrajectoryData h =
        SweepDisc(from, along, rs, body->Position().ToVector3(), body->Radius().ToFloat(), body);
    if (h.distance > 0.0f) {
      hits_.push_back(h);
      ++collidedDiscsCount;
    }
  }
  if (hits_.empty()) {
    const engine::Vec3 centre = BoardCentre();
    for (const physics::BoundaryScript* wall : world->Boundaries) {
      const engine::Transform& t = wall->transform();
      const WallFace face = InnerFace(t.position(), wall->Width() * 0.5f, wall->Height() * 0.5f,
                                      t.eulerAngles().y, centre);
      const DiscCollisionTrajectoryData h = SweepWall(s, along, rs, face);
      if (h.distance > 0.0f) hits_.push_back(h);
    }
  }
  if (hits_.empty()) {
    StrikerLineRenderer.shown = false;
    SphereProjectionRenderer.shown = false;
    return nullptr;
  }

  SortByDistance(hits_);
  // Into a corner the two walls are met almost together; the farther one is where the
  // striker really arrives.
  DiscCollisionTrajectoryData entry = hits_[0];
  if (entry.isBoundary && hits_.size() > 1 &&
      std::fabs(hits_[1].distance - entry.distance) < 2.0f * rs) {
    entry = hits_[1];
  }

  UpdateLineVisibility();
  const engine::Vec3 boardContact(entry.x, s.y, entry.y);
  // Disc hits are found in the board frame; wall hits already in the scene.
  const engine::Vec3 contact =
      entry.isBoundary ? boardContact : world->ConvertToTransformPosition(boardContact);
  StrikerLineRenderer.SetPoints(s, contact);
  SphereProjectionRenderer.position = contact;

  collisionPoint = FixVector3(boardContact);
  collisionPoint.y = strikerPosition.y;

  if (entry.disc != nullptr) DrawResultantLines(*entry.disc, contact, d);

  if (context_.CurrentScreen() == kGameScreen && context_.IsMyTurn() &&
      striker->IsLineDrawingEnabled()) {
    // The unit shot direction: the receivers read only its angle, and the arrow may stand
    // anywhere from the striker for a moment (a board placed by a rejoin moves the striker,
    // not the arrow), where the raw offset would be longer than any direction the server takes.
    context_.Server().UpdateAimPosition(strikerPosition.ToVector3Raw(),
                                        FixVector3(d).ToVector3Raw(), false);
  }
  return entry.disc;
}

void ArrowScript::DrawResultantLines(Body& disc, engine::Vec3 contact, engine::Vec3 shotDirection) {
  Body* spare = context_.EmptyStriker();
  CollisionScript* world = MainWorld();
  Body* strikerBody = striker->PhysicsObject();
  if (spare == nullptr || world == nullptr) return;

  FixVector3 a;
  FixVector3 b;
  {
    // The disc is put back before the world can step again.
    auto lock = world->LockBodies();
    // The spare body takes the striker's part at the predicted contact, with the same radius and
    // mass, so the real striker is not moved. The real disc does take part, hence its saved
    // position. Only this borrowing needs the lock; the results are kept outside the block and
    // drawn after it is released.
    const FixVector3 discPosition = disc.Position();
    spare->SetPositionWithoutDispatch(collisionPoint);
    FixVector3 velocity(shotDirection * kPreviewSpeed);
    velocity.y = physics::Fixed::Zero;
    spare->SetVelocity(velocity);
    spare->SetRadius(strikerBody->Radius());
    spare->Mass = strikerBody->Mass;
    world->ResolveCollision(*spare, disc, a, b, false);
    disc.SetPositionWithoutDispatch(discPosition);
  }

  const engine::Vec3 lift(0.0f, kLineLift, 0.0f);
  // Lines start from scene positions, while the reach below is measured from board positions. Only
  // the length passes between them, which requires both frames to have the same scale. A wall 0.3
  // units ahead shortens the disc's line from 0.75 to 0.3.
  const engine::Vec3 discFrom = disc.transform().position();
  const engine::Vec3 discWay = FlatUnit(b.ToVector3());
  const engine::Vec3 strikerWay = FlatUnit(a.ToVector3());
  // Neither line runs on over a wall onto the frame: each stops where its body meets the wall.
  const float discLength =
      std::min(kDiscLineLength, ReachBeforeWalls(disc.Position().ToVector3(), discWay, world->boardPosition,
                                                 world->boardExtents, disc.Radius().ToFloat()));
  const float strikerLength =
      std::min(kStrikerLineLength, ReachBeforeWalls(collisionPoint.ToVector3(), strikerWay, world->boardPosition,
                                                    world->boardExtents, strikerBody->Radius().ToFloat()));
  DiscAngleLineRenderer.SetPoints(discFrom + lift, discFrom + discWay * discLength + lift);
  StrikerAngleLineRenderer.SetPoints(contact + lift, contact + strikerWay * strikerLength + lift);
  // The own line's flag already includes the screen and striker position checks, because
  // LineDrawing updates visibility just before calling this.
  showResultantAnglesLineRenderers =
      striker->IsLineDrawingEnabled() && lineRenderer.shown && collidedDiscsCount > 0;
  StrikerAngleLineRenderer.shown = showResultantAnglesLineRenderers;
  DiscAngleLineRenderer.shown = showResultantAnglesLineRenderers;
}

void ArrowScript::AddForceAndSetToDefault(float power) {
  if (striker == nullptr) return;
  // The direction is read before the reset below moves the arrow. Power scales the force linearly,
  // so 0.5 gives half of maxSpeed; it is not clamped here.
  const engine::Vec3 d = FlatUnit(striker->TransformPosition() - transform().position());
  const engine::Vec3 f = d * maxSpeed * power;
  const FixVector3 force(physics::Fixed(f.x), physics::Fixed::Zero, physics::Fixed(f.z));
  striker->AddForce(force, collisionPoint, true);
  // Passing false keeps the reset from recomputing the aim or redrawing the preview.
  ResetToDefaultPosition(false);
}

bool ArrowScript::IsDiscInSight(const Body& target, engine::Vec3 direction,
                                engine::Vec3& point) const {
  const Body* strikerBody = striker != nullptr ? striker->PhysicsObject() : nullptr;
  if (strikerBody == nullptr) return false;
  // Uses the board position, the frame in which the other overload compares the discs.
  return IsDiscInSight(strikerBody->Position().ToVector3(), *strikerBody, target, direction, point);
}

bool ArrowScript::IsDiscInSight(engine::Vec3 basePosition, const Body& baseDisc, const Body& target,
                                engine::Vec3 direction, engine::Vec3& point) const {
  const CollisionScript* world = MainWorld();
  if (world == nullptr) return false;
  const Body* strikerBody = striker != nullptr ? striker->PhysicsObject() : nullptr;
  const engine::Vec3 toTarget = target.Position().ToVector3() - basePosition;
  const float targetDistance = glm::length(toTarget);
  const float baseRadius = baseDisc.Radius().ToFloat();
  const engine::Vec2 along(direction.x, direction.z);
  for (Body* body : world->Discs) {
    // The main striker is skipped even when another body is the base, so it never counts as a
    // blocker.
    if (body == strikerBody || body == &baseDisc || !body->IsEnabled() || body->IsPotted())
      continue;
    const engine::Vec3 centre = body->Position().ToVector3();
    const DiscCollisionTrajectoryData h =
        SweepDisc(basePosition, along, baseRadius, centre, body->Radius().ToFloat(), body);
    const engine::Vec3 toBody = centre - basePosition;
    const float lengths = targetDistance * glm::length(toBody);
    // Only bodies within 60 degrees of the target's direction can block it.
    const float cosine = lengths > 0.0f ? glm::dot(toTarget, toBody) / lengths : 0.0f;
    // A body 45 degrees off has a cosine of about 0.71 and is considered; at exactly 60 degrees it
    // is 0.5 and is skipped. A body centred on the base position gets cosine 0 and is skipped too.
    if (h.distance <= 0.0f || cosine <= 0.5f) continue;
    if (body == &target) {
      // The loop goes on after this, so a later disc can still make the result false with the
      // point already written.
      point = engine::Vec3(h.x, baseDisc.transform().position().y, h.y);
    } else if (h.distance < targetDistance) {
      return false;
    }
  }
  // True means only that nothing blocks. If the target itself was not met along the direction, the
  // point is left as the caller set it.
  return true;
}

}  // namespace shot
