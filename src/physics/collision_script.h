// CollisionScript: the physics world of one board. It owns the list of the board's
// bodies and advances them one simulation step at a time: rest check, move, first-contact
// snap, friction, disc-disc contacts, walls and pockets, all in Fixed arithmetic and in
// list order, so every device that starts a shot from the same raw state ends in the
// same raw state. It maps bodies to the drawn scene, sinks potted bodies into their
// pockets, and hands everything that is not body state (sounds, the rules, listeners) to
// the main thread through the engine's job queue.
//
// Dependencies: engine (Component, JobQueue, Time, Log), physics (bodies, Fixed vectors,
// PhysicsWorker, WorldServices).
// Threads: in ThreadMode::Worker the simulation step runs on a worker thread of this world
// (PhysicsWorker), once per main-thread fixed step. One recursive lock (LockBodies) is held
// for a whole step and by every main-thread access to body state; the bodies' own
// accessors take it. In ThreadMode::Synchronous the same step runs on the main thread at
// the end of the fixed step. Everything else runs on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "physics/disc_physics_object_script.h"
#include "physics/fix_vector3.h"
#include "physics/fixed.h"
#include "physics/world_services.h"

namespace engine {
class GameObject;
class JobQueue;
}  // namespace engine

namespace physics {

class BoundaryScript;
class PhysicsWorker;
class Renderer;

/// The striker as the world sees it: something to put back when the board is reset.
class WorldStriker {
 public:
  virtual ~WorldStriker() = default;
  virtual void Reset() = 0;
};

/// Where a world runs its simulation step.
enum class ThreadMode {
  Worker,       ///< on a worker thread of its own (the game)
  Synchronous,  ///< on the calling (main) thread (tools, tests)
};

/// The board point `p` turned about `centre` by `degrees` about the vertical axis (a
/// positive angle turns +z towards +x); y is kept. Drawing only: float arithmetic.
engine::Vec3 GetAngledPosition2(engine::Vec3 p, engine::Vec3 centre, float degrees);

class CollisionScript : public engine::Component {
 public:
  using Body = DiscPhysicsObjectScript;

  explicit CollisionScript(WorldServices services = {}, ThreadMode mode = ThreadMode::Worker);
  ~CollisionScript() override;

  // Set in the scene, before the world starts. After that, change Discs only under
  // LockBodies().
  std::vector<Body*> Discs;    ///< every disc, the queen and the striker; the simulation order
  std::vector<Body*> Pockets;  ///< only position and radius are used
  std::vector<Body*> Jammers;  ///< appended to Discs at start
  Body* QueenDisc = nullptr;
  Renderer* Board = nullptr;                ///< the playing surface; its bounds are the walls
  std::vector<BoundaryScript*> Boundaries;  ///< walls, for the aim preview
  float RotationY = 0.0f;                   ///< degrees, applied when drawing the bodies
  engine::GameObject* TurnHighlight0 = nullptr;
  engine::GameObject* TurnHighlight90 = nullptr;
  engine::GameObject* TurnHighlight180 = nullptr;
  engine::GameObject* TurnHighlight270 = nullptr;

  /// Raised on the main thread after the rules have handled a potted body.
  engine::Event<Body&, Body&> OnDiscPottedEvent;

  WorldStriker* Striker = nullptr;  ///< reset with the world; set by the match controller
  float waitAfterTurn = 0.0f;       ///< the match controller's rest timer, seconds

  // Shared with the worker; each accessor takes the body lock.
  Fixed FrictionValue() const;
  void SetFrictionValue(Fixed f);
  Fixed ArcadeSpeedFactor() const;
  void SetArcadeSpeedFactor(Fixed f);
  FixVector3 CollisionPoint() const;
  /// Also arms the first-contact snap (bFirstHit).
  void SetCollisionPoint(const FixVector3& p);
  bool FirstHit() const;
  /// Bodies potted during the current shot, in the order they fell.
  std::vector<Body*> PottedDiscs() const;
  /// The pocket each of PottedDiscs fell into, in the same order.
  std::vector<Body*> PottedPockets() const;
  void ResetPottedDiscsArray();

  bool IsReplayPause() const { return isReplayPause; }
  void SetIsReplayPause(bool value) { isReplayPause = value; }
  bool IsResetPending() const { return bReset; }

  /// Restores every body (and the striker) to the start of a match.
  void Reset();
  /// A paused world starts no steps; a step already running finishes.
  void Pause(bool value);
  bool IsPaused() const;

  /// True when any body is potted, or a body of `kind` (not a jammer) lies more than four
  /// radii from its starting place.
  bool IsCircleBroken(DiscType kind) const;
  /// True when every enabled, unpotted body has zero velocity.
  bool IsAtRest() const;
  /// True when the board-frame point lies on the playing surface: within the walls on x
  /// and z (the walls are known once the world has started).
  bool IsOnBoard(const FixVector3& p) const;
  /// The point about which the board is turned for drawing, in the board frame: the one
  /// the owner gives (WorldServices), else the queen's starting place, else the middle of
  /// the board's bounds. Also the middle of the board for the striker and the aim.
  engine::Vec3 BoardCentre() const;

  /// Scene position of a board-frame point (turned by RotationY, then scaled).
  engine::Vec3 getTransformPosition(const FixVector3& p) const;
  engine::Vec3 getTransformPosition(engine::Vec3 p) const;
  /// The same mapping without the rotation.
  engine::Vec3 ConvertToTransformPosition(engine::Vec3 v) const;
  void MapPhysicsObjectToTransformPosition(Body& disc, bool exceptY);
  /// Sinks potted bodies into their pockets and hides them once sunk.
  void UpdatePottedDiscsPosition();

  /// The collision response: writes the new velocities' x and z into the two outputs
  /// (their y is kept); moves the bodies apart; with bForceApplied also corrects overlap.
  void ResolveCollision(Body& disc1, Body& disc2, FixVector3& disc1Velocity,
                        FixVector3& disc2Velocity, bool bForceApplied);
  void CollisionWithBoundary(Body& disc);
  void CollisionWithPocket(Body& disc);
  void RecalculatewBounds() {}
  void ResetToBoardUpdatedPosition() {}

  /// Runs one simulation step now, on the calling thread, whatever the mode.
  void Step();
  /// Asks for one step (the main-thread fixed step does this).
  void RequestStep();
  /// Steps completed since creation.
  std::uint64_t StepsRun() const;
  /// Worker mode: waits until the requested steps have run. Synchronous: returns at once.
  void WaitIdle();
  ThreadMode Mode() const { return mode_; }

  /// The lock that guards body state. Hold it to read or write several bodies at once.
  std::unique_lock<std::recursive_mutex> LockBodies() const;

  engine::Vec3 boardPosition{0};  ///< centre of the Board's bounds at start, scene units
  engine::Vec3 boardExtents{0};   ///< half-size of the Board's bounds at start
  FixVector3 boardPostionFixVector;
  engine::Vec3 OriginalPosition() const { return originalPosition; }
  engine::Vec3 originalScale{1};
  float OriginalScaleX() const { return originalScaleX; }

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  friend class DiscPhysicsObjectScript;

  // The step body; the caller holds the lock.
  void SimulationStep();
  void RunGuardedStep();
  void MoveBody(Body& d);
  void BoundaryRule(Body& d);
  // One pair of walls across `axis` (x or z), at `low` and `high`.
  void WallRule(Body& d, Fixed FixVector3::*axis, Fixed low, Fixed high);
  void PocketRule(Body& d);
  void Resolve(Body& disc1, Body& disc2, FixVector3& out1, FixVector3& out2, bool bForceApplied);

  // Main-thread work posted by the step.
  void PostContactSound(Body& a, Body& b);
  void PostWallSound(Body& d);
  void PostPotting(Body& d, Body& pocket);
  void HandlePotted(Body& d, Body& pocket);
  bool HoldsBody(const Body* b) const;
  void ForgetBody(const Body& b);
  void StopWorker();

  WorldServices services_;
  ThreadMode mode_;
  std::unique_ptr<PhysicsWorker> worker_;
  mutable std::recursive_mutex bodyMutex_;
  engine::JobQueue* jobs_ = nullptr;
  // Jobs hold a weak reference, so a job that outlives its world does nothing.
  std::shared_ptr<CollisionScript*> alive_;

  // Guarded by bodyMutex_.
  Fixed frictionValue;
  Fixed arcadeSpeedFactor = Fixed::One;
  FixVector3 collisionPoint;
  bool bFirstHit = false;
  std::vector<Body*> pottedDiscs;
  std::vector<Body*> pottedPockets;  // parallel to pottedDiscs
  std::uint64_t stepsRun_ = 0;

  // Synchronous mode's step request and pause flags (the worker keeps its own).
  bool syncRequested_ = false;
  bool syncPaused_ = false;

  bool isReplayPause = false;
  bool bReset = false;
  engine::Vec3 originalPosition{0};
  float originalScaleX = 1.0f;
  bool stepFailureLogged_ = false;

  // The walls as Fixed, converted once at start from boardPosition and boardExtents.
  Fixed wallRight, wallLeft, wallTop, wallBottom;
};

}  // namespace physics
