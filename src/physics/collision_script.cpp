/*
 * Handles start-up, step scheduling, drawn positions and potting follow-up for a board's physics
 * world. Start fixes the walls, attaches the bodies to the shared lock and then creates the
 * worker; FixedUpdate requests a step and copies body positions to the scene. Steps run under the
 * body lock through RunGuardedStep, and the Post methods queue sounds and potting as jobs for the
 * main thread. Those jobs check that the world and the bodies are still there before using them.
 */
#include "physics/collision_script.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/job_queue.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "physics/physics_worker.h"
#include "physics/renderer.h"

namespace physics {

// Turning by 90 degrees takes an x, z offset of (0, 1) to (1, 0), and (1, 0) to (0, -1).
engine::Vec3 GetAngledPosition2(engine::Vec3 p, engine::Vec3 centre, float degrees) {
  const float a = degrees * engine::math::kDeg2Rad;
  const engine::Vec3 o = p - centre;
  const float c = std::cos(a);
  const float s = std::sin(a);
  return {centre.x + o.x * c + o.z * s, p.y, centre.z - o.x * s + o.z * c};
}

CollisionScript::CollisionScript(WorldServices services, ThreadMode mode)
    : services_(std::move(services)), mode_(mode), frictionValue(0.98f) {}

// Bodies may outlive the world and have been given its mutex in Start, so they are detached here,
// after the worker is gone.
CollisionScript::~CollisionScript() {
  StopWorker();
  for (Body* b : Discs) b->DetachFromWorld(this);
  for (Body* b : Pockets) b->DetachFromWorld(this);
}

void CollisionScript::Awake() {
  originalPosition = transform().position();
  jobs_ = &gameObject().engine().jobs();
  alive_ = std::make_shared<CollisionScript*>(this);
}

void CollisionScript::Start() {
  if (Board != nullptr) {
    const Bounds b = Board->WorldBounds();
    boardExtents = b.extents;
    boardPosition = b.center;
  } else {
    engine::log::Warning("physics", "world '{}' has no board: its walls are at the origin",
                         gameObject().name());
  }
  boardPostionFixVector = FixVector3(boardPosition);
  // Centre and half-size are converted separately and added as Fixed; with centre 0 and half-size
  // 5 the walls lie at -5 and 5.
  wallRight = Fixed(boardPosition.x) + Fixed(boardExtents.x);
  wallLeft = -Fixed(boardExtents.x) + Fixed(boardPosition.x);
  wallTop = Fixed(boardPosition.z) + Fixed(boardExtents.z);
  wallBottom = -Fixed(boardExtents.z) + Fixed(boardPosition.z);
  originalScale = transform().localScale();
  originalScaleX = originalScale.x;

  {
    auto lock = LockBodies();
    for (Body* jammer : Jammers) {
      jammer->SetVisible(false);
      Discs.push_back(jammer);
    }
    for (Body* b : Discs) b->AttachToWorld(this, &bodyMutex_);
    for (Body* b : Pockets) b->AttachToWorld(this, &bodyMutex_);
  }
  if (mode_ == ThreadMode::Worker) {
    // Created last, because a step depends on the walls and on the attached bodies. A Pause made
    // before Start is kept in syncPaused_ and passed on here.
    worker_ = std::make_unique<PhysicsWorker>([this] { RunGuardedStep(); });
    if (syncPaused_) worker_->SetPaused(true);
  }
}

void CollisionScript::OnDestroy() {
  // The worker goes first because a step copies alive_ when it posts a job. Once alive_ is empty,
  // jobs still queued find no world and return.
  StopWorker();
  alive_.reset();
}

void CollisionScript::StopWorker() {
  worker_.reset();
}

void CollisionScript::FixedUpdate() {
  RequestStep();
  // A replay pause stops the drawing updates but not the requested steps. Potted discs are left to
  // UpdatePottedDiscsPosition, since this mapping would also set the height that it lowers.
  if (!isReplayPause) {
    for (Body* d : Discs) {
      if (!d->IsPotted()) MapPhysicsObjectToTransformPosition(*d, false);
    }
    UpdatePottedDiscsPosition();
  }
  // Synchronous mode runs the requested step here, after the scene shows the last one,
  // as the worker would run it alongside the rest of the frame.
  if (mode_ == ThreadMode::Synchronous && syncRequested_ && !syncPaused_) {
    syncRequested_ = false;
    RunGuardedStep();
  }
}

void CollisionScript::RequestStep() {
  if (worker_ != nullptr) {
    worker_->Request();
  } else {
    // One flag, not a count: requests made during a synchronous pause collapse into a single step
    // on resuming.
    syncRequested_ = true;
  }
}

void CollisionScript::Step() {
  RunGuardedStep();
}

void CollisionScript::RunGuardedStep() {
  auto lock = LockBodies();
  try {
    SimulationStep();
  } catch (const FixedError& e) {
    // The step guards every division it can meet; reaching here is a defect. The board
    // stays as it is rather than taking the game down.
    if (!stepFailureLogged_) engine::log::Error("physics", "simulation step failed: {}", e.what());
    stepFailureLogged_ = true;
  }
  ++stepsRun_;
}

std::uint64_t CollisionScript::StepsRun() const {
  auto lock = LockBodies();
  return stepsRun_;
}

void CollisionScript::WaitIdle() {
  if (worker_ != nullptr) worker_->WaitIdle();
}

std::unique_lock<std::recursive_mutex> CollisionScript::LockBodies() const {
  return std::unique_lock(bodyMutex_);
}

void CollisionScript::Pause(bool value) {
  syncPaused_ = value;
  if (worker_ != nullptr) worker_->SetPaused(value);
}

bool CollisionScript::IsPaused() const {
  return worker_ != nullptr ? worker_->Paused() : syncPaused_;
}

Fixed CollisionScript::FrictionValue() const {
  auto lock = LockBodies();
  return frictionValue;
}

void CollisionScript::SetFrictionValue(Fixed f) {
  auto lock = LockBodies();
  frictionValue = f;
}

Fixed CollisionScript::ArcadeSpeedFactor() const {
  auto lock = LockBodies();
  return arcadeSpeedFactor;
}

void CollisionScript::SetArcadeSpeedFactor(Fixed f) {
  auto lock = LockBodies();
  arcadeSpeedFactor = f;
}

FixVector3 CollisionScript::CollisionPoint() const {
  auto lock = LockBodies();
  return collisionPoint;
}

void CollisionScript::SetCollisionPoint(const FixVector3& p) {
  auto lock = LockBodies();
  collisionPoint = p;
  bFirstHit = true;
}

bool CollisionScript::FirstHit() const {
  auto lock = LockBodies();
  return bFirstHit;
}

std::vector<CollisionScript::Body*> CollisionScript::PottedDiscs() const {
  auto lock = LockBodies();
  return pottedDiscs;
}

std::vector<CollisionScript::Body*> CollisionScript::PottedPockets() const {
  auto lock = LockBodies();
  return pottedPockets;
}

void CollisionScript::ResetPottedDiscsArray() {
  auto lock = LockBodies();
  pottedDiscs.clear();
  pottedPockets.clear();
}

// bReset stays set until UpdatePottedDiscsPosition next runs, which a replay pause delays.
void CollisionScript::Reset() {
  {
    auto lock = LockBodies();
    for (Body* d : Discs) d->Reset();
  }
  if (Striker != nullptr) Striker->Reset();
  bReset = true;
}

// A potted body of any type counts, jammers included. With radius 0.5, a disc exactly 2 from its
// start does not break the circle; one farther away does.
bool CollisionScript::IsCircleBroken(DiscType kind) const {
  auto lock = LockBodies();
  for (const Body* d : Discs) {
    if (d->isPotted) return true;
  }
  const Fixed four(4);
  for (const Body* d : Discs) {
    if (d->Type != kind || d->IsJammer) continue;
    if (FixVector3::Distance(d->position, d->originalPosition) > d->radius * four) return true;
  }
  return false;
}

// Exact zero is required, so a slowly creeping disc is not at rest; an empty list counts as at
// rest.
bool CollisionScript::IsAtRest() const {
  auto lock = LockBodies();
  return std::all_of(Discs.begin(), Discs.end(), [](const Body* d) {
    return d->isPotted || !d->isEnabled || d->velocity == FixVector3();
  });
}

bool CollisionScript::IsOnBoard(const FixVector3& p) const {
  return p.x >= wallLeft && p.x <= wallRight && p.z >= wallBottom && p.z <= wallTop;
}

engine::Vec3 CollisionScript::BoardCentre() const {
  if (services_.BoardCentre) return services_.BoardCentre();
  if (QueenDisc != nullptr) return QueenDisc->OriginalPosition().ToVector3();
  return boardPosition;
}

engine::Vec3 CollisionScript::getTransformPosition(const FixVector3& p) const {
  return getTransformPosition(p.ToVector3());
}

engine::Vec3 CollisionScript::getTransformPosition(engine::Vec3 p) const {
  return ConvertToTransformPosition(GetAngledPosition2(p, BoardCentre(), RotationY));
}

// The offset from the root's Awake position scales by the change in x scale since Start: if that
// went from 1 to 2, an offset of 3 becomes 6 from the root's current position. The y and z scales
// are ignored.
engine::Vec3 CollisionScript::ConvertToTransformPosition(engine::Vec3 v) const {
  const engine::Transform& t = transform();
  return t.position() + (v - originalPosition) * (t.localScale().x / originalScaleX);
}

void CollisionScript::MapPhysicsObjectToTransformPosition(Body& disc, bool exceptY) {
  engine::Vec3 p = getTransformPosition(disc.Position());
  engine::Transform& t = disc.transform();
  if (exceptY) p.y = t.position().y;
  t.SetPosition(p);
}

void CollisionScript::UpdatePottedDiscsPosition() {
  const float dt = engine::Time::deltaTime();
  for (Body* d : Discs) {
    if (!d->IsPotted() || !d->Visible()) continue;
    MapPhysicsObjectToTransformPosition(*d, true);
    engine::Transform& t = d->transform();
    engine::Vec3 scene = t.position();
    // With a step of 0.02 s the body drops 0.05 per pass, so sinking 0.3 from its original height
    // takes about six passes. The height is written back to the body so that physics and scene
    // agree.
    if (scene.y > d->OriginalPosition().y.ToFloat() - 0.3f) {
      scene.y -= 2.5f * dt;
      t.SetPosition(scene);
      FixVector3 p = d->Position();
      p.y = Fixed(scene.y);
      d->SetPosition(p);
      continue;
    }
    // Sunk: it waits at the bottom, then disappears; the bodies after it wait with it.
    if (d->VisibleWaitCount() < Body::visibleWaitDuration) {
      d->SetVisibleWaitCount(d->VisibleWaitCount() + dt);
    } else {
      d->SetVisible(false);
    }
    break;
  }
  bReset = false;
}

bool CollisionScript::HoldsBody(const Body* b) const {
  auto lock = LockBodies();
  return std::find(Discs.begin(), Discs.end(), b) != Discs.end() ||
         std::find(Pockets.begin(), Pockets.end(), b) != Pockets.end();
}

void CollisionScript::ForgetBody(const Body& b) {
  auto lock = LockBodies();
  std::erase(Discs, &b);
  std::erase(Pockets, &b);
  std::erase(Jammers, &b);
  // Keep the pocket list parallel to the potted list.
  for (std::size_t i = pottedDiscs.size(); i-- > 0;) {
    // Forgetting a pocket also removes the entries of discs that fell into it. Walking backwards
    // keeps the indices still to visit valid: dropping B at index 1 of {A, B, C} leaves A at 0.
    if (pottedDiscs[i] == &b || pottedPockets[i] == &b) {
      pottedDiscs.erase(pottedDiscs.begin() + static_cast<std::ptrdiff_t>(i));
      pottedPockets.erase(pottedPockets.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (QueenDisc == &b) QueenDisc = nullptr;
  const_cast<Body&>(b).DetachFromWorld(this);
}

// The pointers are looked up in the lists before they are dereferenced, since a body can be gone
// when the job runs. The speeds are read then, not at contact: 4 and 3 sum to 7 and give volume
// 0.7, and sums from 10 up give 1.
void CollisionScript::PostContactSound(Body& a, Body& b) {
  if (jobs_ == nullptr) return;
  std::weak_ptr<CollisionScript*> alive = alive_;
  jobs_->Post([alive, pa = &a, pb = &b] {
    auto self = alive.lock();
    if (!self || !(*self)->HoldsBody(pa) || !(*self)->HoldsBody(pb)) return;
    CollisionScript& world = **self;
    if (!world.services_.PlayAudio) return;
    const bool striker = pa->Type == DiscType::Striker || pb->Type == DiscType::Striker;
    const float speeds =
        pa->Velocity().magnitude().ToFloat() + pb->Velocity().magnitude().ToFloat();
    world.services_.PlayAudio(striker ? WorldSound::Striker : WorldSound::Disc,
                              std::clamp(speeds / 10.0f, 0.0f, 1.0f));
  });
}

// Works like PostContactSound with one body's speed: 2.5 gives volume 0.25.
void CollisionScript::PostWallSound(Body& d) {
  if (jobs_ == nullptr) return;
  std::weak_ptr<CollisionScript*> alive = alive_;
  jobs_->Post([alive, pd = &d] {
    auto self = alive.lock();
    if (!self || !(*self)->HoldsBody(pd)) return;
    CollisionScript& world = **self;
    if (!world.services_.PlayAudio) return;
    const float speed = pd->Velocity().magnitude().ToFloat();
    world.services_.PlayAudio(
        pd->Type == DiscType::Striker ? WorldSound::Striker : WorldSound::Disc,
        std::clamp(speed / 10.0f, 0.0f, 1.0f));
  });
}

void CollisionScript::PostPotting(Body& d, Body& pocket) {
  if (jobs_ == nullptr) return;
  std::weak_ptr<CollisionScript*> alive = alive_;
  jobs_->Post([alive, pd = &d, pp = &pocket] {
    auto self = alive.lock();
    if (!self || !(*self)->HoldsBody(pd) || !(*self)->HoldsBody(pp)) return;
    (*self)->HandlePotted(*pd, *pp);
  });
}

// Both positions are set before OnPotted and the event, so the rules and then the listeners see
// the disc already in the pocket. The drawn height is not changed here; sinking starts from it.
void CollisionScript::HandlePotted(Body& d, Body& pocket) {
  // The controller's count goes up here rather than on the worker, so that it never
  // has to be shared between threads; it is still counted before the rules hear of it.
  if (services_.IncrementPottedDiscsCount) services_.IncrementPottedDiscsCount();
  const FixVector3 pocketPosition = pocket.Position();
  d.PocketPosition = pocketPosition.ToVector3();
  d.SetPosition(pocketPosition);
  if (services_.PlayAudio) services_.PlayAudio(WorldSound::Pot, 1.0f);
  if (services_.OnPotted) services_.OnPotted(d, *this);
  OnDiscPottedEvent.Raise(d, pocket);
}

}  // namespace physics
