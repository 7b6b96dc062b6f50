#include "shot/striker_script.h"

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/disc_renderer.h"
#include "engine/transform.h"
#include "physics/board_scene.h"
#include "physics/fixed.h"
#include "shot/arrow_script.h"

namespace shot {

namespace {

using physics::CollisionScript;
using physics::DiscPhysicsObjectScript;
using physics::DiscType;
using physics::FixVector3;

// Testing the lower limit first keeps the striker on the lower end if a scene ever
// authors the two ends the wrong way round, as it always has.
float Limit(float value, float lower, float upper) {
  if (value < lower) return lower;
  if (value > upper) return upper;
  return value;
}

bool ScreenUsesSeatSpots(const std::string& screen) {
  return screen == kGameScreen || screen == kWaitScreen;
}

}  // namespace

StrikerScript::StrikerScript(ShotContext& context) : context_(context) {}

StrikerScript::~StrikerScript() = default;

void StrikerScript::SetRangePoints(const physics::BoardScene& board) {
  StrikerRangePoint1 = board.strikerRangePoint1;
  StrikerRangePoint2 = board.strikerRangePoint2;
  StrikerVerticalRangePoint1 = board.strikerVerticalRangePoint1;
  StrikerVerticalRangePoint2 = board.strikerVerticalRangePoint2;
}

void StrikerScript::Awake() {
  physicsObject = gameObject().GetComponent<DiscPhysicsObjectScript>();
  if (auto* looks = gameObject().GetComponent<engine::DiscRenderer>()) {
    if (TopMaterial == nullptr) TopMaterial = &looks->topMaterial();
    if (SideMaterial == nullptr) SideMaterial = &looks->sideMaterial();
  }
}

void StrikerScript::Start() {
  if (StrikerRangePoint1) StrikerRange1Vec3 = StrikerRangePoint1->transform().position();
  if (StrikerRangePoint2) StrikerRange2Vec3 = StrikerRangePoint2->transform().position();
  if (StrikerVerticalRangePoint1)
    StrikerVerticalRange1Vec3 = StrikerVerticalRangePoint1->transform().position();
  if (StrikerVerticalRangePoint2)
    StrikerVerticalRange2Vec3 = StrikerVerticalRangePoint2->transform().position();
  if (physicsObject != nullptr) {
    subscriptions_ += physicsObject->OnPositionUpdatedEvent.Subscribe(
        [this](engine::Vec3 p) { OnBodyPositionUpdated(p); });
    if (CollisionScript* world = World()) {
      transformPosition = world->getTransformPosition(physicsObject->Position());
    }
  } else {
    engine::log::Warning("shot", "striker '{}' has no physics body", gameObject().name());
  }
  defaultPosition = transform().position();
  angledDefaultPosition = defaultPosition;
  if (HitRegion != nullptr) {
    subscriptions_ += HitRegion->OnDragEvent.Subscribe([this](engine::Vec3 p) { OnDragEvent(p); });
  }
  SetErrorSymbolShown(false);
}

CollisionScript* StrikerScript::World() const {
  if (physicsObject != nullptr && physicsObject->World() != nullptr) return physicsObject->World();
  return context_.MainWorld();
}

void StrikerScript::SetIsLineDrawingEnabled(bool value) {
  isLineDrawingEnabled = value;
  OnLineDrawingEnableChangedEvent.Raise(value);
}

void StrikerScript::OnBodyPositionUpdated(engine::Vec3 boardPosition) {
  if (!isLineDrawingEnabled) return;
  if (CollisionScript* world = World())
    transformPosition = world->getTransformPosition(boardPosition);
  if (Arrow != nullptr) Arrow->LineDrawing(false);
}

void StrikerScript::SetTrailColors(std::vector<engine::Color> colors) {
  trailColors = std::move(colors);
  if (particleSystem == nullptr) return;
  // The effect keeps its number of keys; only as many as both have are replaced.
  std::vector<engine::Color> keys = particleSystem->ColorKeys();
  for (std::size_t i = 0; i < keys.size() && i < trailColors.size(); ++i) keys[i] = trailColors[i];
  particleSystem->SetColorKeys(std::move(keys));
}

void StrikerScript::ShowTrail() {
  if (particleSystem == nullptr) return;
  if (IsTrail) {
    particleSystem->Play();
  } else {
    particleSystem->Stop();
  }
}

void StrikerScript::SetErrorSymbolShown(bool shown) {
  if (StrikerErrorSymbol != nullptr) StrikerErrorSymbol->SetActive(shown);
}

void StrikerScript::OnDragEvent(engine::Vec3 position) {
  if (Arrow != nullptr && Arrow->Enabled() && context_.SliderEnabled()) ApplyDrag(position);
  CheckCollisionWithDiscsWhileDragging();
}

void StrikerScript::ApplyDrag(engine::Vec3 position, std::optional<int> seatAngle) {
  const int angle = seatAngle.value_or(context_.CurrentPlayerAngle());
  const StrikerAnchors anchors = context_.StrikerDefaultPositions();
  engine::Vec3 spot = position;
  // Seats 0 and 180 slide along z, the two others along x. Seat 270 plays at the anchor
  // named 90 and seat 90 at the one named 270: the anchors are named after the board
  // turn that brings them to the bottom, not after the seat that uses them.
  if (angle == 0 || angle == 180) {
    spot.x = angle == 0 ? anchors.StrikerDefaultPosition0.x : anchors.StrikerDefaultPosition180.x;
    spot.z = Limit(position.z, StrikerRange1Vec3.z, StrikerRange2Vec3.z);
  } else {
    spot.z =
        angle == 270 ? anchors.StrikerDefaultPosition90.z : anchors.StrikerDefaultPosition270.z;
    spot.x = Limit(position.x, StrikerVerticalRange2Vec3.x, StrikerVerticalRange1Vec3.x);
  }
  spot.y = angledDefaultPosition.y;
  // The main board is drawn unturned and unscaled while a striker is placed, so its scene
  // coordinates are board coordinates.
  if (physicsObject != nullptr) physicsObject->SetPosition(FixVector3(spot));
  CheckCollisionWithDiscsWhileDragging();
}

void StrikerScript::CheckCollisionWithDiscsWhileDragging() {
  isCollisionWithDisc = false;
  SetErrorSymbolShown(false);
  context_.SetStrikerPositionError(false);
  if (Arrow == nullptr || !Arrow->Enabled() || !context_.SliderEnabled() || isOpponentStriker)
    return;
  Arrow->SetShowLinRenderers(true);
  CollisionScript* world = context_.MainWorld();
  if (world == nullptr || physicsObject == nullptr) return;
  const engine::Vec3 here = physicsObject->Position().ToVector3();
  const float ownRadius = physicsObject->OriginalRadius().ToFloat();
  // Potted, hidden and jammer bodies count too: a spot is refused if anything could be
  // under the striker when the next shot starts.
  for (const DiscPhysicsObjectScript* body : world->Discs) {
    if (body->Type == DiscType::Striker) continue;
    const float reach = ownRadius + body->OriginalRadius().ToFloat();
    if (glm::distance(body->Position().ToVector3(), here) < reach) {
      isCollisionWithDisc = true;
      SetErrorSymbolShown(true);
      context_.SetStrikerPositionError(true);
      Arrow->SetShowLinRenderers(false);
      return;
    }
  }
}

void StrikerScript::Reset() {
  const int angle = context_.CurrentPlayerAngle();
  CollisionScript* world = World();
  angledDefaultPosition = defaultPosition;
  if (world != nullptr && ScreenUsesSeatSpots(context_.CurrentScreen())) {
    angledDefaultPosition = physics::GetAngledPosition2(defaultPosition, world->BoardCentre(),
                                                        static_cast<float>(angle));
  }
  if (physicsObject == nullptr) return;
  if (world != nullptr) angledDefaultPosition = world->getTransformPosition(angledDefaultPosition);
  physicsObject->SetPosition(FixVector3(angledDefaultPosition));
  transform().SetPosition(angledDefaultPosition);
  // Line drawing is still off after a shot, so the body's position report above did not
  // reach transformPosition; the arrow is placed from it in the next step.
  transformPosition = angledDefaultPosition;
  if (particleSystem != nullptr) particleSystem->Stop();
  isLineDrawingEnabled = true;
  OnLineDrawingEnableChangedEvent.Raise(true);
  if (Arrow != nullptr) Arrow->SetRotation(Arrow->FacingAcross(angledDefaultPosition, angle));
  ApplyDrag(angledDefaultPosition);
  OnStrikerResetEvent.Raise();
}

void StrikerScript::AddForce(const FixVector3& force, const FixVector3& point,
                             bool dispatchToServer) {
  CollisionScript* world = context_.MainWorld();
  if (world == nullptr) {
    engine::log::Warning("shot", "no board to play the shot on");
    return;
  }
  AddForceApply(force, point, *world, dispatchToServer);
}

void StrikerScript::AddForce(const FixVector3& force, const FixVector3& point,
                             CollisionScript& world, bool dispatchToServer) {
  AddForceApply(force, point, world, dispatchToServer);
}

std::vector<DiscPositionAndPotStatus> StrikerScript::RoundBodiesForMessage(CollisionScript& world) {
  std::vector<DiscPositionAndPotStatus> positions;
  positions.reserve(world.Discs.size());
  auto lock = world.LockBodies();
  for (DiscPhysicsObjectScript* body : world.Discs) {
    body->SetVelocity(FixVector3());
    body->SetPosition(FixVector3::TransportRoundTrip(body->Position()));
    positions.push_back({body->Position().ToVector3Raw(), body->IsPotted()});
  }
  return positions;
}

void StrikerScript::AddForceApply(FixVector3 force, FixVector3 point, CollisionScript& world,
                                  bool dispatchToServer) {
  OnStrikeEvent.Raise();
  force.y = physics::Fixed::Zero;
  context_.OnForceApplied();
  if (IsTrail && particleSystem != nullptr) particleSystem->Play();
  if (physicsObject == nullptr) {
    engine::log::Warning("shot", "striker '{}' has no physics body; shot dropped",
                         gameObject().name());
    return;
  }

  // Everything the other devices will receive, rounded here first, so this device plays
  // the very numbers they will play.
  const engine::Vec3 c = point.ToVector3Raw();
  const engine::Vec3 f = force.ToVector3Raw();
  const engine::Vec3 s = physicsObject->Position().ToVector3Raw();
  physicsObject->SetPosition(FixVector3::FromRaw(s));
  const FixVector3 contact = FixVector3::FromRaw(c);
  FixVector3 velocity = FixVector3::FromRaw(f);
  velocity.y = physics::Fixed::Zero;

  if (dispatchToServer) {
    world.Pause(true);
    const std::vector<DiscPositionAndPotStatus> positions = RoundBodiesForMessage(world);
    world.Pause(false);
    context_.Server().SendStrikeData(s, c, f, positions, false);
  }

  world.SetCollisionPoint(contact);
  physicsObject->SetVelocity(velocity);
  context_.SetForceApplied(world);
}

void StrikerScript::OnStrike(engine::Vec3 position, engine::Vec3 point, engine::Vec3 force,
                             const std::vector<DiscPositionAndPotStatus>& positions,
                             CollisionScript& world) {
  (void)position;  // the striker's own entry in `positions` places it
  collisionPoint = FixVector3::FromRaw(point);
  world.Pause(true);
  {
    auto lock = world.LockBodies();
    const std::size_t count = std::min(world.Discs.size(), positions.size());
    for (std::size_t i = 0; i < count; ++i) {
      DiscPhysicsObjectScript& body = *world.Discs[i];
      body.SetVelocity(FixVector3());
      body.SetPosition(FixVector3::FromRaw(positions[i].Position));
      body.SetIsPotted(positions[i].isPotted);
      // A jammer's visibility belongs to the jammer rules (thrown or not); the list only
      // ever reports jammers as not potted, which would show every unused one.
      if (body.Type != DiscType::Jammer) body.SetVisible(!positions[i].isPotted);
    }
  }
  world.Pause(false);
  AddForceApply(FixVector3::FromRaw(force), collisionPoint, world, false);
}

void StrikerScript::DispatchToServerBD(const FixVector3& force, const FixVector3& point,
                                       CollisionScript& world) {
  const std::vector<DiscPositionAndPotStatus> positions = RoundBodiesForMessage(world);
  const engine::Vec3 s =
      physicsObject != nullptr ? physicsObject->Position().ToVector3Raw() : engine::Vec3(0.0f);
  context_.Server().SendStrikeData(s, point.ToVector3Raw(), force.ToVector3Raw(), positions, true);
}

}  // namespace shot
